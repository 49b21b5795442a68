#pragma once
// The walker of the file commands: a file window's walker with the answers
// a command has been given, its destination and copy buffer, and the hooks
// that delete, copy and move an entry.
#include <cstdint>

#include "listing/file_window_walker.h"
#include "listing/path_helpers.h"
#include "platform/memory/locked_block.h"

class TCommandWalker : public TFileWindowWalker {
public:
    using TFileWindowWalker::TFileWindowWalker;

    void ResetAnswers(std::int16_t confirmValue);
    // A directory that does not fit destination is refused (false) and
    // leaves destination empty; the caller must not walk then.
    [[nodiscard]] bool SetDestination(const char* directory);

    enum CopyMode { CopyFiles, MoveFiles };
    // Delete: the entry, asking before a protected file while confirm is 1
    // (delete.cpp).
    std::int16_t DeleteEntry();
    // The locked copy buffer of `size` bytes or less (down to 2048), or
    // null (copy_move.cpp, as are the hooks below).
    void* AllocCopyBuffer(std::uint32_t size);
    void FreeCopyBuffer();
    // Copies the entry to destination; the hook runs in copy mode. In move
    // mode *copied tells whether the file was written whole.
    std::int16_t CopyEntry();
    std::int16_t CopyEntry(CopyMode mode, bool* copied);
    // Move hooks: to another drive by copy and delete, on the same drive by rename.
    std::int16_t MoveByCopy();
    std::int16_t MoveByRename();

    std::int16_t confirm = 1;
    char destination[JoinedPathSize] = {};
    memory::LockedBlock copyBuffer;
    std::uint16_t choice = 0;  // last File Exist answer: 0 none, 101..104
};
