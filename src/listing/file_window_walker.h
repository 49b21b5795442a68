#pragma once
// The walker a file window uses for its listing and its file operations.
#include <chrono>
#include <cstdint>

#include "listing/dir_walker.h"
#include "listing/path_helpers.h"
#include "listing/walker_window.h"
#include "platform/memory/locked_block.h"

class TFileWindowWalker : public TDirWalker {
public:
    TFileWindowWalker(TWalkerWindow& window, std::uint16_t modeFlags);
    ~TFileWindowWalker() override = default;

    // The listing hook: stores the entry at index counter of the window's
    // entries, a directory with counter as its size, and always goes on.
    std::int16_t CollectEntry();

    void ResetAnswers(std::int16_t confirmValue);
    // Names the entry a command is at in the window's caption: the first
    // one the walker meets, then one every few hundredths of a second. Over
    // many small files a name each would be more than an eye can read, and
    // each costs a repaint of the title bar.
    void ShowEntry(const char* path);
    // A directory that does not fit destination is refused (false) and
    // leaves destination empty; the caller must not walk then.
    [[nodiscard]] bool SetDestination(const char* directory);

    // ---- the file operations' hooks and copy buffer (src/fileops) ----
    enum CopyMode { CopyFiles, MoveFiles };
    // Delete: the entry, asking before a protected file while confirm is 1.
    std::int16_t DeleteEntry();
    // The locked copy buffer of `size` bytes or less (down to 2048), or null.
    void* AllocCopyBuffer(std::uint32_t size);
    void FreeCopyBuffer();
    // Copies the entry to destination; the hook runs in copy mode. In move
    // mode *copied tells whether the file was written whole.
    std::int16_t CopyEntry();
    std::int16_t CopyEntry(CopyMode mode, bool* copied);
    // Move hooks: to another drive by copy and delete, on the same drive by rename.
    std::int16_t MoveByCopy();
    std::int16_t MoveByRename();

    TWalkerWindow& window;
    // 32 bits, not 16: a directory may hold more than 32767 entries, and the
    // index must neither wrap nor go negative.
    std::int32_t counter = 0;
    std::int16_t confirm = 1;
    char destination[JoinedPathSize] = {};
    memory::LockedBlock copyBuffer;
    std::uint16_t choice = 0;  // last File Exist answer: 0 none, 101..104

private:
    std::chrono::steady_clock::time_point entryShown_{};
};
