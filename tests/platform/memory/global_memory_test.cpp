#include "platform/memory/faults.h"
#include "platform/memory/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct GlobalMemory : ::testing::Test {
    void TearDown() override { memory::faults::clear(); }
};

TEST_F(GlobalMemory, BlockLivesFromAllocToFree) {
    const int before = memory::liveBlocks();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 19200);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 19200u);
    EXPECT_EQ(memory::liveBlocks(), before + 1);

    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 19200; ++i)
        ASSERT_EQ(p[i], 0) << "byte " << i;
    std::memset(p, 0xAB, 19200);  // the whole block is usable

    // Locks nest; the block stays put while locked again.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_NE(GlobalUnlock(h), 0);
    EXPECT_EQ(GlobalUnlock(h), 0);
    EXPECT_EQ(GlobalUnlock(h), 0);  // unlocking an unlocked block is harmless

    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(memory::liveBlocks(), before);
}

TEST_F(GlobalMemory, DeadHandlesAreRefusedNotFollowed) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GlobalFree(h), nullptr);
    // A handle that was freed: every call fails without touching it.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalUnlock(h), 0);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), nullptr);
}

// The program retries a failed request with less memory down to a floor; the
// fault hooks must let a test reach both the retry and the give-up paths.
TEST_F(GlobalMemory, InjectedFailures) {
    memory::faults::failAbove(4096);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4097), nullptr);
    EXPECT_EQ(GlobalCompact(0xF800), 4096u);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4096);
    ASSERT_NE(h, nullptr);
    GlobalFree(h);

    memory::faults::failNext(2);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
    h = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(h, nullptr);
    GlobalFree(h);

    memory::faults::clear();
    EXPECT_GE(GlobalCompact(0xF800), 0xF800u);
    h = GlobalAlloc(GMEM_MOVEABLE, 0xF800);
    EXPECT_NE(h, nullptr);
    GlobalFree(h);
}

}  // namespace
