#pragma once
// The allocator's state, shared by its source files only.
#include <cstdint>
#include <unordered_set>

#include "platform/memory/global_memory.h"

namespace memory::detail {

struct State {
    std::unordered_set<GlobalBlock*> live;
    bool limited = false;     // requests above `limit` fail (faults.h)
    std::uint32_t limit = 0;
    int failures = 0;         // the next requests that fail, whatever their size
};

State& state();

}  // namespace memory::detail
