/*
 * Checks two sides of the global memory blocks: how their sizes count against a settable page file
 * budget, and how one block behaves while it is locked, resized, modified and freed.
 * GlobalMemoryStatus reports what is left as the budget minus the bytes held, and stops at zero.
 * The budget test therefore measures from the bytes held at its start.
 */
#include <cstring>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinMemory.h"
#include "winsys/control/MemoryBudget.h"

namespace {

MEMORYSTATUS Status() {
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    return status;
}

// The page file is a budget that the blocks draw on, above 32 bits when set so.
TEST_F(WinsysTest, BlocksDrawOnThePageFileBudget) {
    EXPECT_GT(Status().dwTotalPageFile, 0u);
    const uint64_t held = GlobalBlockBytes();
    const uint64_t large = uint64_t{6} << 30;
    SetPageFileBudget(held + large);
    EXPECT_EQ(Status().dwAvailPageFile, large);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 1000);
    EXPECT_EQ(Status().dwAvailPageFile, large - 1000);
    SetPageFileBudget(held + 1500);
    // The block holds 1000 of the 1500 bytes left, so 501 more would come to 1501.
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 501), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // A resize is charged for its new size in place of the old: 1500 fits exactly, 1501 does not.
    EXPECT_EQ(GlobalReAlloc(block, 1501, GMEM_MOVEABLE), nullptr);
    EXPECT_NE(GlobalReAlloc(block, 1500, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(Status().dwAvailPageFile, 0u);
    SetPageFileBudget(held);  // less than the blocks hold: nothing is available
    EXPECT_EQ(Status().dwAvailPageFile, 0u);
    GlobalFree(block);
    UseDefaultPageFileBudget();
    EXPECT_EQ(GlobalBlockBytes(), held);
}

TEST_F(WinsysTest, BlocksResizeAndAnswerTheirFlagsAndHandles) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 4);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, "abc", 4);
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalHandle(bytes + 1), nullptr);
    // The low bits carry the lock count, here the one lock taken above.
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE | 1);
    // A locked block grows only when it may move.
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    auto* moved = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(moved, "abc\0\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(GlobalHandle(moved), block);
    // GMEM_MODIFY changes the flags alone: the size argument of 0 is ignored and the block stays
    // at 8 bytes.
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY), block);
    // Two GlobalLock calls without an unlock, counted across the resize; the discardable flag is
    // gone.
    EXPECT_EQ(GlobalFlags(block), 2u);
    EXPECT_EQ(GlobalSize(block), 8u);
    GlobalFree(block);
    EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalHandle(moved), nullptr);
}

}  // namespace
