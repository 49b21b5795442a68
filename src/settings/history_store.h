#pragma once
// The eight input histories: lines the user confirmed in the line input
// dialog, kept for the whole run in one memory block and in rukan.his, the
// plain image of that block, in the directory current at start-up.
#include "platform/memory/locked_block.h"

#include <cstdint>

class THistoryStore {
public:
    static constexpr int Lists = 8;
    static constexpr int Slots = 30;
    static constexpr int SlotSize = 80;                // a line of at most 79 bytes and its NUL
    static constexpr int ListSize = Slots * SlotSize;  // 2400, one record of the file
    static constexpr int BlockSize = Lists * ListSize; // 19200, the whole file

    // Takes the current DOS directory as the file's directory for good.
    THistoryStore();
    THistoryStore(const THistoryStore&) = delete;
    THistoryStore& operator=(const THistoryStore&) = delete;

    void loadHistory();
    void saveHistory();
    // `text` when it was stored, null when not (same as the newest line, or no block).
    const char* addLine(int list, const char* text);
    // Line n (1 = oldest) copied into `dest` (at least 80 bytes), or null.
    char* lineAt(int list, int n, char* dest);
    // The number of leading non-empty slots, at most 30.
    int countLines(int list) const;

    // "<directory>\rukan.his"; empty when that would not fit (no file this run).
    char path[80];
    std::int16_t count[Lists];

private:
    char* slot(int list, int index) const;

    memory::LockedBlock block_;  // empty when there is no memory
};

// The program's store, constructed on the first call. The entry function
// calls it first thing, before anything changes the current directory, so the
// file lives in the directory the program was started in; it is destroyed
// after the entry function returns.
THistoryStore& historyStore();
