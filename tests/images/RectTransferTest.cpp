/*
 * Checks transfers of whole rectangles, between an image and a plain buffer and from one image to
 * another, along with erasing and the search for content bounds. Tests write through WriteRect or
 * the pixel cursor and read back through ReadRect or the cursor, so that one path checks another.
 * Rectangles are given as top, left, bottom, right, the last two exclusive, whereas cursor
 * positions are x, then y. A tile without data reads as the background through the cursor, but
 * ReadRect leaves the caller's buffer as it was there.
 */
#include <cstring>
#include <utility>

#include "foundation/memory/Memory.h"
#include "images/ImageCopies.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/PixelTestSupport.h"

namespace {

using RectTransferTest = ImageTest;

// A rectangle of 16 x 11 pixels around the corner of the first tile.
ShortRect AcrossTileCorner(const TTiledImage& image, int16_t left = 7) {
    const int16_t tw = int16_t(image.GetTileWidth()), th = int16_t(image.GetTileHeight());
    // Covers rows th - 5 to th + 5 and, with left at 7, columns tw - 7 to tw + 8, so the rectangle
    // takes a part of four tiles.
    return {int16_t(th - 5), int16_t(tw - left), int16_t(th + 6), int16_t(tw - left + 16)};
}

void FillPattern(TestBuffer& buffer) {
    for (size_t i = 0; i < buffer.bytes.size(); ++i) buffer.bytes[i] = uint8_t(i * 7 + 3);
}

// One-bit rows move as whole bytes, so that case starts 8 pixels before the tile edge where the
// others start 7.
struct FormatCase {
    int16_t depth;
    int16_t bits, channels;
    int16_t left;  // of the rectangle, from the tile edge
};

TEST_F(RectTransferTest, WrittenRectanglesReadBackAcrossTileEdges) {
    const FormatCase cases[] = {
        {8, 8, 1, 7}, {16, 16, 1, 7}, {32, 32, 1, 7}, {32, 8, 4, 7}, {24, 8, 3, 7}, {1, 1, 1, 8},
    };
    for (const FormatCase& c : cases) {
        TImage* image = NewImage(400, 300, c.depth);
        const ShortRect rect = AcrossTileCorner(*image, c.left);
        TestBuffer written(c.bits, c.channels, 16, 11);
        FillPattern(written);
        image->WriteRect(rect, written.desc, {0, 0, c.channels}, false);
        TestBuffer read(c.bits, c.channels, 16, 11);
        image->ReadRect(rect, read.desc, {0, 0, c.channels}, false);
        EXPECT_EQ(read.bytes, written.bytes) << c.depth << " " << c.bits;
        // The pixels around the rectangle keep the background.
        uint8_t pixel[4] = {};
        // The pixel just left of the first row, then the one just right of the last: right is
        // exclusive, so it is already outside.
        image->MoveCursorForRead(rect.left - 1, rect.top);
        image->ReadPixel(pixel);
        EXPECT_TRUE(image->IsBackgroundPixel(pixel)) << c.depth;
        image->MoveCursorForRead(rect.right, rect.bottom - 1);
        image->ReadPixel(pixel);
        EXPECT_TRUE(image->IsBackgroundPixel(pixel)) << c.depth;
    }
}

TEST_F(RectTransferTest, InterleavedChannelsMapToTheirBytesOfThePixel) {
    TImage* image = NewImage(100, 100, 32);
    TestBuffer rgba(8, 4, 1, 1);
    rgba.bytes = {0x11, 0x22, 0x33, 0x44};
    image->WriteRect({40, 40, 41, 41}, rgba.desc, {0, 0, 4}, false);
    image->MoveCursorForRead(40, 40);
    // Channels 0, 1 and 2 become bits 16-23, 8-15 and 0-7, and channel 3 the top byte, so 11 22 33
    // 44 reads as 0x44112233.
    EXPECT_EQ(image->ReadPixel32(), 0x44112233u);
    // The green channel alone, into a one-channel buffer.
    TestBuffer green(8, 1, 1, 1);
    image->ReadRect({40, 40, 41, 41}, green.desc, {1, 0, 1}, false);
    EXPECT_EQ(green.bytes[0], 0x22);
}

TEST_F(RectTransferTest, IndexesExpandThroughTheColourTable) {
    TImage* image = NewImage(200, 100, 8);
    const uint32_t table[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    image->SetColorTable(table, 4);
    // Indexes only left of the tile edge; the tile right of it holds no data.
    const int16_t edge = int16_t(image->GetTileWidth());
    TestBuffer indexes(8, 1, 4, 2);
    indexes.bytes = {1, 2, 3, 7, 3, 2, 1, 0};
    image->WriteRect({10, int16_t(edge - 4), 12, edge}, indexes.desc, {0, 0, 1}, false);
    TestBuffer words(32, 1, 6, 2);
    image->ReadRect({10, int16_t(edge - 4), 12, int16_t(edge + 2)}, words.desc, {0, 0, 1}, false);
    EXPECT_EQ(words.Word(0, 0), 0xFF0000u);
    EXPECT_EQ(words.Word(2, 0), 0x0000FFu);
    EXPECT_EQ(words.Word(3, 0), 0u);  // past the table
    EXPECT_EQ(words.Word(1, 1), 0x00FF00u);
    // Columns 4 and 5 lie in the tile without data; the filler shows that ReadRect skips it and
    // supplies no background.
    EXPECT_EQ(words.Word(4, 0), 0xEEEEEEEEu);
    EXPECT_EQ(words.Word(5, 1), 0xEEEEEEEEu);
}

TEST_F(RectTransferTest, PlanesHoldTheirOwnChannels) {
    // Six planes of 16 x 16 pixels in 4 KB buffers: channels 4 and 5 are 8-bit planes.
    auto* image = new TImage;
    image->SetupFrom(NewCache(4096), 40, 40, 16, 16, kWhiteRGB16, 32, 6);
    // Pixels 10 to 21 both ways cross the tile edge at 16, so the plane has to be found in four
    // tiles.
    const ShortRect rect = {10, 10, 22, 22};
    TestBuffer plane(8, 1, 12, 12);
    FillPattern(plane);
    // A range is source channel, destination channel, count: writing names the image's channel
    // second, and reading names it first.
    image->WriteRect(rect, plane.desc, {0, 5, 1}, false);
    TestBuffer back(8, 1, 12, 12);
    image->ReadRect(rect, back.desc, {5, 0, 1}, false);
    EXPECT_EQ(back.bytes, plane.bytes);
    // The pixels and the other plane are as before.
    image->MoveCursorForRead(15, 15);
    EXPECT_EQ(image->ReadPixel32(), image->GetFillValue());
    TestBuffer other(8, 1, 12, 12);
    image->ReadRect(rect, other.desc, {4, 0, 1}, false);
    EXPECT_NE(other.bytes, plane.bytes);
    // A channel that no plane of the tile holds moves nothing, either way.
    TestBuffer untouched(8, 1, 12, 12);
    image->ReadRect(rect, untouched.desc, {9, 0, 1}, false);
    image->WriteRect(rect, plane.desc, {0, 9, 1}, false);
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(untouched.bytes.size(), 0xEE));
}

// Records what it is asked to draw.
class RecordingProvider : public TImageContentProvider {
public:
    void BeforeDraw(const ShortRect&, RGDPort*) override {}
    void DrawContent(const ShortRect& rect, RGDPort*) override { drawn.push_back(rect); }
    std::vector<ShortRect> drawn;
};

TEST_F(RectTransferTest, ErasingDiscardsWholeTilesAndClearsParts) {
    TImage* image = NewImage(100, 100, 8);
    const int16_t tw = int16_t(image->GetTileWidth());
    TestBuffer all(8, 1, 100, 100, 1, 0x42);
    image->WriteRect({0, 0, 100, 100}, all.desc, {0, 0, 1}, false);
    RecordingProvider provider;
    image->SetContentProvider(&provider);
    // The first tile wholly, a strip of the second.
    image->EraseRect({0, 0, int16_t(tw), int16_t(tw + 3)});
    EXPECT_FALSE(image->FindTile(0, 0)->HoldsData());
    // The provider is asked to redraw the cleared strip alone, not the discarded tile. It draws
    // nothing, so the cursor reads below see what the erase itself left.
    ASSERT_EQ(provider.drawn.size(), 1u);
    EXPECT_EQ(provider.drawn[0], (ShortRect{0, tw, tw, int16_t(tw + 3)}));
    const uint8_t background = uint8_t(image->GetFillValue());
    image->MoveCursorForRead(tw + 2, 5);
    EXPECT_EQ(image->ReadPixel8(), background);
    image->MoveCursorForRead(tw + 3, 5);
    EXPECT_EQ(image->ReadPixel8(), 0x42);
    // The image was given a pointer to a local object, so it is detached before that object goes
    // out of scope.
    image->SetContentProvider(nullptr);
    image->EraseRect({0, 0, 100, 100});
    TileGridIterator cells(*image);
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        EXPECT_FALSE(tile->HoldsData());
    }
    image->MoveCursorForRead(99, 99);
    EXPECT_EQ(image->ReadPixel8(), background);
}

TEST_F(RectTransferTest, ContentBoundsShrinkToWhatDiffersFromTheBackground) {
    TImage* image = NewImage(200, 150, 8);
    ShortRect bounds;
    image->FindContentBounds({0, 0, 150, 200}, &bounds);
    EXPECT_EQ(bounds, ShortRect{});
    // The complement differs from the background whatever the fill value is.
    const uint8_t ink = uint8_t(~image->GetFillValue());
    image->MoveCursor(10, 20);
    image->WritePixel8(ink);
    // The pixel at x = 10, y = 20 gives top 20, left 10 and the exclusive edges 21 and 11. With a
    // second pixel at (170, 130) the bounds span both; the last search stops at 100 and finds the
    // first alone.
    image->FindContentBounds({0, 0, 150, 200}, &bounds);
    EXPECT_EQ(bounds, (ShortRect{20, 10, 21, 11}));
    image->MoveCursor(170, 130);
    image->WritePixel8(ink);
    image->FindContentBounds({0, 0, 150, 200}, &bounds);
    EXPECT_EQ(bounds, (ShortRect{20, 10, 131, 171}));
    image->FindContentBounds({0, 0, 100, 100}, &bounds);
    EXPECT_EQ(bounds, (ShortRect{20, 10, 21, 11}));
}

TEST_F(RectTransferTest, BufferCopiesNeedEqualTiling) {
    TImage* source = NewImage(100, 100, 32);
    TImage* other = NewImage(100, 100, 8);
    // This path does not convert between depths: a 32-bit source and an 8-bit destination raise
    // -1.
    EXPECT_EQ(RaisedCode([&] { CopyBufferRect(*source, *other, {0, 0, 10, 10}); }), -1);
    TestBuffer pattern(32, 1, 100, 100);
    FillPattern(pattern);
    source->WriteRect({0, 0, 100, 100}, pattern.desc, {0, 0, 1}, false);
    TImage* copy = NewImage(100, 100, 32);
    CopyBufferRect(*source, *copy, {20, 30, 90, 95});
    TestBuffer a(32, 1, 65, 70), b(32, 1, 65, 70);
    source->ReadRect({20, 30, 90, 95}, a.desc, {0, 0, 1}, false);
    copy->ReadRect({20, 30, 90, 95}, b.desc, {0, 0, 1}, false);
    EXPECT_EQ(a.bytes, b.bytes);
    // One pixel left of the rectangle: a copy between like buffers must still respect its edges.
    copy->MoveCursorForRead(29, 20);
    EXPECT_EQ(copy->ReadPixel32(), copy->GetFillValue());
}

TEST_F(RectTransferTest, ScaledCopiesAverageAndOnlyReadTheSource) {
    TImage* source = NewImage(100, 100, 32);
    for (int32_t y = 0; y < 100; ++y) {
        source->MoveCursor(0, y);
        for (int32_t x = 0; x < 100; ++x) {
            source->WritePixel32(uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x + y));
            source->StepCursorRight(true);
        }
    }
    TileGridIterator cells(*source);
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        // Filling the source set these flags; once they are cleared, one found set after the copy
        // must come from the copy.
        tile->flags &= uint16_t(~(kTileChanged | kTileChangedSinceDrawn));
    }
    TImage* half = NewImage(50, 50, 32);
    CopyImageScaled(*source, *half, {0, 0, 100, 100}, {0, 0, 50, 50});
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 30}, std::pair{49, 49}}) {
        // The halves in x and y are cut off, while x + y averages exactly: s, s + 1, s + 1 and s +
        // 2 give s + 1. At (7, 30) the bytes are 14, 60 and 75, so 0x0E3C4B.
        half->MoveCursorForRead(x, y);
        // The 2 x 2 block at (2x, 2y): x and y average to 2x + 0.5 and 2y + 0.5.
        const uint32_t expected =
            uint32_t(2 * x) << 16 | uint32_t(2 * y) << 8 | uint32_t(2 * x + 2 * y + 1);
        EXPECT_EQ(half->ReadPixel32(), expected) << x << "," << y;
    }
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        EXPECT_EQ(tile->flags & (kTileChanged | kTileChangedSinceDrawn), 0);
    }
    // An empty destination draws nothing.
    TImage* untouched = NewImage(50, 50, 32);
    // Right equals left here, and bottom equals top in the next call.
    CopyImageScaled(*source, *untouched, {0, 0, 100, 100}, {0, 0, 50, 0});
    CopyImageScaled(*source, *untouched, {0, 0, 100, 100}, {0, 0, 0, 50});
    TileGridIterator none(*untouched);
    for (TImageTile* tile = none.First(); tile != nullptr; tile = none.Next()) {
        EXPECT_FALSE(tile->HoldsData());
    }
}

TEST_F(RectTransferTest, EqualRectanglesCopyTileByTileWithConversion) {
    TImage* indexed = NewImage(80, 80, 8);
    const uint32_t table[3] = {0x102030, 0xA0B0C0, 0xFFFFFF};
    indexed->SetColorTable(table, 3);
    TestBuffer indexes(8, 1, 80, 80, 1, 1);
    indexed->WriteRect({0, 0, 80, 80}, indexes.desc, {0, 0, 1}, false);
    TImage* deep = NewImage(80, 80, 32);
    // Equal sizes need no averaging: index 1 is looked up in the source's table and arrives as
    // 0xA0B0C0. Pixel (69, 69) is the last inside the rectangle, and (4, 4) is just outside.
    CopyImageScaled(*indexed, *deep, {5, 5, 70, 70}, {5, 5, 70, 70});
    deep->MoveCursorForRead(69, 69);
    EXPECT_EQ(deep->ReadPixel32(), 0xA0B0C0u);
    deep->MoveCursorForRead(4, 4);
    EXPECT_EQ(deep->ReadPixel32(), deep->GetFillValue());
}

TEST_F(RectTransferTest, BytePairsWriteWholeSixteenBitPixels) {
    TImage* image = NewImage(400, 300, 16);
    const ShortRect rect = AcrossTileCorner(*image);
    TestBuffer pairs(8, 2, 16, 11);
    FillPattern(pairs);
    // One channel is named, yet both bytes of a pair move, since two 8-bit samples make one 16-bit
    // pixel.
    image->WriteRect(rect, pairs.desc, {0, 0, 1}, false);
    // Two opposite corners, then x = 6 and x = 7, the last column of one tile and the first of the
    // next.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 10}, {6, 5}, {7, 5}}) {
        image->MoveCursorForRead(rect.left + x, rect.top + y);
        const size_t at = size_t(y * pairs.desc.rowBytes + 2 * x);
        EXPECT_EQ(image->ReadPixel16(), pairs.bytes[at] | pairs.bytes[at + 1] << 8)
            << x << "," << y;
    }
}

TEST_F(RectTransferTest, EqualRectanglesGiveZerosWhereNoConversionFills) {
    TImage* indexed = NewImage(80, 80, 8);
    TestBuffer indexes(8, 1, 80, 80, 1, 1);
    indexed->WriteRect({0, 0, 80, 80}, indexes.desc, {0, 0, 1}, false);
    TImage* deep = NewImage(80, 80, 16);
    // Memory of the transfer buffer's size, freed with a pattern in it.
    const size_t tileBytes = size_t(deep->GetTileBytes());
    void* earlier = AllocateMemory(tileBytes);
    std::memset(earlier, 0xAB, tileBytes);
    FreeMemory(earlier);
    CopyImageScaled(*indexed, *deep, {0, 0, 80, 80}, {0, 0, 80, 80});
    for (const auto& [x, y] : {std::pair{0, 0}, {79, 79}, {40, 3}}) {
        // No conversion leads from 8-bit indexes to 16-bit pixels, so the copy delivers zeros,
        // neither the index 1 nor leftover bytes.
        deep->MoveCursorForRead(x, y);
        EXPECT_EQ(deep->ReadPixel16(), 0) << x << "," << y;
    }
}

}  // namespace
