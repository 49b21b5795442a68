#include "listing/file_window_walker.h"

#include "listing/fname_array.h"

TFileWindowWalker::TFileWindowWalker(TWalkerWindow& window, std::uint16_t modeFlags)
    : TDirWalker(modeFlags), window(window) {}

std::int16_t TFileWindowWalker::CollectEntry() {
    const std::int64_t size = (entry.attrib & dos::Directory)
                                  ? counter
                                  : static_cast<std::int64_t>(entry.size);
    window.ListingEntries().setAt(
        TFname(entry.attrib, entry.name, size, entry.wr_date, entry.wr_time), counter);
    counter += 1;
    return GoOn;
}

void TFileWindowWalker::ShowEntry(const char* path) {
    if (entryShown_ != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - entryShown_ < std::chrono::milliseconds(40))
        return;
    ShowEntryNow(path);
}

void TFileWindowWalker::ShowEntryNow(const char* path) {
    entryShown_ = std::chrono::steady_clock::now();
    window.ShowCaption(path);
}
