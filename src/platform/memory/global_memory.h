#pragma once
// Windows KERNEL global memory: moveable blocks reached through a handle and
// locked to get their address. On the host a block never moves; the handle
// still has to be locked before use, so the program's code keeps its shape.
#include <cstdint>

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;  // 0 when an allocation failed

constexpr unsigned GMEM_FIXED = 0x0000;
constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_NOCOMPACT = 0x0010;
constexpr unsigned GMEM_NODISCARD = 0x0020;
constexpr unsigned GMEM_ZEROINIT = 0x0040;
constexpr unsigned GMEM_MODIFY = 0x0080;
constexpr unsigned GMEM_DISCARDABLE = 0x0100;
constexpr unsigned GMEM_NOT_BANKED = 0x1000;
constexpr unsigned GMEM_SHARE = 0x2000;
constexpr unsigned GMEM_DDESHARE = 0x2000;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr unsigned GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of `bytes` bytes (zero-filled with GMEM_ZEROINIT); 0 when it cannot
// be had, including a request of 0 bytes.
HGLOBAL GlobalAlloc(unsigned flags, std::uint32_t bytes);
// The block's address, counting one more lock; null for a handle that is not
// a live block.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; nonzero while the block is still locked.
int GlobalUnlock(HGLOBAL block);
// 0 on success; the handle itself when it is not a live block (as Windows).
// A block is freed even while locked, as Windows allows.
HGLOBAL GlobalFree(HGLOBAL block);
// Size of the block in bytes; 0 for a handle that is not a live block.
std::uint32_t GlobalSize(HGLOBAL block);
// The largest block that could be allocated after compaction. Nothing moves on
// the host, so this is a large number (smaller under an injected limit).
std::uint32_t GlobalCompact(std::uint32_t minFree);
