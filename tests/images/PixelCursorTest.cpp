/*
 * Checks reading and writing single pixels through an image's cursor. A test places the cursor
 * with MoveCursor before writing or MoveCursorForRead before reading, and the pixel calls then
 * work at that spot until it moves. Tile edges, pixels smaller than a byte, positions outside the
 * image and tiles that have lost their data are covered; in the last two cases a read gives the
 * background.
 */
#include "tests/support/images/PixelTestSupport.h"

namespace {

// Pixels narrower than a byte sit in its top bits, so the 4-bit value 10 is 0xA0; 24-bit pixels
// take four bytes, like 32-bit ones.
struct DepthCase {
    int16_t depth;
    std::vector<uint8_t> pixel;  // as the cursor writes it
};

const DepthCase kDepths[] = {
    {1, {0x80}},
    {2, {0x80}},
    {4, {0xA0}},
    {8, {0x5A}},
    {16, {0x34, 0x12}},
    {24, {1, 2, 3, 4}},
    {32, {0x11, 0x22, 0x33, 0x44}},
};

// Moves the image's cursor as a side effect. The pixel is read into four bytes, enough for the
// widest depth, then cut to the size being compared.
std::vector<uint8_t> ReadAt(TTiledImage& image, int32_t x, int32_t y, size_t bytes) {
    image.MoveCursorForRead(x, y);
    std::vector<uint8_t> pixel(4, 0);
    image.ReadPixel(pixel.data());
    pixel.resize(bytes);
    return pixel;
}

using PixelCursorTest = ImageTest;

TEST_F(PixelCursorTest, EveryDepthReadsBackWhatWasWrittenAroundTileEdges) {
    for (const DepthCase& c : kDepths) {
        TImage* image = NewImage(300, 200, c.depth);
        const int32_t tw = image->GetTileWidth(), th = image->GetTileHeight();
        std::vector<uint8_t> background(4, 0);
        image->ReadBackground(background.data());
        background.resize(c.pixel.size());
        const int32_t points[][2] = {{0, 0}, {tw - 1, th - 1}, {tw, th}, {299, 199}};
        for (const auto& p : points) {
            ASSERT_TRUE(image->MoveCursor(p[0], p[1])) << c.depth;
            image->WritePixel(c.pixel.data());
        }
        // Reading begins after the last write, so a write that spilled onto an earlier point would
        // show.
        for (const auto& p : points) {
            EXPECT_EQ(ReadAt(*image, p[0], p[1], c.pixel.size()), c.pixel) << c.depth;
        }
        // The neighbours inside the same bytes keep the background.
        EXPECT_EQ(ReadAt(*image, 1, 0, c.pixel.size()), background) << c.depth;
        EXPECT_EQ(ReadAt(*image, tw + 1, th, c.pixel.size()), background) << c.depth;
        EXPECT_EQ(ReadAt(*image, 298, 199, c.pixel.size()), background) << c.depth;
    }
}

TEST_F(PixelCursorTest, SubBytePixelsReplaceTheirOwnBits) {
    TImage* image = NewImage(40, 4, 2);
    image->MoveCursor(5, 1);
    const uint8_t* row =
        static_cast<uint8_t*>(image->GetCursor().tile->GetData()) + image->GetTileRowBytes();
    const uint8_t before = row[1];
    const uint8_t pixel = 0x80;
    image->WritePixel(&pixel);
    // Four 2-bit pixels fill a byte, so x = 5 is the second pixel of byte 1, under the mask 0x30;
    // 0x80 carries the bits 10, which land there as 0x20.
    EXPECT_EQ(row[1] & 0x30, 0x20);
    EXPECT_EQ(row[1] & ~0x30, before & ~0x30);
    image->MoveCursorForRead(5, 1);
    EXPECT_EQ(image->ReadPixel8(), 0x80);
    EXPECT_EQ(image->ReadBit(), 1);
}

TEST_F(PixelCursorTest, WideReadsAndWritesTakeWholeWords) {
    TImage* image = NewImage(10, 10, 24);
    image->MoveCursor(3, 3);
    image->WritePixel32(0x04030201);
    image->MoveCursorForRead(3, 3);
    EXPECT_EQ(image->ReadPixel32(), 0x04030201u);
    TImage* deep = NewImage(10, 10, 16);
    deep->MoveCursor(9, 9);
    deep->WritePixel32(0x7C1F);
    deep->MoveCursorForRead(9, 9);
    EXPECT_EQ(deep->ReadPixel16(), 0x7C1F);
}

// Over a white background, a byte written to a wide pixel replaces the whole pixel.
TEST_F(PixelCursorTest, ByteWritesWidenToTheWholePixel) {
    for (int16_t depth : {8, 16, 24, 32}) {
        TImage* image = NewImage(10, 10, depth);
        ASSERT_TRUE(image->MoveCursor(4, 4));
        image->WritePixel8(0xAB);
        image->MoveCursorForRead(4, 4);
        EXPECT_EQ(image->ReadPixel8(), 0xAB) << depth;
        // In the wider pixels this shows that the bits above 0xAB were cleared and not left white.
        EXPECT_EQ(image->ReadPixel32(), 0xABu) << depth;
        image->MoveCursorForRead(5, 4);
        EXPECT_NE(image->ReadPixel32(), 0xABu) << depth;
    }
}

TEST_F(PixelCursorTest, OutsideTheImageWritesNothingAndReadsTheBackground) {
    for (const DepthCase& c : kDepths) {
        TImage* image = NewImage(50, 30, c.depth);
        std::vector<uint8_t> background(4, 0);
        image->ReadBackground(background.data());
        background.resize(c.pixel.size());
        const int32_t outside[][2] = {{-1, 0}, {0, -1}, {50, 0}, {0, 30}};
        for (const auto& p : outside) {
            EXPECT_FALSE(image->MoveCursor(p[0], p[1])) << c.depth;
            // Writing after a failed move is allowed and must be dropped; the tile loop below
            // confirms that neither the writes nor the reads gave a tile data.
            image->WritePixel(c.pixel.data());
            EXPECT_EQ(ReadAt(*image, p[0], p[1], c.pixel.size()), background) << c.depth;
        }
        TileGridIterator cells(*image);
        for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
            EXPECT_FALSE(tile->HoldsData()) << c.depth;
        }
    }
}

TEST_F(PixelCursorTest, TilesWithoutDataReadAsTheBackgroundUntilWritten) {
    TImage* image = NewImage(100, 100, 8);
    image->MoveCursor(5, 5);
    image->WritePixel8(0x42);
    TImageTile* tile = image->GetCursor().tile;
    tile->Discard();
    // The cursor still names the discarded tile, and the read must not bring its memory back.
    EXPECT_EQ(image->ReadPixel8(), image->GetFillValue() & 0xFF);
    EXPECT_FALSE(tile->IsResident());
    // A write through the same cursor makes the tile writable again.
    image->WritePixel8(0x43);
    EXPECT_TRUE(tile->IsResident() && tile->IsChanged());
    EXPECT_EQ(ReadAt(*image, 5, 5, 1), std::vector<uint8_t>{0x43});
}

TEST_F(PixelCursorTest, SteppingCrossesTileEdges) {
    TImage* image = NewImage(100, 40, 32);
    const int32_t tw = image->GetTileWidth();
    image->MoveCursor(tw - 3, 7);
    // From tw - 3, six writes put three pixels on each side of the tile edge. StepCursorRight
    // takes true while writing and false while reading.
    for (uint32_t i = 0; i < 6; ++i) {
        image->WritePixel32(0x100 + i);
        image->StepCursorRight(true);
    }
    image->MoveCursorForRead(tw - 3, 7);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(image->ReadPixel32(), 0x100 + i) << i;
        image->StepCursorRight(false);
    }
    uint8_t pixel[4];
    // Six steps have left the cursor at tw + 3, which was not written.
    image->ReadPixel(pixel);
    EXPECT_TRUE(image->IsBackgroundPixel(pixel));
}

}  // namespace
