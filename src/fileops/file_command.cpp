#include "fileops/file_command.h"

#include <cstdio>
#include <string>

#include "platform/text/sjis.h"

using sjis::operator""_sj;

TFileWindow& WindowOf(TCommandWalker& walker) { return dynamic_cast<TFileWindow&>(walker.window); }

int AskOkCancel(HWND owner, const char* text, const char* title) {
    return MessageBox(owner, text, title, MB_OKCANCEL | MB_ICONQUESTION);
}

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

void ReportLeft(TCommandWalker& walker, const char* title) {
    if (walker.leftCount == 0) return;
    static const std::string format = "%ld 個の項目を処理できませんでした\n最初の項目: %s"_sj;
    std::string text(format.size() + walker.firstLeft.size() + 16, '\0');
    const int n = std::snprintf(text.data(), text.size(), format.c_str(), static_cast<long>(walker.leftCount),
                                walker.firstLeft.c_str());
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    MessageBox(WindowOf(walker).HWindow, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}
