// Fuzz target of the history file: the input is rukan.his. It is loaded,
// every line is read and new lines are added; the saved file loads again
// to the same lines, up to the first empty one (which ends a list's count).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "settings/history_store.h"
#include "support/temp_drives.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string linesOf(THistoryStore& store) {
    std::string all;
    char line[THistoryStore::SlotSize];
    for (int list = 0; list < THistoryStore::Lists; ++list) {
        for (int n = 0; n <= store.count[list] + 1; ++n) {
            if (!store.lineAt(list, n, line)) continue;
            check(std::strlen(line) < sizeof line);
            if (!line[0]) break;  // an empty line ends the list at the next start
            all += line;
            all += '\n';
        }
        all += '\f';
    }
    return all;
}

}  // namespace

void fuzzHistory(const std::uint8_t* data, std::size_t size) {
    TempDrivesScope drives;
    std::ofstream(drives.path('C', "rukan.his"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string saved;
    {
        THistoryStore store;
        store.loadHistory();
        linesOf(store);
        // Lines from the file itself, as a user would pick them again.
        const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
        for (int list = 0; list < THistoryStore::Lists; ++list) {
            store.addLine(list, text.c_str() + std::min<std::size_t>(text.size(), list * 7));
            store.addLine(list, "C:\\");
        }
        saved = linesOf(store);
        store.saveHistory();
    }
    THistoryStore again;
    again.loadHistory();
    check(linesOf(again) == saved);
}
