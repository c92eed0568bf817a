/*
 * Checks the cache that holds freed large blocks so that later requests can reuse them. The tests
 * free blocks, allocate again and compare addresses, or read the cache's byte total, to see what
 * was kept. They share one cache with everything else in the process, so its contents at the start
 * decide the outcome.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/LargeBlockCache.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/Poisoning.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

class LargeBlockCacheTest : public ::testing::Test {
protected:
    // Emptying the cache on both sides keeps blocks from other tests from serving a request here,
    // and the other way round.
    void SetUp() override { ReleaseCachedLargeBlocks(); }
    void TearDown() override { ReleaseCachedLargeBlocks(); }
};

}  // namespace

TEST_F(LargeBlockCacheTest, FreedBlockServesLaterRequestsItFitsClosely) {
    struct Case {
        size_t asked;
        bool reused;
    };
    // A cached 10000-byte block serves 9000 but is too loose a fit for 8000 and too small for
    // 12000. While it stays cached its address cannot be handed out again, so comparing addresses
    // is conclusive.
    const Case cases[] = {{10000, true}, {9000, true}, {8000, false}, {12000, false}};
    for (const Case& c : cases) {
        ReleaseCachedLargeBlocks();
        void* freed = AllocateMemory(10000);
        FreeMemory(freed);
        auto* block = static_cast<uint8_t*>(AllocateMemory(c.asked));
        EXPECT_EQ(block == freed, c.reused) << c.asked;
        // Whichever it is, the block is whole and live, and a cached block is no live one.
        std::memset(block, 7, c.asked);
        FreeMemory(block);
        EXPECT_EQ(RaisedCode([&] { FreeMemory(block); }), kFailBadBlockHeader) << c.asked;
    }
}

TEST_F(LargeBlockCacheTest, KeepsTheNewestBlocksWithinItsBounds) {
    constexpr size_t kSize = 300000;
    std::vector<void*> blocks;
    for (size_t i = 0; i < kCachedLargeBlocks + 1; ++i) blocks.push_back(AllocateMemory(kSize));
    for (void* block : blocks) FreeMemory(block);
    // The total must be so near the limit that another block of kSize would not fit, which shows
    // that the cache fills up rather than staying half empty.
    EXPECT_GT(CachedLargeBlockBytes(), kCachedLargeBlockBytes - kSize);
    EXPECT_LE(CachedLargeBlockBytes(), kCachedLargeBlockBytes);

    void* newest = AllocateMemory(kSize);
    // The blocks were freed in vector order, so the last one is the newest and must have survived
    // any dropping of older ones.
    EXPECT_EQ(newest, blocks.back());
    FreeMemory(newest);

    const size_t before = CachedLargeBlockBytes();
    FreeMemory(AllocateMemory(kLargestCachedBlock + 1));
    EXPECT_EQ(CachedLargeBlockBytes(), before) << "too large to keep";
}

#ifdef VELMORA_ASAN
TEST_F(LargeBlockCacheTest, CachedBlocksAreUnaddressable) {
    auto* block = static_cast<uint8_t*>(AllocateMemory(10000));
    FreeMemory(block);
    EXPECT_NE(__asan_address_is_poisoned(block), 0);
    EXPECT_NE(__asan_address_is_poisoned(block + 9999), 0);
    auto* again = static_cast<uint8_t*>(AllocateMemory(10000));
    // The poisoning check below only means something if the cached block itself came back.
    ASSERT_EQ(again, block);
    EXPECT_EQ(__asan_region_is_poisoned(again, 10000), nullptr);
    FreeMemory(again);
}
#endif
