/*
 * Grows, shrinks and frees one block to show which bytes survive a resize and when a lock forbids
 * it, then converts byte strings to UTF-16. These tests use no fixture, so the first resets the
 * simulated system itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinMemory.h"
#include "winsys/control/WinsysControl.h"

namespace {

TEST(GlobalReAllocTest, GrowingKeepsTheBytesAndZeroesTheNewOnes) {
    ResetWinsys();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    // Step by step, as a template grows item by item.
    for (size_t size = 5; size <= 4096; size += 7) {
        ASSERT_EQ(GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
        ASSERT_EQ(GlobalSize(block), size);
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abcd", 4), 0);
    // Each step zeroes just the bytes it adds, so all from the fifth on must be 0.
    for (size_t i = 4; i < GlobalSize(block); ++i) ASSERT_EQ(bytes[i], 0) << i;
    // Locked, the block may not move unless allowed to.
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // The loop's sizes are 5 + 7k; the last within 4096 is 5 + 7 * 584 = 4093, and the refused
    // resize left it so.
    EXPECT_EQ(GlobalSize(block), 4096u - 3);
    GlobalUnlock(block);
    // Shrinking keeps the front.
    ASSERT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "ab", 2), 0);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalReAllocTest, TextBecomesUtf16FromTheProgramsCodePage) {
    WCHAR units[8] = {};
    // A length of -1 includes the terminator: three characters and the zero make 4.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\x80\xE9", -1, units, 8), 4);
    EXPECT_EQ(units[1], u'\u20AC');
    EXPECT_EQ(units[2], u'\u00E9');
    EXPECT_EQ(units[3], 0);
    // With an explicit length no terminator is counted, and an empty buffer only asks for the
    // size.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, units, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Code page 65001 is refused although the buffer has room.
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", 3, units, 8), 0);
}

}  // namespace
