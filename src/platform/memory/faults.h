#pragma once
// What tests reach inside the memory layer: allocations made to fail (the
// "retry with less" and "no memory" paths of the program) and the count of
// blocks not yet freed. The program never uses these.
#include <cstdint>

namespace memory {

// Blocks allocated and not yet freed (for leak checks).
int liveBlocks();

namespace faults {
// Every later request larger than `bytes` fails.
void failAbove(std::uint32_t bytes);
// The next `count` requests fail, whatever their size.
void failNext(int count);
// Allocations succeed again.
void clear();
}  // namespace faults

}  // namespace memory
