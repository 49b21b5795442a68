#include "fileops/log_disk.h"

#include <cstdio>
#include <string>

#include "listing/select_drive.h"
#include "listing/file_window.h"
#include "platform/text/sjis.h"
#include "resources/file_dialogs.h"

using sjis::operator""_sj;

int AskDrive(TFileWindow& window) {
    unsigned current = 0, logical = 0;
    dos::getdrive(&current);
    dos::setdrive(current, &logical);
    static const std::string format = "ドライブ名を入力して下さい A-%c\n"_sj;
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, format.c_str(), static_cast<char>('A' + logical - 1));
    char answer[2] = "";
    RegisterFileDialogTemplates();
    if (TApplication::Instance()->ExecDialog(new TInputDialog(&window, "Log Disk", prompt, answer, sizeof answer)) !=
        IDOK)
        return -1;
    int c = static_cast<unsigned char>(answer[0]);
    if (c >= 'a' && c <= 'z') c -= 0x20;
    if (c < 'A' || c >= 'A' + static_cast<int>(logical)) return -1;
    return SelectDrive(&window, c - 'A' + 1);
}

void TFileWindow::LogDiskCommand(TMessage&) {
    const int d = AskDrive(*this);
    if (d == -1) return;
    drive = static_cast<std::int16_t>(d);
    dos::getcwd(curDir, sizeof curDir);
    SetCaption(curDir);
    needRescan = true;
    cursor = 0;
    InvalidateRect(HWindow, nullptr, FALSE);
    if (Scroller) Scroller->ScrollTo(0, 0);
}
