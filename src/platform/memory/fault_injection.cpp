// What tests reach (faults.h). Nothing in the program calls these, so the
// program's link leaves this file out; GlobalAlloc checks the faults.
#include "platform/memory/faults.h"

#include "platform/memory/memory_internal.h"

using memory::detail::state;

namespace memory {

int liveBlocks() {
    return static_cast<int>(state().live.size());
}

namespace faults {

void failAbove(std::uint32_t bytes) {
    state().limited = true;
    state().limit = bytes;
}

void failNext(int count) {
    state().failures = count > 0 ? count : 0;
}

void clear() {
    state().limited = false;
    state().limit = 0;
    state().failures = 0;
}

}  // namespace faults
}  // namespace memory
