#pragma once
// The walker a file window uses for its listing, and the base of the file
// commands' walker (fileops/command_walker.h).
#include <chrono>
#include <cstdint>

#include "listing/dir_walker.h"
#include "listing/walker_window.h"

class TFileWindowWalker : public TDirWalker {
public:
    TFileWindowWalker(TWalkerWindow& window, std::uint16_t modeFlags);
    ~TFileWindowWalker() override = default;

    // The listing hook: stores the entry at index counter of the window's
    // entries, a directory with counter as its size, and always goes on.
    std::int16_t CollectEntry();

    // Names the entry a command is at in the window's caption: the first
    // one the walker meets, then one every few hundredths of a second. Over
    // many small files a name each would be more than an eye can read, and
    // each costs a repaint of the title bar.
    void ShowEntry(const char* path);
    // Names the entry at once: a question about an entry must never come
    // with another entry's name above it.
    void ShowEntryNow(const char* path);

    TWalkerWindow& window;
    // 32 bits, not 16: a directory may hold more than 32767 entries, and the
    // index must neither wrap nor go negative.
    std::int32_t counter = 0;

private:
    std::chrono::steady_clock::time_point entryShown_{};
};
