#include "fileops/file_command.h"

TFileWindow& WindowOf(TFileWindowWalker& walker) { return dynamic_cast<TFileWindow&>(walker.window); }

int AskOkCancel(HWND owner, const char* text, const char* title) {
    return MessageBox(owner, text, title, MB_OKCANCEL | MB_ICONQUESTION);
}

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }
