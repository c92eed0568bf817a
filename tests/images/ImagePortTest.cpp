/*
 * Draws lines and rectangles through a port into an image's tiles and reads the pixels back. Each
 * drawing test makes the tiles it needs resident by hand, sets a pen, and compares stored pixels
 * with the pen pixel that the port reports. Pixels of 8 and 32 bits are read through the image's
 * cursor; those of 1, 2 and 4 bits are unpacked from the bytes of tile (0, 0).
 */
#include "images/ImagePort.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/PixelTestSupport.h"

namespace {

using ImagePortTest = ImageTest;

uint32_t PixelAt(TTiledImage& image, int32_t x, int32_t y) {
    image.MoveCursorForRead(x, y);
    return image.ReadPixel32() & (image.GetDepth() == 8 ? 0xFF : 0xFFFFFFFF);
}

void MakeResident(TImage& image, int32_t column, int32_t row) {
    image.FindTile(column, row)->MakeResident();
}

TEST_F(ImagePortTest, OnlySolidCopyPensOfWidthOne) {
    struct Case {
        int32_t mode, kind;
        int16_t width;
        int16_t code;
    };
    const Case cases[] = {
        {RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0},
        {RGDPort::kPenCopy, RGDPort::kPenSolid, 0, 0},
        {RGDPort::kPenCopy, RGDPort::kPenSolid, 2, kFailPortNotImplemented},
        {RGDPort::kPenCopy, RGDPort::kPenDash, 1, kFailPortNotImplemented},
        {RGDPort::kPenCopy, RGDPort::kPenDot, 1, kFailPortNotImplemented},
        {RGDPort::kPenInverting, RGDPort::kPenSolid, 1, kFailPortNotImplemented},
    };
    TImage* image = NewImage(50, 50, 32);
    TImagePort port(*image);
    for (const Case& c : cases) {
        // Puts the pen pixel back to 0, so that a refused pen is not judged by the pixel of an
        // accepted one before it.
        port.ResetPen();
        EXPECT_EQ(RaisedCode([&] { port.SetPen(c.mode, c.kind, c.width, 0xFFFF, 0x8000, 0); }),
                  c.code)
            << c.mode << " " << c.kind << " " << c.width;
        // The high bytes of the components make the pixel: 0xFFFF, 0x8000 and 0 give 0xFF, 0x80
        // and 0x00, hence 0xFF8000.
        EXPECT_EQ(port.GetPenPixel(), c.code == 0 ? 0xFF8000u : 0u);
    }
    port.ResetPen();
    EXPECT_EQ(port.GetPenMode(), RGDPort::kPenCopy);
    EXPECT_EQ(port.GetPenColor(), kBlackRGB16);
}

TEST_F(ImagePortTest, LinesLandInResidentTilesInsideTheBounds) {
    // 16 KB tiles of 8 bits are 128 x 128.
    TImage* image = NewImage(300, 300, 8, 1, 16384);
    MakeResident(*image, 0, 0);
    MakeResident(*image, 1, 0);
    TImagePort port(*image);
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0xFFFF, 0, 0);
    const uint32_t ink = port.GetPenPixel();
    // With ink equal to the fill, untouched pixels would pass for drawn ones.
    ASSERT_NE(ink, image->GetFillValue() & 0xFF);
    port.MoveTo(100, 10);
    port.LineTo(150, 10);
    EXPECT_EQ(PixelAt(*image, 100, 10), ink);
    EXPECT_EQ(PixelAt(*image, 127, 10), ink);
    EXPECT_EQ(PixelAt(*image, 128, 10), ink);
    EXPECT_EQ(PixelAt(*image, 149, 10), ink);
    EXPECT_NE(PixelAt(*image, 150, 10), ink);
    // Down into a tile that is not resident: only the resident part is drawn.
    port.DrawLine(10, 100, 10, 200);
    EXPECT_FALSE(image->FindTile(0, 1)->IsResident());
    EXPECT_EQ(PixelAt(*image, 10, 127), ink);
    // Inside narrower bounds only.
    image->SetBoundsRect({0, 0, 50, 120});
    // The bounds are given as top, left, bottom, right, so x ends at 119 while y = 20 is well
    // within 50.
    port.DrawLine(100, 20, 150, 20);
    EXPECT_EQ(PixelAt(*image, 119, 20), ink);
    EXPECT_NE(PixelAt(*image, 120, 20), ink);
    // The lines are in the tiles by now, yet neither tile is marked as changed: drawing does not
    // set the mark.
    EXPECT_FALSE(image->FindTile(0, 0)->IsChanged());
    EXPECT_FALSE(image->FindTile(1, 0)->IsChanged());
}

// A packed sample of tile (0, 0), read from the tile's bytes.
uint32_t PackedAt(TImage& image, int32_t x, int32_t y) {
    // The first pixel of a byte sits in its highest bits. At 2 bits, x = 5 is in byte 10 / 8 = 1
    // as the second of four pixels: the shift is 8 - 2 * (1 + 1) = 4 and the mask is 3. The tile
    // must be resident, and x and y must lie inside it.
    const int16_t depth = image.GetDepth();
    const auto* bytes = static_cast<const uint8_t*>(image.FindTile(0, 0)->GetData());
    const uint8_t byte = bytes[y * image.GetTileRowBytes() + x * depth / 8];
    return (byte >> (8 - depth * (x % (8 / depth) + 1))) & ((1u << depth) - 1);
}

TEST_F(ImagePortTest, LinesLandInPackedTilesOfAtMost128Pixels) {
    for (int16_t depth : {1, 2, 4}) {
        SCOPED_TRACE(depth);
        // 1 KB tiles hold at most 128 pixels a side at these depths.
        TImage* image = NewImage(100, 100, depth, 1, 1024);
        ASSERT_LE(image->GetTileWidth(), 128);
        MakeResident(*image, 0, 0);
        TImagePort port(*image);
        port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0, 0, 0);
        const uint32_t ink = port.GetPenPixel() & ((1u << depth) - 1);
        const uint32_t paper = PackedAt(*image, 3, 5);
        ASSERT_NE(ink, paper);
        port.DrawLine(2, 5, 9, 5);
        EXPECT_EQ(PackedAt(*image, 1, 5), paper);
        for (int32_t x = 2; x < 9; ++x) EXPECT_EQ(PackedAt(*image, x, 5), ink) << x;
        EXPECT_EQ(PackedAt(*image, 9, 5), paper);  // a line leaves out its last point
        EXPECT_EQ(PackedAt(*image, 4, 4), paper);
        EXPECT_EQ(PackedAt(*image, 4, 6), paper);
    }
}

// The line passes through (10, 10), yet the pixel keeps its value: such tiles are passed over even
// when they are resident.
TEST_F(ImagePortTest, TilesWiderThan128PixelsTakeNoLines) {
    // 4 KB tiles of 1 bit are 184 pixels wide.
    TImage* image = NewImage(100, 100, 1);
    ASSERT_GT(image->GetTileWidth(), 128);
    MakeResident(*image, 0, 0);
    const uint32_t before = PackedAt(*image, 10, 10);
    TImagePort port(*image);
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0, 0, 0);
    port.DrawLine(0, 10, 99, 10);
    EXPECT_EQ(PackedAt(*image, 10, 10), before);
}

TEST_F(ImagePortTest, RectanglesFillResidentTilesWithThePenPixel) {
    for (int16_t depth : {8, 32}) {
        TImage* image = NewImage(100, 100, depth);
        const int32_t tw = image->GetTileWidth();
        MakeResident(*image, 0, 0);
        MakeResident(*image, 1, 0);
        TImagePort port(*image);
        port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0, 0xFFFF, 0);
        const uint32_t ink = port.GetPenPixel();
        // The right edge at tw + 2 cuts the rectangle below, which starts 3 pixels before the
        // border of the two columns and would go on to tw + 5. So x from tw - 3 to tw + 1 is
        // filled.
        image->SetBoundsRect({0, 0, 100, int16_t(tw + 2)});
        port.PaintRect({2, int16_t(tw - 3), int16_t(tw + 5), int16_t(tw + 6)});
        EXPECT_EQ(PixelAt(*image, tw - 3, 2), ink) << depth;
        EXPECT_EQ(PixelAt(*image, tw + 1, 4), ink) << depth;
        EXPECT_NE(PixelAt(*image, tw + 2, 4), ink) << depth;  // outside the bounds
        EXPECT_NE(PixelAt(*image, tw - 4, 2), ink) << depth;
        EXPECT_FALSE(image->FindTile(0, 1)->IsResident()) << depth;
        EXPECT_FALSE(image->FindTile(1, 0)->IsChanged()) << depth;
    }
}

}  // namespace
