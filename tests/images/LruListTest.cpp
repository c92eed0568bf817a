#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "images/ImageTile.h"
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

// A record is in one list at a time: appending it elsewhere takes it out of the first,
// and a list that goes first leaves its records outside every list.
TEST(LruListTest, ARecordMovesBetweenListsAndOutlivesThem) {
    TImageTile first(nullptr);
    TImageTile second(nullptr);
    LruList kept;
    kept.Append(&first);
    kept.Append(&second);
    {
        LruList other;
        other.MoveToEnd(&first);
        EXPECT_FALSE(kept.Contains(&first));
        EXPECT_TRUE(other.Contains(&first));
        EXPECT_EQ(kept.First(), &second);
        EXPECT_EQ(kept.Next(&second), nullptr);
        EXPECT_EQ(kept.Count(), 1);
    }
    kept.Append(&first);
    EXPECT_EQ(kept.Count(), 2);
    EXPECT_EQ(kept.Next(&second), &first);
}

// Lists are named by 16-bit ids: -108 once every id is taken, and the id of a list that
// went is given to the next one, which finds none of the old list's records in it.
TEST(LruListTest, ListIdsRunOutAndAreReused) {
    std::vector<std::unique_ptr<LruList>> lists;
    int16_t code = 0;
    for (int32_t i = 0; i <= 0x10000 && code == 0; ++i)
        code = RaisedCode([&] { lists.push_back(std::make_unique<LruList>()); });
    EXPECT_EQ(code, kFailOutOfMemory);
    EXPECT_LE(lists.size(), size_t{0xFFFF});

    TImageTile tile(nullptr);
    lists[1]->Append(&tile);
    lists[1].reset();
    EXPECT_EQ(RaisedCode([&] { lists[1] = std::make_unique<LruList>(); }), 0);
    EXPECT_FALSE(lists[1]->Contains(&tile));
    EXPECT_EQ(lists[1]->First(), nullptr);
    lists[1]->Append(&tile);
    lists[0]->Append(&tile);
    EXPECT_EQ(lists[1]->Count(), 0);
    EXPECT_EQ(lists[0]->First(), &tile);
}

}  // namespace
