#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "images/LruList.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// Touches reorder the list, freed slots are reused, and a list never takes more records
// than a cache can hold buffers (32,767), the most that its 16-bit links can name.
TEST(LruListTest, TouchesReorderAndSlotsStopAtTheCacheLimit) {
    constexpr int32_t kMost = 0x7FFF;
    std::vector<std::unique_ptr<TImageTile>> tiles;
    for (int32_t i = 0; i <= kMost; ++i) tiles.push_back(std::make_unique<TImageTile>(nullptr));
    LruList list;
    for (int32_t i = 0; i < kMost; ++i) list.Append(tiles[i].get());
    EXPECT_EQ(list.Count(), kMost);
    list.MoveToEnd(tiles[0].get());
    list.MoveToEnd(tiles[kMost / 2].get());
    EXPECT_EQ(list.First(), tiles[1].get());
    EXPECT_EQ(list.Next(tiles[kMost - 1].get()), tiles[0].get());
    EXPECT_EQ(list.Next(tiles[0].get()), tiles[kMost / 2].get());
    EXPECT_EQ(list.Next(tiles[kMost / 2].get()), nullptr);

    EXPECT_EQ(RaisedCode([&] { list.Append(tiles[kMost].get()); }), kFailOutOfMemory);
    EXPECT_FALSE(list.Contains(tiles[kMost].get()));
    list.Remove(tiles[1].get());
    list.MoveToEnd(tiles[kMost].get());
    EXPECT_EQ(list.First(), tiles[2].get());
    EXPECT_EQ(list.Next(tiles[kMost / 2].get()), tiles[kMost].get());
    EXPECT_EQ(list.Count(), kMost);
}

}  // namespace
