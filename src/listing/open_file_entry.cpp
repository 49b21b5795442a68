#include "listing/open_file_entry.h"

#include "fileops/run_command.h"
#include "listing/file_window.h"
#include "listing/fname.h"

namespace {

// Extensions compare without regard to ASCII letter case.
bool sameExtension(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 0x20);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 0x20);
        if (x != y) return false;
    }
    return *a == *b;
}

}  // namespace

void OpenFileEntry(TFileWindow& window, const TFname& entry) {
    const char* e = ExtensionOf(entry.name);
    if (sameExtension(e, "EXE") || sameExtension(e, "COM")) {
        // Run starts its line with the name under the cursor.
        window.DispatchCommand(CM_RUN);
        return;
    }
    if (GetKeyState(VK_SHIFT) < 0) {
        if (!LaunchAssociated(e, entry.name)) EditFile(entry.name);
        return;
    }
    // An archive opens in an archive window once that window exists; until
    // then it is viewed like any other file.
    window.ViewFile(entry.name);
}

void EditKey(TFileWindow&, const TFname& entry) { EditFile(entry.name); }
