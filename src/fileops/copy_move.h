#pragma once
// Copy and move: CopyCommand, MoveCommand, CopyTo and MoveTo are
// TFileWindow's; AllocCopyBuffer, FreeCopyBuffer, CopyEntry, MoveByCopy and
// MoveByRename the walker's (declared with their classes).
#include <cstdint>

// The copy buffer's requested size, just below what one 16-bit read moves,
// and the floor of its retries.
constexpr std::uint32_t CopyBufferSize = 63488;
constexpr std::uint32_t CopyBufferFloor = 2048;
