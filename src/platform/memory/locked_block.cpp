/*
 * Implements LockedBlock, which owns a moveable global block locked from allocation until reset:
 * Allocate retries ever smaller requests, while the move assignment and reset hand over or release
 * the handle, address and size together.
 */
#include "platform/memory/locked_block.h"

namespace memory {

LockedBlock LockedBlock::Allocate(std::uint32_t size, std::uint32_t floor) {
    LockedBlock b;
    for (;;) {
        b.block_ = GlobalAlloc(GMEM_MOVEABLE, size);
        if (b.block_ || size <= floor) break;
        // Halving stops at the floor: size 1000 with floor 300 tries 1000, 500 and 300, then gives
        // up.
        size = size / 2 > floor ? size / 2 : floor;
    }
    if (!b.block_) return b;
    b.data_ = static_cast<char*>(GlobalLock(b.block_));
    b.size_ = b.data_ ? size : 0;
    return b;
}

LockedBlock& LockedBlock::operator=(LockedBlock&& other) noexcept {
    if (this != &other) {
        reset();
        block_ = std::exchange(other.block_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void LockedBlock::reset() {
    if (!block_) return;
    if (data_) GlobalUnlock(block_);
    GlobalFree(block_);
    block_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace memory
