#include "fileops/view_file.h"

#include <string>

#include "settings/settings.h"
#include "listing/file_window.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/memory/global_memory.h"
#include "viewer/viewer_window.h"

void ViewFile(TFileWindow& window, const char* name) {
    char path[JoinedPathSize];
    if (!JoinPath(window.curDir, name, path)) return;
    // A file that vanished since the listing is not there to view.
    unsigned attr = 0;
    if (dos::getfileattr(path, &attr) != dos::Ok || (attr & dos::Directory)) return;
    if (Settings.viewer[0]) {
        const std::string line = std::string(Settings.viewer) + " " + path;
        WinExec(line.c_str(), SW_SHOWNORMAL);
        return;
    }
    GlobalCompact(TViewerWindow::BlockSize);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize);
    if (!block) return;
    window.GetApplication()->MakeWindow(new TViewerWindow(window.Parent, path, block));
}

void ViewCommand(TFileWindow& window) {
    char name[13];
    window.ResetSelection();
    while (window.NextSelected(name)) ViewFile(window, name);
}
