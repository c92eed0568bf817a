/*
 * Checks the pools that serve small requests from 16384-byte pages, with one chain of pages for
 * each size class. Most tests use a private table and look at its page chain, remembered page and
 * free lists directly; the others go through the shared allocator. Together they fix which class a
 * request gets, which page a block comes from, when a page is given back and how extra classes are
 * registered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/memory/SizeClassTable.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

uintptr_t PageOf(const void* block) {
    // Pages are aligned to their size, a power of two, so clearing the low bits of a block's
    // address gives the start of its page.
    return reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kPoolPageSize - 1};
}

// A table of its own, so that page counts do not depend on other users of the pools.
class PoolTable : public ::testing::Test {
protected:
    void SetUp() override { table_.Init(); }
    void TearDown() override {
        // Frees what a test still holds, so a test may leave blocks behind as long as it took them
        // with Take.
        for (void* block : blocks_) table_.FreeBlock(HeaderOf(block));
    }
    void* Take(int16_t classIndex) {
        void* block = table_.AllocateBlock(classIndex);
        // Reached only when the allocation did not raise, so a failed Take leaves nothing to free
        // later.
        blocks_.push_back(block);
        return block;
    }
    void Give(void* block) {
        // Forgetting the block here keeps TearDown from freeing it a second time.
        std::erase(blocks_, block);
        table_.FreeBlock(HeaderOf(block));
    }
    int PageCount(int16_t classIndex) {
        int count = 0;
        for (PoolPage* page = table_.classes[classIndex].firstPage; page; page = page->next)
            ++count;
        return count;
    }

    SizeClassTable table_;
    std::vector<void*> blocks_;
};

struct ClassCase {
    size_t request;
    int16_t classIndex;
    uint16_t blockSize;
};

}  // namespace

TEST(MemoryPool, RequestsLandInTheirClasses) {
    // The cases sit on both sides of class limits. Classes 9 to 11 have no size, so 33 bytes go
    // from class 8 straight to class 12.
    const ClassCase cases[] = {{1, 1, 4},      {4, 1, 4},        {5, 2, 8},       {32, 8, 32},
                               {33, 12, 40},   {40, 12, 40},     {41, 13, 48},    {65, 16, 80},
                               {257, 24, 320}, {3585, 39, 4096}, {4096, 39, 4096}};
    for (const ClassCase& c : cases) {
        EXPECT_EQ(SizeClassForRequest(c.request), c.classIndex) << c.request;
        void* block = AllocateMemory(c.request);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        // Copied while the block is live, since freeing changes the header.
        const BlockHeader header = *HeaderOf(block);
        EXPECT_EQ(header.tag, kTagUsedPoolBlock);
        EXPECT_EQ(header.classIndex, c.classIndex) << c.request;
        EXPECT_EQ(GetSizeClassTable()->BlockSize(c.classIndex), c.blockSize);
        // Writes the whole class size, not just the request, because all of it belongs to the
        // caller.
        std::memset(block, 0x5A, c.blockSize);
        FreeMemory(block);
    }
}

TEST(MemoryPool, LookedUpClassesMatchTheClassRule) {
    for (size_t size = 1; size <= kLargestPooledRequest; ++size)
        ASSERT_EQ(SizeClassForRequest(size), ComputeSizeClass(size)) << size;
}

TEST(MemoryPool, LargerRequestsAreLargeBlocks) {
    // One byte more than the largest pooled request.
    void* block = AllocateMemory(4097);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    const BlockHeader header = *HeaderOf(block);
    EXPECT_EQ(header.tag, kTagLargeBlock);
    EXPECT_EQ(header.classIndex, 0);
    EXPECT_EQ(header.offset, 0);
    std::memset(block, 0x5A, 4097);
    FreeMemory(block);
}

TEST(MemoryPool, ZeroSizeAndNullDoNothing) {
    EXPECT_EQ(RaisedCode([] { EXPECT_EQ(AllocateMemory(0), nullptr); }), 0);
    EXPECT_EQ(RaisedCode([] { FreeMemory(nullptr); }), 0);
}

TEST_F(PoolTable, PredefinedClassSizes) {
    // Entries beyond the list are zero, so this also checks that extra classes have no size before
    // they are registered.
    const uint16_t expected[kSizeClassCount] = {
        0,   4,   8,   12,   16,   20,   24,   28,   32,   0,    0,    0,   40,  48,
        56,  64,  80,  96,   112,  128,  160,  192,  224,  256,  320,  384, 448, 512,
        640, 768, 896, 1024, 1280, 1536, 1792, 2048, 2560, 3072, 3584, 4096};
    for (int16_t index = 0; index < kSizeClassCount; ++index)
        EXPECT_EQ(table_.BlockSize(index), expected[index]) << index;
    EXPECT_EQ(table_.nextExtraClass, kFirstExtraClass);
}

// The counts written down in Memory.h: 16-byte header slots, sizes rounded up to 16.
TEST_F(PoolTable, EveryClassFillsItsPagesWithTheDocumentedCount) {
    // An example for class 28: 640 bytes and a 16-byte header take 656, and 24 of these use 15744
    // of the page's 16384 bytes, so a 25th does not fit.
    const uint32_t counts[] = {0,   510, 510, 510, 510, 340, 340, 340, 340, 0,  0,  0,  255, 255,
                               204, 204, 170, 145, 127, 113, 92,  78,  68,  60, 48, 40, 35,  30,
                               24,  20,  17,  15,  12,  10,  9,   7,   6,   5,  4,  3};
    for (int16_t index = 1; index < kFirstExtraClass && index < 40; ++index) {
        // Skips indices without a block size, such as 9 to 11.
        if (!table_.IsAllocatable(index)) continue;
        SCOPED_TRACE(index);
        EXPECT_EQ(PoolPage::BlocksPerPage(table_.BlockSize(index)), counts[index]);
        const uintptr_t firstPage = PageOf(Take(index));
        // Starts at 1 because the line above has already taken the first block.
        for (uint32_t i = 1; i < counts[index]; ++i) {
            void* block = Take(index);
            EXPECT_EQ(PageOf(block), firstPage);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        }
        EXPECT_NE(PageOf(Take(index)), firstPage);
        EXPECT_EQ(PageCount(index), 2);
    }
}

TEST_F(PoolTable, EmptySecondPageGoesBackWhileFirstPageStays) {
    // Class 39 fits three blocks on a page, so these fill the first page and the fourth needs
    // another.
    void* first[3] = {Take(39), Take(39), Take(39)};
    void* fourth = Take(39);
    ASSERT_EQ(PageCount(39), 2);
    PoolPage* firstPage = table_.classes[39].firstPage;
    EXPECT_EQ(table_.classes[39].rememberedPage, firstPage->next);

    Give(fourth);
    EXPECT_EQ(PageCount(39), 1);
    EXPECT_EQ(firstPage->next, nullptr);
    // The remembered page was the one given back, so the pointer has to be cleared or the next
    // allocation would use a page that is gone.
    EXPECT_EQ(table_.classes[39].rememberedPage, nullptr);

    for (void* block : first) Give(block);
    EXPECT_EQ(table_.classes[39].firstPage, firstPage);
    EXPECT_EQ(firstPage->blocksInUse, 0u);
    EXPECT_EQ(PageOf(Take(39)), reinterpret_cast<uintptr_t>(firstPage));
    // Three, one and one allocations: the count only goes up, and freeing does not lower it.
    EXPECT_EQ(table_.classes[39].allocationCount, 5u);
}

TEST_F(PoolTable, LastFreedBlockIsTakenFirst) {
    void* a = Take(4);
    void* b = Take(4);
    Take(4);
    Give(a);
    Give(b);
    // Free blocks form a stack, so b, freed last, comes out before a.
    EXPECT_EQ(Take(4), b);
    EXPECT_EQ(Take(4), a);
}

TEST_F(PoolTable, DamagedFreeChainRaisesAndCutsThePageOff) {
    void* used = Take(8);
    PoolPage* page = table_.classes[8].firstPage;
    // Damages the header of the block that would be served next.
    page->HeaderAt(page->firstFree)->tag = 0x00;
    EXPECT_EQ(RaisedCode([&] { Take(8); }), kFailBadBlockHeader);
    // The damaged page has lost its free chain, so this block has to come from a new page.
    void* next = Take(8);
    EXPECT_NE(PageOf(next), reinterpret_cast<uintptr_t>(page)) << "the damaged page gave a block";
    Give(used);
    // A firstFree of 0 means that the page has nothing to give, even though a block was just
    // returned to it.
    EXPECT_EQ(page->firstFree, 0) << "a returned block brought the damaged page back";
}

// The page a block must come from: the remembered page while it has one free, else the
// first page of the chain that has one (null: none has, so a new page goes at the end).
PoolPage* PageThatServesNext(const SizeClass& sizeClass) {
    PoolPage* remembered = sizeClass.rememberedPage;
    // The remembered page wins even when an earlier page in the chain has room.
    if (remembered != nullptr && remembered->firstFree != 0) return remembered;
    for (PoolPage* page = sizeClass.firstPage; page != nullptr; page = page->next)
        if (page->firstFree != 0) return page;
    return nullptr;
}

// Random churn that fills, empties and gives back pages, so that pages added later take
// the addresses of returned ones and chain order parts from address order.
TEST_F(PoolTable, EachBlockComesFromTheRememberedPageOrTheChainsFirstPageWithRoom) {
    const int16_t onePerPage = table_.AddClass(kLargestPoolBlockSize);
    // Three, 24 and one block per page: the fewer fit, the more often pages are added and given
    // back.
    for (int16_t classIndex : {int16_t{39}, int16_t{28}, onePerPage}) {
        SCOPED_TRACE(classIndex);
        const SizeClass& sizeClass = table_.classes[classIndex];
        std::vector<void*> live;
        // A fixed seed makes each run take the same steps, so a failing step number can be
        // reproduced.
        uint32_t seed = 7;
        for (int step = 0; step < 4000; ++step) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15. With more than 40 live blocks 9 of 16 steps free
            // one, otherwise 6 of 16, so the number climbs to about 40 and then hovers. The check
            // for empty also prevents a modulo by zero.
            if (!live.empty() && (seed >> 28) < (live.size() > 40 ? 9u : 6u)) {
                void* block = live[(seed >> 8) % live.size()];
                std::erase(live, block);
                Give(block);
                continue;
            }
            // The prediction has to be made before Take, which changes the free lists and the
            // remembered page.
            PoolPage* expected = PageThatServesNext(sizeClass);
            const int pagesBefore = PageCount(classIndex);
            void* block = Take(classIndex);
            live.push_back(block);
            if (expected != nullptr) {
                ASSERT_EQ(PageOf(block), reinterpret_cast<uintptr_t>(expected)) << step;
            } else {
                ASSERT_EQ(PageCount(classIndex), pagesBefore + 1) << step;
                PoolPage* last = sizeClass.firstPage;
                while (last->next != nullptr) last = last->next;
                ASSERT_EQ(PageOf(block), reinterpret_cast<uintptr_t>(last)) << step;
            }
        }
        for (void* block : live) Give(block);
        // With everything freed only the first page remains.
        EXPECT_EQ(PageCount(classIndex), 1);
    }
}

TEST_F(PoolTable, ExtraClassesTakeIndices50To99ThenFail) {
    EXPECT_EQ(table_.AddClass(24), kFirstExtraClass);
    // A class of size 0 is accepted and uses up an index.
    EXPECT_EQ(table_.AddClass(0), kFirstExtraClass + 1);
    for (int16_t expected = kFirstExtraClass + 2; expected < kSizeClassCount; ++expected)
        EXPECT_EQ(table_.AddClass(16), expected);
    // The range is full, and the refused call must not move nextExtraClass past the end.
    EXPECT_EQ(RaisedCode([&] { table_.AddClass(16); }), kFailGeneral);
    EXPECT_EQ(table_.nextExtraClass, kSizeClassCount);
}

TEST_F(PoolTable, ExtraClassOfNegativeSizeOrLargerThanAPageHoldsIsRefused) {
    for (int32_t bad : {-1, -5, INT32_MIN, static_cast<int32_t>(kLargestPoolBlockSize) + 1})
        EXPECT_EQ(RaisedCode([&] { table_.AddClass(bad); }), kFailGeneral) << bad;
    EXPECT_EQ(table_.nextExtraClass, kFirstExtraClass) << "a refused size took an index";
    // The largest size allowed still works after the refusals, at one block per page, so two
    // blocks never share a page.
    const int16_t index = table_.AddClass(kLargestPoolBlockSize);
    EXPECT_EQ(PoolPage::BlocksPerPage(table_.BlockSize(index)), 1u);
    const uintptr_t page = PageOf(Take(index));
    EXPECT_NE(PageOf(Take(index)), page);
}

TEST(MemoryPool, RegisteredClassServesBlocksFreedLikeAnyOther) {
    const int16_t index = RegisterSizeClass(72);
    // The shared table may already hold classes from other tests, so only the lower bound of the
    // index is known.
    ASSERT_GE(index, kFirstExtraClass);
    void* block = AllocateFromSizeClass(index);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeaderOf(block)->classIndex, index);
    std::memset(block, 1, 72);
    FreeMemory(block);
    // -1 and 100 lie outside the table, 0 and 9 have no block size, and 45 and 99 are not
    // registered.
    for (int16_t bad :
         {int16_t{-1}, int16_t{0}, int16_t{9}, int16_t{45}, int16_t{99}, int16_t{100}})
        EXPECT_EQ(RaisedCode([&] { AllocateFromSizeClass(bad); }), kFailGeneral) << bad;
}
