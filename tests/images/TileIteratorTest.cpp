/*
 * Walks the tiles of a small fixed image with both iterators and checks which cells come back, in
 * what order, and with what geometry. The fixture builds a fresh image on a fresh cache before
 * each test. One iterator describes the part of a rectangle that falls on a tile, the other only
 * names grid cells, and both hand out tiles from First and Next until null.
 */
#include "tests/support/images/PixelTestSupport.h"

namespace {

// A 100 x 70 image of 8 bits in 32 x 32 tiles: a grid of 4 x 3 cells.
class TileIteratorTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        image = new TTiledImage;
        image->SetupTileGrid(NewCache(4096), 100, 70, 32, 32, 0, 8, 1);
    }

    TTiledImage* image = nullptr;
};

// What the iterator reports while it stands on one tile: part is in the tile's own coordinates,
// origin is the tile's corner in the image.
struct Visit {
    ShortRect part;
    ShortPoint origin;
    bool whole;
};

std::vector<Visit> VisitAll(TileIterator& tiles) {
    std::vector<Visit> visits;
    // The rectangle and origin belong to the current tile, so they are read before Next moves on.
    for (TImageTile* tile = tiles.First(); tile != nullptr; tile = tiles.Next()) {
        Visit visit;
        tiles.GetTileRect(&visit.part);
        tiles.GetTileOrigin(&visit.origin);
        visit.whole = tiles.IsWhollyInside();
        visits.push_back(visit);
    }
    return visits;
}

TEST_F(TileIteratorTest, PartsOfTheRectangleTileByTile) {
    TileIterator tiles(*image, {10, 20, 50, 80});
    EXPECT_EQ(tiles.Count(), 6);
    const std::vector<Visit> visits = VisitAll(tiles);
    ASSERT_EQ(visits.size(), 6u);
    EXPECT_EQ(visits[0].part, (ShortRect{10, 20, 32, 32}));
    EXPECT_EQ(visits[0].origin, (ShortPoint{0, 0}));
    EXPECT_EQ(visits[1].part, (ShortRect{10, 0, 32, 32}));
    EXPECT_EQ(visits[1].origin, (ShortPoint{32, 0}));
    // Column 2, row 1 starts at 64 across and 32 down, so the bottom right corner (50, 80) becomes
    // 50 - 32 = 18 and 80 - 64 = 16.
    EXPECT_EQ(visits[5].part, (ShortRect{0, 0, 18, 16}));
    EXPECT_EQ(visits[5].origin, (ShortPoint{64, 32}));
    for (const Visit& v : visits) EXPECT_FALSE(v.whole);
}

TEST_F(TileIteratorTest, ClippingAndWholeTiles) {
    TileIterator aligned(*image, {0, 0, 64, 96});
    for (const Visit& v : VisitAll(aligned)) EXPECT_TRUE(v.whole);
    TileIterator corner(*image, {0, 0, 1, 1});
    const std::vector<Visit> one = VisitAll(corner);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FALSE(one[0].whole);
    // Clipped to the image: the last column holds 4 pixels of it.
    TileIterator beyond(*image, {-10, -10, 5, 200});
    EXPECT_EQ(beyond.Count(), 4);
    const std::vector<Visit> row = VisitAll(beyond);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[3].part, (ShortRect{0, 0, 5, 4}));
    // Row 80 lies below the image's 70 rows, so clipping leaves nothing to visit.
    TileIterator outside(*image, {80, 0, 90, 10});
    EXPECT_EQ(outside.First(), nullptr);
    EXPECT_EQ(outside.Count(), 0);
}

TEST_F(TileIteratorTest, GridCellsOfTheWholeGridAndOfARectangle) {
    TileGridIterator all(*image);
    std::vector<std::pair<int, int>> cells;
    for (TImageTile* tile = all.First(); tile != nullptr; tile = all.Next()) {
        EXPECT_EQ(tile, image->FindTile(all.GetColumn(), all.GetRow()));
        cells.emplace_back(all.GetColumn(), all.GetRow());
    }
    ASSERT_EQ(cells.size(), 12u);
    // Cells come row by row: after the four columns of row 0, the fifth is column 0 of row 1.
    EXPECT_EQ(cells[4], std::make_pair(0, 1));
    EXPECT_FALSE(all.HasMore());
    TileGridIterator one(*image, {33, 40, 34, 41});
    ASSERT_NE(one.First(), nullptr);
    EXPECT_EQ(std::make_pair(int(one.GetColumn()), int(one.GetRow())), std::make_pair(1, 1));
    EXPECT_EQ(one.Next(), nullptr);
    TileGridIterator none(*image, {200, 200, 300, 300});
    EXPECT_EQ(none.First(), nullptr);
}

TEST_F(TileIteratorTest, AnEmptyExpandableGridHasNoCells) {
    auto* expandable = new TTiledImage;
    expandable->SetExpandable(true);
    expandable->SetupTileGrid(NewCache(4096), 100, 70, 32, 32, 0, 8, 1);
    TileGridIterator empty(*expandable);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_FALSE(empty.HasMore());
    // Asking for a tile creates its cell, and the grid then spans just that one.
    TImageTile* tile = expandable->GetTile(2, 1);
    TileGridIterator grown(*expandable);
    EXPECT_EQ(grown.First(), tile);
    EXPECT_EQ(grown.Next(), nullptr);
}

}  // namespace
