/*
 * Draws lines through RPixelBufferGDPort into plain arrays and checks the resulting pixels, the
 * values computed for colours, and the pens and operations it refuses. Each port works directly on
 * the array named in its description, so the tests read results straight from that array. A line
 * leaves out its end point, which the expected pixels rely on throughout.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/ports/RPixelBufferGDPort.h"
#include "tests/support/platform/LineReference.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

// Only the size and layout are filled in; masks, shifts and colour table keep their defaults
// unless a test sets them. The buffer must outlive any port made from the description.
PixelMapDesc Describe(void* base, int16_t width, int16_t height, uint16_t depth,
                      uint16_t rowBytes) {
    PixelMapDesc desc;
    desc.baseAddress = base;
    desc.width = width;
    desc.height = height;
    desc.depth = depth;
    desc.rowBytes = rowBytes;
    return desc;
}

// The pixels of a 32-bit buffer that hold value.
std::set<Pixel> PixelsOf(const std::vector<uint32_t>& pixels, int32_t rowPixels, uint32_t value) {
    // Turns each index into column and row: with 16 pixels per row, index 33 is {1, 2}. rowPixels
    // must be the full row length and not zero.
    std::set<Pixel> set;
    for (size_t index = 0; index < pixels.size(); ++index)
        if (pixels[index] == value)
            set.insert(
                {static_cast<int32_t>(index % rowPixels), static_cast<int32_t>(index / rowPixels)});
    return set;
}

// 1000 rows of 512 bytes: bands of 63 rows keep every row offset below 32768.
TEST(PixelBufferPortTest, TallBuffersAreDrawnInBands) {
    std::vector<uint32_t> pixels(128 * 1000, 0);
    RPixelBufferGDPort port(Describe(pixels.data(), 128, 1000, 32, 512), 0, 0);
    EXPECT_EQ(port.GetBandRows(), 63);
    // Fifteen bands of 63 cover 945 rows, and the sixteenth takes the remaining 55.
    EXPECT_EQ(port.GetBandCount(), 16);

    port.SetPen(4, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF);
    const ShortPoint from{0, 0}, to{127, 999};
    port.DrawLine(from.h, from.v, to.h, to.v);
    // The diagonal crosses every band, so a wrong start address for any of them would move pixels
    // away from the reference.
    EXPECT_EQ(PixelsOf(pixels, 128, 0xFFFFFF), ReferenceSegment(from, to));

    // The last band holds only the 55 rows left; nothing spills past row 999.
    port.DrawLine(5, 990, 5, 1020);
    for (int32_t v = 990; v < 1000; ++v) EXPECT_EQ(pixels[v * 128 + 5], 0xFFFFFFu) << v;
}

TEST(PixelBufferPortTest, ShiftsByItsOriginAndFollowsThePen) {
    std::vector<uint32_t> pixels(16 * 8, 0);
    RPixelBufferGDPort port(Describe(pixels.data(), 16, 8, 32, 64), 100, 50);
    port.SetPen(4, 0, 0, 0x1200, 0x3400, 0x5600);
    EXPECT_EQ(port.GetPenPixel(), 0x123456u);
    // The origin (100, 50) is subtracted, so drawing starts at pixel {1, 2}. The first line stops
    // before {4, 2}, which the second one draws as its start, and {4, 5} stays empty.
    port.MoveTo(101, 52);
    port.LineTo(104, 52);
    port.LineTo(104, 55);
    EXPECT_EQ(PixelsOf(pixels, 16, 0x123456),
              (std::set<Pixel>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}));
    // Lines outside the buffer are clipped away.
    port.DrawLine(90, 40, 130, 40);
    // The line above lies at 40, over the buffer's top edge, and adds nothing. This one fills all
    // 16 pixels of row 1, which the earlier 6 don't touch.
    port.DrawLine(-30000, 51, 30000, 51);
    EXPECT_EQ(PixelsOf(pixels, 16, 0x123456).size(), 6u + 16u);
}

TEST(PixelBufferPortTest, PixelValuesFollowTheBufferFormat) {
    uint16_t pixels16[4] = {};
    PixelMapDesc desc = Describe(pixels16, 4, 1, 16, 8);
    // 5-6-5: red stays in the high bits, green and blue land there and fold down.
    desc.redMask = 0xF800;
    desc.greenMask = 0xFC00;
    desc.blueMask = 0xF800;
    desc.redShift = 0;
    desc.greenShift = 11;
    // A shift of 37 acts as 5: 0xF800 moves up to 0x1F0000, and its upper half folds down to
    // 0x001F. Green goes the same way, from 0xFC00 by 11 to 0x07E00000 and then 0x07E0.
    desc.blueShift = 32 + 5;
    RPixelBufferGDPort port16(desc, 0, 0);
    EXPECT_EQ(port16.PixelValueForColor({0xFFFF, 0, 0}) & 0xFFFF, 0xF800u);
    EXPECT_EQ(port16.PixelValueForColor({0, 0xFFFF, 0}) & 0xFFFF, 0x07E0u);
    EXPECT_EQ(port16.PixelValueForColor({0, 0, 0xFFFF}) & 0xFFFF, 0x001Fu);
    port16.SetPen(4, 0, 1, 0, 0xFFFF, 0);
    port16.DrawLine(1, 0, 3, 0);
    EXPECT_EQ(pixels16[0], 0);
    EXPECT_EQ(pixels16[1], 0x07E0);
    EXPECT_EQ(pixels16[2], 0x07E0);

    uint32_t pixels32[1] = {};
    RPixelBufferGDPort port32(Describe(pixels32, 1, 1, 32, 4), 0, 0);
    // Each 16-bit component keeps only its high byte, without rounding: 0xABCD gives AB and 0xFF01
    // gives FF.
    EXPECT_EQ(port32.PixelValueForColor({0xABCD, 0x1234, 0xFF01}), 0xAB12FFu);
}

TEST(PixelBufferPortTest, RefusesWhatItCannotDraw) {
    uint32_t pixels[4] = {};
    RPixelBufferGDPort port(Describe(pixels, 2, 2, 32, 8), 0, 0);
    // These three pens each differ in one value from 4, 0, 1, which is accepted elsewhere: width
    // 2, then pattern 1, then mode 3.
    EXPECT_EQ(RaisedCode([&] { port.SetPen(4, 0, 2, 0, 0, 0); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { port.SetPen(4, 1, 1, 0, 0, 0); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { port.SetPen(3, 0, 1, 0, 0, 0); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { port.PaintRect({0, 0, 2, 2}); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { port.FrameRect({0, 0, 2, 2}); }), kFailPortNotImplemented);

    const uint8_t table[8] = {};
    PixelMapDesc indexed = Describe(pixels, 2, 2, 8, 2);
    indexed.colorTable = table;
    indexed.colorCount = 2;
    RPixelBufferGDPort indexedPort(indexed, 0, 0);
    EXPECT_EQ(RaisedCode([&] { indexedPort.SetPen(4, 0, 1, 1, 1, 1); }), kFailPortNotImplemented);
    EXPECT_EQ(RaisedCode([&] { indexedPort.DrawLine(0, 0, 2, 0); }), kFailPortNotImplemented);
    EXPECT_EQ(pixels[0], 0u);
}

TEST(PixelBufferPortTest, ResetPenDrawsBlackInCopyMode) {
    uint32_t pixels[4] = {9, 9, 9, 9};
    RPixelBufferGDPort port(Describe(pixels, 4, 1, 32, 16), 0, 0);
    // White and another mode come first, so that black copying afterwards can only be the work of
    // ResetPen.
    port.SetPen(6, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF);
    port.ResetPen();
    EXPECT_EQ(port.GetPenMode(), RGDPort::kPenCopy);
    EXPECT_EQ(port.GetPenColor(), kBlackRGB16);
    EXPECT_EQ(port.GetForeColor(), kBlackRGB16);
    port.DrawLine(0, 0, 4, 0);
    EXPECT_EQ(pixels[3], 0u);
}

// Buffers without rows draw nothing rather than divide by zero.
TEST(PixelBufferPortTest, EmptyDescriptionsDrawNothing) {
    uint32_t pixels[2] = {5, 5};
    // Row bytes, height and width are zero in turn; each alone is enough to leave no bands.
    for (const PixelMapDesc& desc : {Describe(pixels, 2, 1, 32, 0), Describe(pixels, 2, 0, 32, 8),
                                     Describe(pixels, 0, 1, 32, 8)}) {
        RPixelBufferGDPort port(desc, 0, 0);
        port.SetPen(4, 0, 1, 0xFFFF, 0, 0);
        port.DrawLine(0, 0, 2, 0);
        EXPECT_EQ(port.GetBandCount(), 0);
    }
    EXPECT_EQ(pixels[0], 5u);
}

}  // namespace
