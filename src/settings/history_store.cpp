#include "settings/history_store.h"

#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

#include <cstdio>
#include <cstring>

namespace {

const char HistoryName[] = "rukan.his";

bool validList(int list) {
    return list >= 0 && list < THistoryStore::Lists;
}

// The bytes of a line as a slot holds it: at most 79, and never half of a
// double-byte character at the cut.
std::size_t storedLength(const char* text) {
    std::size_t length = 0;
    const std::size_t limit = THistoryStore::SlotSize - 1;
    while (text[length] != '\0') {
        const std::size_t n = (sjis::isLeadByte(static_cast<unsigned char>(text[length]))
                               && text[length + 1] != '\0') ? 2 : 1;
        if (length + n > limit)
            break;
        length += n;
    }
    return length;
}

}  // namespace

THistoryStore::THistoryStore() : path{}, count{} {
    // The directory and the name must fit the 80-byte path with its NUL; a
    // start directory too deep for that gives histories without a file. At a
    // drive's root the directory already ends in "\".
    char directory[dos::PathBufferSize];
    if (dos::getcwd(directory, sizeof directory) == dos::Ok) {
        const std::size_t length = std::strlen(directory);
        const bool root = length > 0 && directory[length - 1] == '\\';
        const std::size_t needed = length + (root ? 0 : 1) + std::strlen(HistoryName);
        if (needed < sizeof path)
            std::snprintf(path, sizeof path, root ? "%s%s" : "%s\\%s", directory, HistoryName);
    }

    block_ = memory::LockedBlock::Allocate(BlockSize, BlockSize);
    if (block_)
        std::memset(block_.data(), 0, BlockSize);
}

char* THistoryStore::slot(int list, int index) const {
    return block_.data() + list * ListSize + index * SlotSize;
}

void THistoryStore::loadHistory() {
    if (!block_ || !path[0])
        return;
    std::FILE* file = dos::fopen(path, "rb");
    if (!file)
        return;
    // A record is taken only when it was read whole, so a file cut short
    // leaves no partial list behind. Only eight records have a place.
    char record[ListSize];
    for (int k = 0; k < Lists; ++k) {
        if (std::fread(record, 1, ListSize, file) != static_cast<std::size_t>(ListSize))
            break;
        std::memcpy(slot(k, 0), record, ListSize);
        count[k] = static_cast<std::int16_t>(countLines(k));
        // A list ends at its first empty slot; lines of a foreign file behind
        // it would come back into the list once it grows over the gap.
        std::memset(slot(k, count[k]), 0, (Slots - count[k]) * SlotSize);
    }
    std::fclose(file);
}

void THistoryStore::saveHistory() {
    if (!block_ || !path[0])
        return;
    // Written as a pending file: the histories on disk are the old ones or
    // the new ones, never part of each, whatever stops the program.
    std::FILE* file = dos::fopenPending(path, "wb");
    if (!file)
        return;
    if (std::fwrite(block_.data(), 1, BlockSize, file) == static_cast<std::size_t>(BlockSize))
        dos::fcommit(file);
    else
        std::fclose(file);
}

const char* THistoryStore::addLine(int list, const char* text) {
    if (!block_ || !validList(list) || !text)
        return nullptr;
    // Compared as it would be stored, so a line too long for a slot is not
    // stored again and again.
    const std::size_t length = storedLength(text);
    if (count[list] < 0 || count[list] > Slots)  // the counters are open to callers
        count[list] = static_cast<std::int16_t>(countLines(list));
    if (count[list] >= 1) {
        char newest[SlotSize];
        if (lineAt(list, count[list], newest) && std::strlen(newest) == length
            && std::memcmp(newest, text, length) == 0)
            return nullptr;
    }
    char* target;
    if (count[list] < Slots) {
        target = slot(list, count[list]);
        ++count[list];
    } else {
        std::memmove(slot(list, 0), slot(list, 1), (Slots - 1) * SlotSize);
        target = slot(list, Slots - 1);
    }
    std::memset(target, 0, SlotSize);
    std::memcpy(target, text, length);
    return text;
}

char* THistoryStore::lineAt(int list, int n, char* dest) {
    if (!block_ || !validList(list) || !dest)
        return nullptr;
    if (n < 1 || n > count[list] || n > Slots)
        return nullptr;
    // A slot from a foreign file may lack its NUL: copy one slot at most.
    const char* line = slot(list, n - 1);
    const void* nul = std::memchr(line, '\0', SlotSize - 1);
    const std::size_t length = nul ? static_cast<const char*>(nul) - line : SlotSize - 1;
    std::memcpy(dest, line, length);
    dest[length] = '\0';
    return dest;
}

int THistoryStore::countLines(int list) const {
    if (!block_ || !validList(list))
        return 0;
    for (int i = 0; i < Slots; ++i)
        if (*slot(list, i) == '\0')
            return i;
    return Slots;
}

THistoryStore& historyStore() {
    static THistoryStore store;
    return store;
}
