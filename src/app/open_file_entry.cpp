#include "app/open_file_entry.h"

#include "archive/archive_window.h"
#include "fileops/run_command.h"
#include "fileops/view_file.h"
#include "listing/file_window.h"
#include "listing/fname.h"
#include "listing/path_helpers.h"
#include "platform/lha/lha.h"
#include "platform/text/sjis.h"

void OpenFileEntry(TFileWindow& window, const TFname& entry) {
    const char* e = ExtensionOf(entry.name);
    if (sjis::equalsNoCase(e, "EXE") || sjis::equalsNoCase(e, "COM")) {
        // No program of that kind runs here; a self-extracting archive's
        // members can still be read.
        const std::string program = JoinedPath(window.curDir, entry.name);
        if (LHAISARCHIVE(program.c_str())) {
            OpenArchiveWindow(window, program.c_str());
            return;
        }
        // Run starts its line with the name under the cursor.
        RunCommand(window);
        return;
    }
    if (GetKeyState(VK_SHIFT) < 0) {
        if (!LaunchAssociated(e, entry.name)) EditFile(entry.name);
        return;
    }
    if (sjis::equalsNoCase(e, "LZH")) {
        OpenArchiveWindow(window, JoinedPath(window.curDir, entry.name).c_str());
        return;
    }
    ViewFile(window, entry.name);
}

void EditKey(TFileWindow&, const TFname& entry) { EditFile(entry.name); }
