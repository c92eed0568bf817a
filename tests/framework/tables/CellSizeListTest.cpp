/*
 * Checks the list of row or column sizes that a table uses to turn offsets into indexes and back.
 * Indexes count from 1, and 0 means that nothing was found. Fixed cases cover boundaries, refused
 * changes and the uniform state. A random run then compares the list with a plain vector that gets
 * the same changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/tables/CellSizeList.h"

namespace {

CellSizeList Make(const std::vector<int16_t>& sizes) {
    CellSizeList list;
    // Count() + 1 is the place just past the end, so the sizes keep their order.
    for (int16_t size : sizes) list.Insert(list.Count() + 1, 1, size);
    return list;
}

// The plain walk that the sums must agree with.
int32_t WalkFind(const std::vector<int16_t>& sizes, int32_t offset) {
    int64_t total = 0;
    for (int16_t size : sizes) total += size;
    // The total is tested first because sizes may be negative. For {10, -4} and offset 8 the first
    // sum, 10, is already past 8, but the total is 6, so the answer is 0.
    if (sizes.empty() || offset >= total) return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        sum += sizes[i];
        // The strict comparison puts a boundary in the next entry and passes over empty ones. For
        // {10, 0, 5} and offset 10 the sums are 10, 10 and 15, which gives entry 3.
        if (sum > offset) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

TEST(CellSizeListTest, FindIndexPutsBoundariesInTheNextEntry) {
    struct Case {
        std::vector<int16_t> sizes;
        int32_t offset;
        int32_t index;
    };
    const Case cases[] = {
        {{20, 20, 20}, 19, 1}, {{20, 20, 20}, 20, 2}, {{20, 20, 20}, 59, 3}, {{20, 20, 20}, 60, 0},
        {{20, 20, 20}, -5, 1}, {{10, 0, 5}, 10, 3},   {{10, 0, 5}, 9, 1},    {{}, 0, 0},
        {{10, 30}, 39, 2},     {{-4, 10}, 0, 2},      {{-4, 10}, -5, 1},     {{0, 0}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        CellSizeList list = Make(c.sizes);
        EXPECT_EQ(list.FindIndex(c.offset), c.index);
    }
}

TEST(CellSizeListTest, DeletingRecomputesTheCommonSizeAndInsertingClearsIt) {
    CellSizeList list = Make({10, 20});
    EXPECT_FALSE(list.IsUniform());
    // This leaves the single entry 20, so the list is uniform again.
    list.Delete(1, 1);
    EXPECT_TRUE(list.IsUniform());
    EXPECT_EQ(list.GetCommonSize(), 20);
    list.Insert(2, 1, 10);
    EXPECT_FALSE(list.IsUniform());
    EXPECT_EQ(list.GetStart(2), 20);
    EXPECT_EQ(list.GetTotal(), 30);
}

TEST(CellSizeListTest, OutOfRangeChangesDoNothing) {
    CellSizeList list = Make({5, 6});
    // For two entries the valid insert positions are 1 to 3, so 0 and 4 are refused, as is a count
    // of 0. Delete(2, 2) would run past the end and must not delete a part.
    list.Insert(0, 1, 9);
    list.Insert(4, 1, 9);
    list.Insert(1, 0, 9);
    list.Delete(2, 2);
    list.Delete(0, 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetTotal(), 11);
    EXPECT_EQ(list.SumRange(1, 0), 0);
    EXPECT_EQ(list.GetSize(3), 0);
}

TEST(CellSizeListTest, SumsAgreeWithTheWalkAcrossChanges) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(0, 40);
    std::vector<int16_t> sizes;
    CellSizeList list;
    for (int round = 0; round < 200; ++round) {
        const auto value = static_cast<int16_t>(size(random));
        const auto at = static_cast<int32_t>(random() % (sizes.size() + 1)) + 1;
        // Every fifth round deletes, so 200 rounds end with 160 - 40 = 120 entries.
        if (round % 5 == 4 && !sizes.empty()) {
            // The position may be one past the end, which suits an insert but not a delete; then
            // the first entry goes instead. Both containers must make the same choice.
            list.Delete(at > static_cast<int32_t>(sizes.size()) ? 1 : at, 1);
            sizes.erase(sizes.begin() + (at > static_cast<int32_t>(sizes.size()) ? 0 : at - 1));
        } else {
            list.Insert(at, 1, value);
            sizes.insert(sizes.begin() + (at - 1), value);
        }
        const int32_t probe = static_cast<int32_t>(random() % 2000) - 10;
        ASSERT_EQ(list.FindIndex(probe), WalkFind(sizes, probe)) << "round " << round;
        const auto first = static_cast<int32_t>(random() % (sizes.size() + 2));
        const auto count = static_cast<int32_t>(random() % 6);
        int32_t sum = 0;
        // The range may start at 0 or run past the end. The part outside the list adds nothing to
        // the sum.
        for (int32_t k = std::max(first, 1); k < first + count; ++k)
            if (k <= static_cast<int32_t>(sizes.size())) sum += sizes[static_cast<size_t>(k - 1)];
        ASSERT_EQ(list.SumRange(first, count), sum) << "round " << round;
    }
}

}  // namespace
