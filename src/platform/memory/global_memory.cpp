/*
 * Emulates the Windows global-memory calls on the host heap: each handle is a GlobalBlock holding
 * the allocated bytes, their size, the flags and a lock count, and the shared state's live set
 * records every handle from GlobalAlloc until GlobalFree. Lock, Unlock, Size and Free check a
 * handle against that set first, so a freed or unknown handle gets the failure value and is never
 * dereferenced. GlobalAlloc and GlobalCompact both read the injected faults kept in the same
 * state.
 */
#include "platform/memory/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/memory/memory_internal.h"

using memory::detail::state;
using memory::detail::State;

struct GlobalBlock {
    std::uint32_t size;
    unsigned flags;
    int locks;
    unsigned char* data;
};

namespace memory::detail {

// Never destroyed: global objects of the program free their blocks in their
// destructors, which may run after this file's statics would have gone.
State& state() {
    static State* s = new State;
    return *s;
}

}  // namespace memory::detail

namespace {

bool isLive(HGLOBAL block) {
    return block && state().live.count(block) != 0;
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned flags, std::uint32_t bytes) {
    State& s = state();
    // A pending forced failure is used up before any size check, so after failNext(2) the next two
    // requests fail, even ones of 0 bytes.
    if (s.failures > 0) {
        --s.failures;
        return nullptr;
    }
    if (bytes == 0 || (s.limited && bytes > s.limit))
        return nullptr;
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (!data)
        return nullptr;
    GlobalBlock* block = new (std::nothrow) GlobalBlock{bytes, flags, 0, static_cast<unsigned char*>(data)};
    if (!block) {
        std::free(data);
        return nullptr;
    }
    try {
        s.live.insert(block);
    } catch (...) {
        std::free(data);
        delete block;
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL block) {
    if (!isLive(block))
        return nullptr;
    ++block->locks;
    return block->data;
}

int GlobalUnlock(HGLOBAL block) {
    if (!isLive(block) || block->locks == 0)
        return 0;
    --block->locks;
    return block->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!isLive(block))
        return block;
    state().live.erase(block);
    std::free(block->data);
    delete block;
    return nullptr;
}

std::uint32_t GlobalSize(HGLOBAL block) {
    return isLive(block) ? block->size : 0;
}

std::uint32_t GlobalCompact(std::uint32_t) {
    const State& s = state();
    if (s.failures > 0)
        return 0;
    // While failures are pending it reports nothing allocatable, in step with GlobalAlloc's next
    // answer; under a limit it reports that limit.
    return s.limited ? s.limit : 0xFFFFFFF0u;
}
