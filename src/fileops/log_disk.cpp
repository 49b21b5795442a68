#include "fileops/log_disk.h"

#include "listing/select_drive.h"
#include "listing/file_window.h"

void LogDiskCommand(TFileWindow& window) {
    const int d = AskDrive(&window);
    if (d == -1) return;
    window.drive = static_cast<std::int16_t>(d);
    dos::getcwd(window.curDir, sizeof window.curDir);
    window.SetCaption(window.curDir);
    window.needRescan = true;
    window.cursor = 0;
    InvalidateRect(window.HWindow, nullptr, FALSE);
    if (window.Scroller) window.Scroller->ScrollTo(0, 0);
}
