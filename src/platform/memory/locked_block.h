#pragma once
// Global blocks held for a scope: a lock that ends itself (BlockLock), and a
// block owned and locked for as long as its owner lives (LockedBlock), which
// unlocks and frees it however its owner goes.
#include <cstdint>
#include <utility>

#include "platform/memory/global_memory.h"

namespace memory {

// GlobalLock of a block owned elsewhere, GlobalUnlock when this goes.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
    BlockLock(BlockLock&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), data_(std::exchange(other.data_, nullptr)) {}
    BlockLock& operator=(BlockLock&&) = delete;
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    ~BlockLock() {
        if (data_) GlobalUnlock(block_);
    }

    // The block's address; null when it could not be locked.
    char* data() const { return static_cast<char*>(data_); }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    void* data_;
};

// A moveable block of its own, locked while it is held.
class LockedBlock {
public:
    LockedBlock() = default;
    // `size` bytes or, when memory is short, less: the request halves until
    // it reaches `floor`, where a failure is final. Empty then.
    static LockedBlock Allocate(std::uint32_t size, std::uint32_t floor);
    LockedBlock(LockedBlock&& other) noexcept { *this = std::move(other); }
    LockedBlock& operator=(LockedBlock&& other) noexcept;
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() { reset(); }

    char* data() const { return data_; }
    std::uint32_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    // Unlocks and frees the block now.
    void reset();

private:
    HGLOBAL block_ = nullptr;
    char* data_ = nullptr;
    std::uint32_t size_ = 0;
};

}  // namespace memory
