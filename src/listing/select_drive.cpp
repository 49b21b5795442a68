#include "listing/select_drive.h"

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/text/sjis.h"
#include "resources/file_dialogs.h"

using sjis::operator""_sj;

// The DOS layer reports a drive that is not ready as a failed call, never
// with a system error box, so no error mode has to be switched around it.
std::int16_t SelectDrive(HWND owner, std::int16_t d) {
    static const std::string notReady = "装置の準備をしてください"_sj;
    for (;;) {
        dos::diskfree_t info;
        if (d > 0 && dos::getdiskfree(static_cast<unsigned>(d), &info) == dos::Ok) {
            unsigned logical = 0;
            dos::setdrive(static_cast<unsigned>(d), &logical);
            return d;
        }
        if (MessageBox(owner, notReady.c_str(), "Log Disk", MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
            unsigned current = 0;
            dos::getdrive(&current);
            return static_cast<std::int16_t>(current);
        }
    }
}

int AskDrive(HWND owner) {
    unsigned current = 0, logical = 0;
    dos::getdrive(&current);
    dos::setdrive(current, &logical);
    static const std::string format = "ドライブ名を入力して下さい A-%c\n"_sj;
    char prompt[80];
    std::snprintf(prompt, sizeof prompt, format.c_str(), static_cast<char>('A' + logical - 1));
    char answer[2] = "";
    RegisterFileDialogTemplates();
    if (TApplication::Instance()->ExecDialog(new TInputDialog(owner, "Log Disk", prompt, answer, sizeof answer)) !=
        IDOK)
        return -1;
    int c = static_cast<unsigned char>(answer[0]);
    if (c >= 'a' && c <= 'z') c -= 0x20;
    if (c < 'A' || c >= 'A' + static_cast<int>(logical)) return -1;
    return SelectDrive(owner, c - 'A' + 1);
}
