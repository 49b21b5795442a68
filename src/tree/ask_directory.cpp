#include "tree/ask_directory.h"

#include <cstring>

#include "dialogs/line_input_dialog.h"
#include "listing/select_drive.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "tree/tree_dialog.h"

const char* RunTreeDialog(TFileWindow& window) {
    const int remembered = window.drive;
    for (;;) {
        // A dialog that cannot even open counts as cancelled.
        window.workText[0] = 0;
        const int r = TApplication::Instance()->ExecDialog(new TTreeDialog(&window, "DIALOG_1", window.workText));
        if (r == IDOK) return window.workText;
        if (window.workText[0] == 1) {
            const int d = AskDrive(&window);
            if (d != -1) window.drive = static_cast<std::int16_t>(d);
            continue;
        }
        window.drive = static_cast<std::int16_t>(remembered);
        window.drive = static_cast<std::int16_t>(SelectDrive(&window, remembered));
        if (dos::chdir(window.curDir) == dos::Ok) window.SetCaption(window.curDir);
        return nullptr;
    }
}

void TreeCommand(TFileWindow& window) {
    if (const char* path = RunTreeDialog(window)) window.ChangeDir(path);
}

bool AskDirectory(TFileWindow& window, char* buffer, const char* caption, const char* prompt, int history) {
    const int remembered = window.drive;
    for (;;) {
        if (RunLineInput(&window, caption, prompt, buffer, dos::PathBufferSize, history) != IDOK) return false;
        if (buffer[0]) return true;
        const char* path = RunTreeDialog(window);
        if (!path) continue;
        std::strncpy(buffer, path, dos::MaxPath);
        buffer[dos::MaxPath] = '\0';
        window.drive = static_cast<std::int16_t>(SelectDrive(&window, remembered));
        return true;
    }
}
