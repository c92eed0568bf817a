/*
 * Checks how a tiled image picks its pixel storage and tile size, builds or grows its grid, and
 * fills, draws, copies and hands over tiles. A test creates a cache, sets an image up on it and
 * then asks for tiles, whose buffers come from the cache when they are made resident. Refused
 * requests are run through RaisedCode, which yields the failure code, and the image is then
 * inspected to show that it kept its earlier state. Comparing GlobalBlockBytes before and after
 * shows that buffers are given back.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry/RectRegion.h"
#include "images/Image.h"
#include "tests/support/images/ImageTestSupport.h"

namespace {

using TiledImageTest = test_support::ImageTest;

constexpr int32_t k16K = 0x4000;

// One row of the table: depth, planes and tileBytes go in, the remaining fields are the expected
// results. redByte is the first entry of the channel order.
struct Storage {
    int16_t depth;
    int16_t planes;
    int32_t tileBytes;
    int16_t channels;
    int16_t bitsPerChannel;
    int16_t bitsPerPixel;
    int32_t tileWidth;
    int32_t tileHeight;
    int16_t redByte;
};

TEST_F(TiledImageTest, StorageAndTileSizesFollowDepthAndPlanes) {
    // Tiles are close to square, and their rows are padded to a multiple of 4 bytes. At 16 bits a
    // row of 92 pixels takes 184 bytes, and 16384 / 184 gives 89 rows. At 1 bit, 364 pixels need
    // 46 bytes, padded to 48, and 16384 / 48 gives 341 rows. Depth 24 is stored in 32 bits per
    // pixel but reports three channels.
    const Storage cases[] = {
        {32, 1, k16K, 4, 8, 32, 64, 64, 2},  {24, 1, k16K, 3, 8, 32, 64, 64, 2},
        {16, 1, k16K, 1, 16, 16, 92, 89, 0}, {8, 1, k16K, 1, 8, 8, 128, 128, 0},
        {4, 1, k16K, 1, 4, 4, 184, 178, 0},  {2, 1, k16K, 1, 2, 2, 256, 256, 0},
        {1, 1, k16K, 1, 1, 1, 364, 341, 0},  {8, 1, 4096, 1, 8, 8, 64, 64, 0},
        {1, 1, 4096, 1, 1, 1, 184, 170, 0},  {32, 6, k16K, 4, 8, 32, 52, 52, 2},
    };
    for (const Storage& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "depth " << c.depth << " planes " << c.planes << " bytes " << c.tileBytes);
        TileCache cache(nullptr, "", 1, 4, c.tileBytes);
        auto* image = new TTiledImage;
        image->AllocateTilesFromCache(&cache, 100, 100, 0, c.depth, c.planes);
        int16_t channels, bits, planes;
        image->GetFormat(&channels, &bits, &planes);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(bits, c.bitsPerChannel);
        EXPECT_EQ(planes, c.planes);
        EXPECT_EQ(image->GetBitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(image->GetTileWidth(), c.tileWidth);
        EXPECT_EQ(image->GetTileHeight(), c.tileHeight);
        EXPECT_EQ(image->GetTileRowBytes() % 4, 0);
        int16_t order[kChannelOrderSize];
        image->GetChannelOrder(order);
        EXPECT_EQ(order[0], c.redByte);
        // Entries past the colour channels map to themselves.
        EXPECT_EQ(order[5], 5);
        if (c.planes > 1) {
            // Every plane holds a tile's pixels, the last one inside the buffer.
            EXPECT_EQ(image->GetPlaneSize(), c.tileBytes / c.planes);
            // With six planes the buffer splits into 16384 / 6 = 2730 bytes each, and 52 x 52 =
            // 2704 pixels fit at one byte per pixel and plane.
            EXPECT_LE(c.tileWidth * c.tileHeight, image->GetPlaneSize());
        } else {
            EXPECT_EQ(image->GetPlaneSize(), 0);
        }
        EXPECT_EQ(image->GetCache(), &cache);
    }
}

// 100 pixels need two tiles of 64 in each direction. The last tile's rectangle runs on to 128,
// because tile rectangles are not clipped to the image. In a grid that is not expandable, a cell
// outside the bounds yields null instead of a failure.
TEST_F(TiledImageTest, GridCoversTheImageAndReachesPast) {
    TileCache cache(nullptr, "", 1, 4, k16K);
    auto* image = new TTiledImage;
    image->AllocateTilesFromCache(&cache, 100, 100, 0, 32, 1);
    EXPECT_EQ(image->GetTileColumns(), 2);
    EXPECT_EQ(image->GetTileRows(), 2);
    const TileGridBounds& grid = image->GetGridBounds();
    EXPECT_EQ(grid.lastColumn, 1);
    EXPECT_EQ(grid.lastRow, 1);
    ShortRect rect;
    image->GetTileRect(image->GetTile(1, 1), &rect);
    EXPECT_EQ(rect, (ShortRect{64, 64, 128, 128}));
    // A tile that does not belong to the grid gets a zero rectangle.
    TImageTile stranger(nullptr);
    image->GetTileRect(&stranger, &rect);
    EXPECT_TRUE(rect.IsZero());
    EXPECT_EQ(image->GetTile(2, 0), nullptr);
    EXPECT_EQ(image->GetTile(0, -1), nullptr);
}

// Refused set-ups raise -1 before anything is allocated and leave the image as it was.
TEST_F(TiledImageTest, RefusedSetUpsKeepThePreviousGrid) {
    TileCache cache(nullptr, "", 1, 4, k16K);
    TileCache tiny(nullptr, "", 0, 4, 8);
    auto* image = new TTiledImage;
    image->AllocateTilesFromCache(&cache, 100, 100, 0, 32, 1);
    TImageTile* kept = image->GetTile(0, 0);
    // Each case breaks one precondition of a set-up. For "tile too big", 65 x 64 pixels of 4 bytes
    // come to 16640 bytes, more than the cache's 16384-byte buffers.
    struct Refused {
        const char* what;
        std::function<void()> setUp;
    } cases[] = {
        {"depth 12", [&] { image->AllocateTilesFromCache(&cache, 10, 10, 0, 12, 1); }},
        {"no planes", [&] { image->AllocateTilesFromCache(&cache, 10, 10, 0, 32, 0); }},
        {"no width", [&] { image->AllocateTilesFromCache(&cache, 0, 10, 0, 32, 1); }},
        {"too wide", [&] { image->AllocateTilesFromCache(&cache, 40000, 10, 0, 32, 1); }},
        {"no row fits", [&] { image->AllocateTilesFromCache(&tiny, 10, 10, 0, 32, 1); }},
        {"tile too big", [&] { image->SetupTileGrid(&cache, 10, 10, 65, 64, 0, 32, 1); }},
        {"no cache", [&] { image->SetupTileGrid(nullptr, 10, 10, 8, 8, 0, 32, 1); }},
        // 30000 x 30000 pixels of 32 bits in one private tile: more than 32 bits of bytes.
        {"huge private", [&] { image->AllocateTilesFromCache(nullptr, 30000, 30000, 0, 32, 1); }},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RaisedCode(c.setUp), kFailGeneral);
        // The same tile record must still be there: an equal grid built anew would not be enough,
        // since callers may hold pointers to the old tiles.
        EXPECT_EQ(image->GetTile(0, 0), kept);
        EXPECT_EQ(image->GetWidth(), 100);
        EXPECT_EQ(image->GetCache(), &cache);
    }
}

// With a null cache the image makes one of its own, whose buffer size is exactly the padded row
// times the height. It has no scratch file, and it must be released with the image or the byte
// count at the end would differ.
TEST_F(TiledImageTest, APrivateCacheHoldsTheWholeImageInOneTile) {
    const uint64_t before = GlobalBlockBytes();
    {
        TTiledImage image;
        image.AllocateTilesFromCache(nullptr, 30, 20, 0x01020304, 24, 1);
        ASSERT_TRUE(image.OwnsCache());
        EXPECT_EQ(image.GetTileColumns(), 1);
        EXPECT_EQ(image.GetTileWidth(), 30);
        EXPECT_EQ(image.GetCache()->GetTileBytes(), 30 * 4 * 20);
        EXPECT_FALSE(image.GetCache()->HasScratchFile());
        EXPECT_EQ(FirstWord(*image.GetTile(0, 0)), 0x01020304u);
        // A new set-up replaces the private cache.
        image.AllocateTilesFromCache(nullptr, 7, 3, 0, 1, 1);
        // Seven pixels of 1 bit fit in one byte, padded to 4, for each of 3 rows.
        EXPECT_EQ(image.GetCache()->GetTileBytes(), 4 * 3);
    }
    EXPECT_EQ(GlobalBlockBytes(), before);
}

// An expandable grid starts without cells, whatever the image size, and its bounds stretch to take
// in each cell asked for. From (5, 3), asking for (2, 7) gives columns 2 to 5 and rows 3 to 7.
// Growth has to keep existing tile records at their addresses, with their pixels, because callers
// hold pointers to them.
TEST_F(TiledImageTest, AnExpandableGridGrowsAroundItsRecords) {
    TileCache cache(nullptr, scratchFolder_, 1, 4, k16K);
    auto* image = new TTiledImage;
    image->SetExpandable(true);
    image->AllocateTilesFromCache(&cache, 1000, 1000, 7, 8, 1);
    EXPECT_EQ(image->GetGridBounds().firstColumn, kEmptyGridBound);
    EXPECT_FALSE(image->HasTiles());
    TImageTile* first = image->GetTile(5, 3);
    const TileGridBounds& one = image->GetGridBounds();
    EXPECT_EQ((std::array{one.firstColumn, one.lastColumn, one.firstRow, one.lastRow}),
              (std::array<int16_t, 4>{5, 5, 3, 3}));
    test_support::ImageTest::WritePattern(*first, 1);
    image->GetTile(2, 7);
    const TileGridBounds& grown = image->GetGridBounds();
    EXPECT_EQ((std::array{grown.firstColumn, grown.lastColumn, grown.firstRow, grown.lastRow}),
              (std::array<int16_t, 4>{2, 5, 3, 7}));
    EXPECT_EQ(image->GetTile(5, 3), first);
    EXPECT_EQ(image->FindTile(5, 3), first);
    EXPECT_TRUE(HoldsPattern(*first, 1));
    // A cell between the two requested ones, inside the grown bounds, starts with the fill value.
    EXPECT_EQ(FirstWord(*image->GetTile(3, 5)), 7u);
    // Column 0x7FFF is beyond the grid's reach and is refused as a general failure, while 0x7FFE
    // is still accepted as an index.
    EXPECT_EQ(RaisedCode([&] { image->GetTile(0x7FFF, 0); }), kFailGeneral);
}

// Corners at both ends of the grid's reach ask for about 65533 x 65533 cells, more than a
// tile table can hold: the image stays as it was.
TEST_F(TiledImageTest, AGridTooLargeToHoldFailsAsOutOfMemory) {
    TileCache cache(nullptr, scratchFolder_, 1, 4, k16K);
    auto* image = new TTiledImage;
    image->SetExpandable(true);
    image->AllocateTilesFromCache(&cache, 1000, 1000, 7, 8, 1);
    TImageTile* corner = image->GetTile(-0x7FFE, -0x7FFE);
    // Both corners are valid on their own; it is the table spanning them that cannot be held,
    // hence a different code from an index out of reach.
    EXPECT_EQ(RaisedCode([&] { image->GetTile(0x7FFE, 0x7FFE); }), kFailOutOfMemory);
    const TileGridBounds& kept = image->GetGridBounds();
    EXPECT_EQ((std::array{kept.firstColumn, kept.lastColumn, kept.firstRow, kept.lastRow}),
              (std::array<int16_t, 4>{-0x7FFE, -0x7FFE, -0x7FFE, -0x7FFE}));
    EXPECT_EQ(image->FindTile(-0x7FFE, -0x7FFE), corner);
}

// The background colour's pixel value, repeated over the word, fills new tiles.
TEST_F(TiledImageTest, FillValuesRepeatTheBackgroundPixel) {
    // Direct depths keep the top bits of each component: at 32 bits 0x1234, 0x5678 and 0x9ABC give
    // the bytes 12, 56 and 9A. Indexed depths use the position in the default colour table: at 4
    // bits red is entry 3, so the word is eight 3s, and at 2 bits entry 2 repeats as 0xAA.
    struct Fill {
        int16_t depth;
        RGB16 color;
        uint32_t fill;
    } cases[] = {
        {32, {0x1234, 0x5678, 0x9ABC}, 0x0012569A},
        {24, {0xFFFF, 0, 0}, 0x00FF0000},
        {16, {0xFFFF, 0xFFFF, 0xFFFF}, 0x7FFF7FFF},
        {16, {0xFFFF, 0, 0}, 0x7C007C00},
        {8, {0, 0, 0}, 0xFFFFFFFF},  // the last default colour is black
        {8, {0xFFFF, 0xFFFF, 0xFFFF}, 0},
        {4, {0xFFFF, 0, 0}, 0x33333333},
        {2, {0x5555, 0x5555, 0x5555}, 0xAAAAAAAA},
        {1, {0, 0, 0}, 0xFFFFFFFF},
    };
    TileCache cache(nullptr, "", 1, 4, k16K);
    for (const Fill& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        auto* image = new TImage;
        image->Setup(&cache, 50, 40, c.color, c.depth, 1);
        EXPECT_EQ(image->GetFillValue(), c.fill);
        EXPECT_EQ(FirstWord(*image->GetTile(0, 0)), c.fill);
        // Setup takes width before height, while a rectangle lists top, left, bottom, right.
        EXPECT_EQ(image->GetBounds(), (ShortRect{0, 0, 40, 50}));
        EXPECT_EQ(image->GetColorTable() != nullptr, c.depth <= 8);
        delete image;
    }
}

TEST_F(TiledImageTest, ColourTablesAndChannelNames) {
    TileCache cache(nullptr, "", 1, 4, k16K);
    auto* image = new TImage;
    image->Setup(&cache, 10, 10, {}, 2, 1);
    ASSERT_EQ(image->GetColorCount(), 4);
    RGB16 color;
    // A table entry keeps only the high byte of each component, so 0x1280 reads back as 0x1200.
    // Lookups by colour must use the reduced value to match exactly.
    image->SetColorEntry(1, {0x1280, 0x3480, 0x5680});
    image->GetColorEntry(1, &color);
    EXPECT_EQ(color, (RGB16{0x1200, 0x3400, 0x5600}));
    EXPECT_EQ(image->PixelToRGB(1), color);
    EXPECT_EQ(image->RGBToPixel({0x1200, 0x3400, 0x5600}), 1u);
    // Four colours have indices 0 to 3; index 4 raises the same code as a missing table.
    EXPECT_EQ(RaisedCode([&] { image->GetColorEntry(4, &color); }), kFailNullObject);

    // Setting the same image up again at a direct depth drops the colour table, so both accessors
    // must now raise.
    image->Setup(&cache, 10, 10, {}, 32, 1);
    EXPECT_EQ(image->GetColorTable(), nullptr);
    EXPECT_EQ(RaisedCode([&] { image->GetColorEntry(0, &color); }), kFailNullObject);
    EXPECT_EQ(RaisedCode([&] { image->SetColorEntry(0, color); }), kFailNullObject);

    image->SetChannelName(3, "Depth of field and a name longer than thirty-one bytes");
    // Names are numbered from 1 and cut to 31 bytes. Naming channel 3 extends the list, leaving
    // channel 1 with an empty name, while 0 and 4 have none.
    EXPECT_EQ(*image->GetChannelName(1), "");
    EXPECT_EQ(*image->GetChannelName(3), "Depth of field and a name longe");
    EXPECT_EQ(image->GetChannelName(0), nullptr);
    EXPECT_EQ(image->GetChannelName(4), nullptr);
    EXPECT_EQ(RaisedCode([&] { image->SetChannelName(0x7FFFFFFF, "far"); }), kFailGeneral);
    int32_t h, v;
    image->GetDeviceResolution(&h, &v);
    EXPECT_EQ(h, 0x480000);
    image->GetResolution(&h, &v);
    EXPECT_EQ(h, 0);
}

// A provider that draws the tiles' rectangles, optionally failing.
class RecordingProvider : public TImageContentProvider {
public:
    explicit RecordingProvider(TImage& image) : image_(image) {}
    void BeforeDraw(const ShortRect&, RGDPort*) override {}
    void DrawContent(const ShortRect& rect, RGDPort*) override {
        drawn.push_back(rect);
        boundsSeen.push_back(image_.GetBounds());
        // The call is recorded before the failure is raised, so drawn also counts attempts that
        // failed.
        if (fail) RaiseFailure(-192, 7);
    }

    std::vector<ShortRect> drawn;
    std::vector<ShortRect> boundsSeen;
    bool fail = false;

private:
    TImage& image_;
};

// Drawing happens when a tile first becomes resident, not when GetTile returns it. During the call
// the image's bounds are narrowed to the tile's rectangle, so boundsSeen equals drawn, and
// afterwards they are restored.
TEST_F(TiledImageTest, TheContentProviderDrawsEachNewTile) {
    TileCache cache(nullptr, "", 1, 4, k16K);
    auto* image = new TImage;
    image->Setup(&cache, 100, 100, {}, 32, 1);
    RecordingProvider provider(*image);
    image->SetContentProvider(&provider);
    TImageTile* tile = image->GetTile(1, 0);
    tile->MakeResident();
    ASSERT_EQ(provider.drawn.size(), 1u);
    EXPECT_EQ(provider.drawn[0], (ShortRect{0, 64, 64, 128}));
    EXPECT_EQ(provider.boundsSeen[0], provider.drawn[0]);
    EXPECT_EQ(image->GetBounds(), (ShortRect{0, 0, 100, 100}));
    // The tile is already resident, so the provider is not called again.
    tile->MakeResident();
    EXPECT_EQ(provider.drawn.size(), 1u);

    provider.fail = true;
    TImageTile* other = image->GetTile(0, 1);
    // A failing provider must leave no trace: its code reaches the caller, the bounds are
    // restored, and the tile gives up its buffer so that half-drawn pixels cannot pass for
    // content.
    EXPECT_EQ(RaisedCode([&] { other->MakeResident(); }), -192);
    EXPECT_EQ(image->GetBounds(), (ShortRect{0, 0, 100, 100}));
    EXPECT_FALSE(other->IsResident());
    EXPECT_EQ(other->GetData(), nullptr);
    // The image still points to the provider, a local that is destroyed before the cache, so it is
    // detached first.
    image->SetContentProvider(nullptr);
}

// A single block replaces the grid by one tile covering the given rectangle, here 100 wide and 50
// high, or 100 * 4 * 50 = 20000 bytes. The image keeps its width of 300. The block is allocated on
// top of the cache's buffers and is freed with the image.
TEST_F(TiledImageTest, ASingleBlockImageHoldsItsOwnResidentTile) {
    TileCache cache(nullptr, "", 1, 4, k16K);
    auto* image = new TImage;
    image->Setup(&cache, 300, 300, {0xFFFF, 0, 0}, 32, 1);
    const uint64_t before = GlobalBlockBytes();
    image->MakeSingleBlock({10, 20, 60, 120});
    EXPECT_TRUE(image->IsSingleBlock());
    EXPECT_EQ(image->GetWidth(), 300);
    EXPECT_EQ(image->GetTileWidth(), 100);
    EXPECT_EQ(image->GetTileBytes(), 100 * 4 * 50);
    TImageTile* tile = image->GetTile(0, 0);
    EXPECT_TRUE(tile->IsResident());
    EXPECT_EQ(*static_cast<uint32_t*>(tile->GetData()), 0x00FF0000u);
    ShortRect rect;
    image->GetTileRect(tile, &rect);
    EXPECT_EQ(rect, (ShortRect{10, 20, 60, 120}));
    EXPECT_EQ(GlobalBlockBytes(), before + 20000);
    // Discarding leaves the block alone: the tile is still resident afterwards.
    image->DiscardTiles();
    EXPECT_TRUE(tile->IsResident());
    delete image;
    EXPECT_EQ(GlobalBlockBytes(), before);
}

// A tile is copied with both tiles resident: the cache needs two buffers.
TEST_F(TiledImageTest, TilesAreCopiedTakenAndDuplicated) {
    // 200 x 150 pixels in tiles of 128 x 128 make a grid of 2 x 2.
    TileCache cache(nullptr, scratchFolder_, 2, 64, k16K);
    auto* source = new TImage;
    source->Setup(&cache, 200, 150, {}, 8, 1);
    source->SetColorEntry(9, {0x0900, 0x0900, 0x0900});
    for (int32_t row = 0; row < source->GetTileRows(); ++row)
        for (int32_t column = 0; column < source->GetTileColumns(); ++column)
            WritePattern(*source->GetTile(column, row), 3);

    TImage* copy = nullptr;
    // The duplicate brings pixels and colour table along, and its tiles count as changed, so that
    // they are written to scratch before losing their buffers.
    ASSERT_EQ(RaisedCode([&] { copy = source->Duplicate(nullptr); }), 0);
    EXPECT_TRUE(HoldsPattern(*copy->GetTile(1, 1), 3));
    EXPECT_TRUE(copy->GetTile(1, 1)->IsChanged());
    RGB16 color;
    copy->GetColorEntry(9, &color);
    EXPECT_EQ(color.red, 0x0900);

    auto* other = new TImage;
    other->Setup(&cache, 200, 150, {}, 32, 1);
    // Copying and taking both need matching storage; 8-bit tiles cannot go into a 32-bit image.
    EXPECT_EQ(RaisedCode([&] { other->CopyTilesFrom(*source); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] { other->TakeTilesFrom(*source); }), kFailGeneral);

    // The taker's own tiles are discarded first, their scratch slots freed.
    WritePattern(*copy->GetTile(0, 0), 4);
    // Two source tiles now occupy the two buffers, which pushes the copy's tile out. The check
    // below confirms that its pattern 4 exists only in scratch when the tiles are taken.
    source->GetTile(0, 1)->MakeResident();
    source->GetTile(1, 1)->MakeResident();
    ASSERT_EQ(copy->GetTile(0, 0)->flags & (kTileInScratch | kTileResident), kTileInScratch);
    // Taking moves the tile records themselves: the pointer stays valid, its owner changes, and
    // the source ends up without tiles.
    TImageTile* moved = source->GetTile(1, 0);
    copy->TakeTilesFrom(*source);
    EXPECT_FALSE(source->HasTiles());
    EXPECT_EQ(copy->GetTile(1, 0), moved);
    EXPECT_EQ(moved->GetOwner(), copy);
    // Pattern 3 is the source's content; reading 4 would mean the taker's old scratch data had
    // survived.
    EXPECT_TRUE(HoldsPattern(*copy->GetTile(0, 0), 3));
}

}  // namespace
