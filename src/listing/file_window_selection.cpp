// The selection enumeration every file command goes through: the marked
// entries in listing order or, when none is marked, the entry under the
// cursor; "." and ".." are never handed out.
#include <cstring>

#include "listing/file_window.h"

namespace {

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

void TFileWindow::ResetSelection() {
    returned = 0;
    scanPosition = 0;
}

char* TFileWindow::NextSelected(char* name) {
    if (scanPosition == -1) return nullptr;
    for (std::int32_t i = scanPosition; i < count; ++i) {
        const TFname& e = entries.at(i);
        if (e.attr & TFname::Marked) {
            scanPosition = i + 1;
            ++returned;
            std::strcpy(name, e.name);
            return name;
        }
    }
    if (returned != 0) return nullptr;
    scanPosition = -1;
    if (cursor < 0 || cursor >= count) return nullptr;
    const TFname& e = entries.at(cursor);
    if (isDotEntry(e.name) || !e.name[0]) return nullptr;
    ++returned;
    std::strcpy(name, e.name);
    return name;
}
