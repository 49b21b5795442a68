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
    const auto now = std::chrono::steady_clock::now();
    if (entryShown_ != std::chrono::steady_clock::time_point{} && now - entryShown_ < std::chrono::milliseconds(40)) {
        unshown_ = path;
        return;
    }
    entryShown_ = now;
    unshown_.clear();
    window.ShowCaption(path);
}

void TFileWindowWalker::ShowEntryNow() {
    if (unshown_.empty()) return;
    entryShown_ = std::chrono::steady_clock::now();
    window.ShowCaption(unshown_.c_str());
    unshown_.clear();
}
