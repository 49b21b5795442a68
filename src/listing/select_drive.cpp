#include "listing/select_drive.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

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
