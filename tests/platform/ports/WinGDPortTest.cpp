/*
 * Checks the Windows port by drawing through GDI into memory canvases and reading the pixels back.
 * The tests cover pens and their cache, fills, shapes, arcs, polygons, copying, dithering on
 * palette screens, and the handling of device contexts. A port draws on the context it was given
 * until its owner replaces that context or an offscreen bitmap takes its place. The fixture
 * provides the screen state, which some tests switch to another depth or tear down themselves.
 * Canvas pixels are addressed as x, y, whereas rectangles run top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/PenCache.h"
#include "platform/ports/PolygonBuffer.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "tests/support/platform/PortTestSupport.h"
#include "tests/support/platform/WinPortTestSupport.h"

namespace {

class WinPortTest : public WinPortFixture {};

TEST_F(WinPortTest, InvertingPenDrawnTwiceLeavesThePixels) {
    MemoryCanvas canvas(20, 20);
    canvas.Clear(RGB(0x40, 0x80, 0xC0));
    RWinGDPort port(canvas.dc());
    port.SetPen(RGDPort::kPenInverting, RGDPort::kPenSolid, 1, 0, 0, 0);
    port.DrawLine(2, 5, 15, 5);
    EXPECT_NE(canvas.At(8, 5), RGB(0x40, 0x80, 0xC0));
    port.DrawLine(2, 5, 15, 5);
    // The whole row is checked, so a second stroke that was shifted or longer than the first would
    // show as well.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.At(x, 5), RGB(0x40, 0x80, 0xC0)) << x;
}

TEST_F(WinPortTest, LinesLeaveOutTheirLastPixelAndUseThePenColour) {
    MemoryCanvas canvas(20, 20);
    RWinGDPort port(canvas.dc());
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0xFF00, 0, 0);
    port.DrawLine(2, 3, 6, 3);
    // From 2 to 6 the line covers pixels 2 to 5. The row string shows white as a dot and these red
    // pixels as question marks.
    EXPECT_EQ(canvas.Row(3, 0, 8), "..????..");
    EXPECT_EQ(canvas.At(2, 3), RGB(255, 0, 0));
    port.MoveTo(10, 1);
    port.LineTo(10, 4);
    EXPECT_EQ(canvas.At(10, 3), RGB(255, 0, 0));
    // The same rule holds downwards: LineTo from 1 to 4 reaches 3 and leaves 4 white.
    EXPECT_TRUE(canvas.IsWhite(10, 4));
}

TEST_F(WinPortTest, PensAreCachedByKindWidthAndDeviceBytes) {
    MemoryCanvas canvas(4, 4);
    RWinGDPort port(canvas.dc());
    // Counted after the port exists, so pens made along with it do not disturb the differences
    // below.
    const int32_t before = CountCachedPens();
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0x1234, 0x5600, 0x7801);
    // The high bytes 0x12, 0x56 and 0x78 match those of the call before. GDI sees the same colour,
    // so one pen serves both.
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0x12FF, 0x5699, 0x7800);
    EXPECT_EQ(CountCachedPens(), before + 1);
    // Width 0 draws one pixel wide but is a pen of its own.
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 0, 0x1234, 0x5600, 0x7801);
    EXPECT_EQ(CountCachedPens(), before + 2);
    port.SetPen(RGDPort::kPenInverting, RGDPort::kPenDot, 1, 0x1234, 0x5600, 0x7801);
    EXPECT_EQ(CountCachedPens(), before + 3);
    // The port reports the pen that was asked for last, wherever the handle came from.
    EXPECT_EQ(port.GetPenWidth(), 1);
    EXPECT_EQ(port.GetPenKind(), RGDPort::kPenDot);
}

TEST_F(WinPortTest, UnknownPenModeOrKindRaisesGeneralFailure) {
    MemoryCanvas canvas(4, 4);
    RWinGDPort port(canvas.dc());
    // Mode 5 is refused while the kind is valid, and in the next line kind 3 while the mode is
    // valid, so the two checks are tested apart.
    EXPECT_EQ(RaisedCode([&] { port.SetPen(5, RGDPort::kPenSolid, 1, 0, 0, 0); }), -1);
    EXPECT_EQ(RaisedCode([&] { port.SetPen(RGDPort::kPenCopy, 3, 1, 0, 0, 0); }), -1);
}

TEST_F(WinPortTest, DottedFrameInvertsAndASecondOneRestores) {
    MemoryCanvas canvas(20, 20);
    RWinGDPort port(canvas.dc());
    port.SetPen(RGDPort::kPenCopy, RGDPort::kPenDot, 1, 0, 0, 0);
    port.FrameRect({2, 2, 12, 12});
    EXPECT_GT(canvas.CountNotWhite(0, 0, 20, 20), 0);
    // The rectangle covers 2 to 11, so 3 to 10 is its inside; the end values of the count are
    // exclusive.
    EXPECT_EQ(canvas.CountNotWhite(3, 3, 11, 11), 0);
    // The pen was set to copy, yet the dotted frame inverts: repeating it on the same rectangle
    // wipes it out.
    port.FrameRect({2, 2, 12, 12});
    EXPECT_EQ(canvas.CountNotWhite(0, 0, 20, 20), 0);
}

TEST_F(WinPortTest, SolidFrameOutlinesTheRectangleOnly) {
    MemoryCanvas canvas(20, 20);
    RWinGDPort port(canvas.dc());
    // A black fill is set first, so a frame that also painted its inside would show up in the
    // middle row.
    port.SetFill(0, 0, 0, 0);
    port.ResetPen();
    port.FrameRect({2, 2, 12, 12});
    // The string starts at pixel 1 and the frame at 2, which gives one white pixel, ten black ones
    // from 2 to 11, and one white.
    EXPECT_EQ(canvas.Row(2, 1, 13), ".##########.");
    EXPECT_EQ(canvas.Row(6, 1, 13), ".#........#.");
    EXPECT_EQ(canvas.Row(11, 1, 13), ".##########.");
}

TEST_F(WinPortTest, PaintRectCoversTheRectangleAndRoundRectOneLess) {
    MemoryCanvas canvas(20, 20);
    RWinGDPort port(canvas.dc());
    port.SetFill(0, 0, 0, 0);
    port.PaintRect({0, 0, 10, 10});
    EXPECT_EQ(canvas.CountNotWhite(0, 0, 20, 20), 100);
    // The same 100 within the rectangle's own area proves that no pixel fell outside it.
    EXPECT_EQ(canvas.CountNotWhite(0, 0, 10, 10), 100);
    canvas.Clear(kWhite);
    port.PaintRoundRect({0, 0, 10, 10}, 0);
    // The round rectangle stops one pixel short at the right and at the bottom, even with radius
    // 0: 9 x 9 = 81.
    EXPECT_EQ(canvas.CountNotWhite(0, 0, 20, 20), 81);
}

TEST_F(WinPortTest, FillsWithPlainAndStockColours) {
    MemoryCanvas canvas(10, 10);
    canvas.Clear(RGB(9, 9, 9));
    RWinGDPort port(canvas.dc());
    port.FillRectWithColor({0, 0, 2, 2}, 0, 0, 0);
    port.FillRectWithColor({2, 2, 4, 4}, 0xFFFF, 0xFFFF, 0xFFFF);
    // 0xFFFE and 0xFFFF share the high byte 0xFF, so this colour is white on the device too.
    port.FillRectWithColor({4, 4, 6, 6}, 0xFFFF, 0xFFFF, 0xFFFE);
    port.FillRectWithColor({6, 6, 8, 8}, 0x12FF, 0x3400, 0x5680);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(7, 7), RGB(0x12, 0x34, 0x56));
    // Bottom and right are exclusive: the last fill ends at pixel 7.
    EXPECT_EQ(canvas.At(8, 8), RGB(9, 9, 9));
}

TEST_F(WinPortTest, EraseInvertAndDim) {
    MemoryCanvas canvas(10, 10);
    canvas.Clear(kBlack);
    RWinGDPort port(canvas.dc());
    // The three operations work on strips two columns wide, at 0, 2 and 4, so each finds untouched
    // black beneath it.
    port.EraseRect({0, 0, 10, 2});
    EXPECT_EQ(canvas.At(1, 5), GetSysColor(COLOR_WINDOW));
    port.InvertRect({0, 2, 10, 4});
    EXPECT_EQ(canvas.At(3, 5), kWhite);
    port.DimRect({0, 4, 10, 6});
    // Dimming black gives a light grey over the strip; column 6 lies just beyond it and keeps its
    // colour.
    EXPECT_EQ(canvas.At(5, 5), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(6, 5), kBlack);
}

TEST_F(WinPortTest, PixelsComeBackWithTheDeviceByteHigh) {
    MemoryCanvas canvas(4, 4);
    RWinGDPort port(canvas.dc());
    port.SetPixel(1, 2, {0x12FF, 0x3411, 0x5600});
    EXPECT_EQ(canvas.At(1, 2), RGB(0x12, 0x34, 0x56));
    RGB16 color;
    ASSERT_TRUE(port.GetPixel(&color, 1, 2));
    // The low bytes 0xFF and 0x11 were lost on the way to the device and come back as zero.
    EXPECT_EQ(color, (RGB16{0x1200, 0x3400, 0x5600}));
    // A point off the canvas is reported by the result, not by a raised failure.
    EXPECT_FALSE(port.GetPixel(&color, 100, 100));
}

TEST_F(WinPortTest, OvalsAndRoundRects) {
    MemoryCanvas canvas(30, 30);
    RWinGDPort port(canvas.dc());
    port.FillOvalWithColor({0, 0, 20, 20}, 0, 0, 0);
    EXPECT_EQ(canvas.At(10, 10), kBlack);
    EXPECT_TRUE(canvas.IsWhite(0, 0));
    EXPECT_TRUE(canvas.IsWhite(19, 19));
    // The canvas is wiped between shapes, so a hollow centre cannot be mistaken for an earlier
    // fill.
    canvas.Clear(kWhite);
    port.ResetPen();
    port.FrameOval({0, 0, 20, 20});
    EXPECT_EQ(canvas.At(10, 0), kBlack);
    EXPECT_TRUE(canvas.IsWhite(10, 10));
    canvas.Clear(kWhite);
    port.FillRoundRectWithColor({0, 0, 20, 20}, 0, 0, 0, 5);
    EXPECT_EQ(canvas.At(10, 0), kBlack);
    // The radius cuts the corner away, while the middle of the top edge is still reached.
    EXPECT_TRUE(canvas.IsWhite(0, 0));
    canvas.Clear(kWhite);
    port.FrameRoundRect({0, 0, 20, 20}, 5);
    EXPECT_EQ(canvas.At(10, 0), kBlack);
    EXPECT_TRUE(canvas.IsWhite(10, 10));
    canvas.Clear(kWhite);
    port.SetFill(0, 0, 0, 0);
    port.DrawOval({0, 0, 20, 20});
    EXPECT_EQ(canvas.At(10, 10), kBlack);
    EXPECT_TRUE(canvas.IsWhite(1, 1));
}

TEST_F(WinPortTest, HatchedFillsLeaveGaps) {
    MemoryCanvas canvas(16, 16);
    RWinGDPort port(canvas.dc());
    for (int32_t pattern : {1, 2, 7}) {
        canvas.Clear(kWhite);
        port.SetFill(pattern, 0, 0, 0);
        port.PaintRect({0, 0, 15, 15});
        const int ink = canvas.CountNotWhite(0, 0, 16, 16);
        EXPECT_GT(ink, 0) << pattern;
        EXPECT_LT(ink, 256) << pattern;
    }
}

// A quarter arc from 0 to pi/2 runs through the top-right quadrant only.
TEST_F(WinPortTest, ArcsRunCounterClockwiseFromTheStartAngle) {
    MemoryCanvas canvas(42, 42);
    RWinGDPort port(canvas.dc());
    port.ResetPen();
    // Angles are radians in 16.16 fixed point: pi / 2 x 65536 is about 102944.
    constexpr FixedNumber kQuarter{102944};
    port.FrameArc({1, 1, 41, 41}, FixedNumber{0}, kQuarter);
    // The circle's centre is at (21, 21), so this area is the top-right quadrant. The next two
    // counts make sure that the lower half and the left half stay empty.
    EXPECT_GT(canvas.CountNotWhite(21, 0, 42, 21), 10);
    EXPECT_EQ(canvas.CountNotWhite(0, 22, 42, 42), 0);
    EXPECT_EQ(canvas.CountNotWhite(0, 0, 20, 42), 0);
    // A negative arc is the same arc run the other way.
    canvas.Clear(kWhite);
    // Starting at pi/2 and going back by pi/2 ends at 0, so the ink must fall into the same
    // quadrant.
    port.FrameArc({1, 1, 41, 41}, kQuarter, FixedNumber{-kQuarter.raw});
    EXPECT_GT(canvas.CountNotWhite(21, 0, 42, 21), 10);
    EXPECT_EQ(canvas.CountNotWhite(0, 22, 42, 42), 0);
}

TEST_F(WinPortTest, PolygonsFrameOpenAndFillClosed) {
    MemoryCanvas canvas(20, 20);
    RWinGDPort port(canvas.dc());
    PolygonBuffer triangle;
    triangle.Init(3);
    triangle.Start(2, 2);
    triangle.AddPoint(16, 2);
    triangle.AddPoint(2, 16);
    port.ResetPen();
    port.FramePolygon(triangle);
    // The points run (2, 2), (16, 2), (2, 16). The way back from the last to the first would pass
    // (2, 10), which stays white.
    EXPECT_EQ(canvas.At(2, 10), kWhite);  // the closing edge is not drawn
    EXPECT_EQ(canvas.At(8, 2), kBlack);
    canvas.Clear(kWhite);
    port.FillPolygonWithColor(triangle, 0, 0, 0);
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    // The slanted edge is where x + y is 18. (14, 14) lies beyond it and (5, 5) within, so the
    // fill closes the shape by itself.
    EXPECT_TRUE(canvas.IsWhite(14, 14));
    canvas.Clear(kWhite);
    port.SetFill(0, 0xFF00, 0, 0);
    port.PaintPolygon(triangle);
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
}

TEST_F(WinPortTest, FloodFillReplacesTheConnectedSurface) {
    MemoryCanvas canvas(10, 10);
    RWinGDPort port(canvas.dc());
    port.ResetPen();
    // The end pixel is left out, so the line has to aim at 10 to cover rows 0 to 9. Ending at 9
    // would leave a gap through which the fill would reach the right side.
    port.DrawLine(5, 0, 5, 10);
    EXPECT_TRUE(port.FloodFill(1, 1, kWhiteRGB16, {0xFF00, 0, 0}));
    EXPECT_EQ(canvas.At(4, 9), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 4), kBlack);
    EXPECT_TRUE(canvas.IsWhite(6, 4));
}

TEST_F(WinPortTest, LinePointsStopBeforeTheEnd) {
    // Walking a line needs no drawing, so it works on a port without a context.
    RWinGDPort port(nullptr);
    std::vector<std::pair<int32_t, int32_t>> points;
    LinePointCallback record;
    record.userData = &points;
    // The callback is a plain function pointer and cannot capture; the vector travels through
    // userData and must be cast back to exactly this type.
    record.callback = [](int32_t h, int32_t v, void* data) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(data)->emplace_back(h, v);
    };
    port.EnumerateLinePoints(0, 0, 3, 0, record);
    EXPECT_EQ(points, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(WinPortTest, CopiesBitsFromAnotherPort) {
    MemoryCanvas from(10, 10), to(10, 10);
    RWinGDPort source(from.dc()), target(to.dc());
    source.FillRectWithColor({2, 2, 5, 5}, 0, 0xFF00, 0);
    target.CopyBitsFrom(&source, {0, 0, 4, 4});
    EXPECT_EQ(target.GetLastCopyError(), 0u);
    EXPECT_EQ(to.At(3, 3), RGB(0, 255, 0));
    // The source is green at (4, 4), but the copied rectangle ends before 4, so this pixel shows
    // that the copy respects its bounds.
    EXPECT_TRUE(to.IsWhite(4, 4));
}

// Without a context the drawing operations that must draw raise -5; the others do nothing.
TEST_F(WinPortTest, WithoutAContextSomeOperationsFail) {
    RWinGDPort port(nullptr);
    PolygonBuffer polygon;
    polygon.Init(2);
    polygon.Start(0, 0);
    const ShortRect rect{0, 0, 5, 5};
    RString15 text("text");
    // These operations report the missing context instead of losing the drawing silently.
    EXPECT_EQ(RaisedCode([&] { port.FrameRect(rect); }), -5);
    EXPECT_EQ(RaisedCode([&] { port.FrameRoundRect(rect, 2); }), -5);
    EXPECT_EQ(RaisedCode([&] { port.FillRoundRectWithColor(rect, 0, 0, 0, 2); }), -5);
    EXPECT_EQ(RaisedCode([&] { port.FillOvalWithColor(rect, 0, 0, 0); }), -5);
    EXPECT_EQ(RaisedCode([&] { port.DrawOval(rect); }), -5);
    EXPECT_EQ(RaisedCode([&] { port.DrawTextInRect(rect, text, 0, 0); }), -5);
    // The calls share one closure, so a single failure among them would make the code differ from
    // 0.
    EXPECT_EQ(RaisedCode([&] {
                  port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 2, 1, 2, 3);
                  port.ResetPen();
                  port.SetFill(0, 0, 0, 0);
                  port.ResetFill();
                  port.EraseRect(rect);
                  port.FillRectWithColor(rect, 1, 2, 3);
                  port.PaintRect(rect);
                  port.DimRect(rect);
                  port.PaintRoundRect(rect, 2);
                  port.FrameOval(rect);
                  port.FrameArc(rect, 0, 0x10000);
                  port.FramePolygon(polygon);
                  port.FillPolygonWithColor(polygon, 0, 0, 0);
                  port.PaintPolygon(polygon);
                  port.SetForeColor(kWhiteRGB16);
                  port.SetBackColor(kWhiteRGB16);
              }),
              0);
    EXPECT_EQ(port.TextWidth(text), 0);
    // SetPen asked for width 2 and ResetPen put it back to 1: the pen state is kept up without a
    // context.
    EXPECT_EQ(port.GetPenWidth(), 1);
    // The rest go to GDI as they stand, which draws nothing and reads nothing.
    RGB16 color = kWhiteRGB16;
    EXPECT_EQ(RaisedCode([&] {
                  port.DrawLine(0, 0, 4, 4);
                  port.MoveTo(1, 1);
                  port.LineTo(2, 2);
                  port.InvertRect(rect);
                  port.SetPixel(1, 1, kBlackRGB16);
                  EXPECT_FALSE(port.GetPixel(&color, 1, 1));
                  // FloodFill answers true here although there is nothing to fill, so its result
                  // does not prove that pixels changed.
                  EXPECT_TRUE(port.FloodFill(1, 1, kWhiteRGB16, kBlackRGB16));
                  port.CopyBitsFrom(&port, rect);
              }),
              0);
    // The failed GetPixel must leave the caller's colour as it was.
    EXPECT_EQ(color, kWhiteRGB16);
    // A failed copy does not raise; it can be seen through the stored error.
    EXPECT_NE(port.GetLastCopyError(), 0u);
}

// The owner takes the context away when its window goes and may hand over another: the
// old one gets its brush back, the new one the port's fill.
TEST_F(WinPortTest, OwnersReplaceTheContext) {
    MemoryCanvas first(10, 10), second(10, 10);
    // Read before the port exists, as the port's fill will put another brush into the context.
    const HGDIOBJ original = GetCurrentObject(first.dc(), OBJ_BRUSH);
    RWinGDPort port(first.dc());
    port.SetFill(0, 0, 0, 0);
    port.SetDeviceContext(nullptr);
    EXPECT_EQ(port.GetDeviceContext(), nullptr);
    // A context must not be left holding the port's brush, since GDI does not delete a brush that
    // is still selected.
    EXPECT_EQ(GetCurrentObject(first.dc(), OBJ_BRUSH), original);
    EXPECT_EQ(RaisedCode([&] { port.FrameRect({0, 0, 5, 5}); }), -5);
    port.SetDeviceContext(second.dc());
    // No SetFill was called for the second context: the black fill has to travel with the port,
    // and 4 x 4 pixels prove it.
    port.PaintRect({0, 0, 4, 4});
    EXPECT_EQ(second.CountNotWhite(0, 0, 10, 10), 16);
    EXPECT_EQ(first.CountNotWhite(0, 0, 10, 10), 0);
}

TEST_F(WinPortTest, OffscreenTargetTakesThePortOriginToItsTopLeft) {
    MemoryCanvas window(50, 50);
    ROffscreenBitmap* bitmap = NewOffscreenBitmap();
    ASSERT_NE(bitmap, nullptr);
    bitmap->Allocate(32, 10, 10, false);
    RWinGDPort port(window.dc());
    // The call returns the target it replaces, here none. From now on port point h 20, v 30 is the
    // bitmap's pixel (0, 0).
    EXPECT_EQ(port.SetOffscreenTarget(bitmap, 20, 30), nullptr);
    EXPECT_TRUE(port.IsDrawingOffscreen());
    ASSERT_NE(port.GetDeviceContext(), nullptr);
    EXPECT_NE(port.GetDeviceContext(), window.dc());
    // White over the full 10 by 10 bitmap first, so the result does not depend on what a new
    // bitmap contains. The black square then covers its first two rows and columns.
    port.FillRectWithColor({30, 20, 40, 30}, 0xFFFF, 0xFFFF, 0xFFFF);
    port.FillRectWithColor({30, 20, 32, 22}, 0, 0, 0);
    EXPECT_EQ(window.CountNotWhite(0, 0, 50, 50), 0);
    // Passing null ends the offscreen drawing and returns the bitmap. The window's context and its
    // origin are back, as the fill at (0, 0) shows.
    EXPECT_EQ(port.SetOffscreenTarget(nullptr, 0, 0), bitmap);
    EXPECT_FALSE(port.IsDrawingOffscreen());
    port.FillRectWithColor({0, 0, 1, 1}, 0, 0, 0);
    EXPECT_EQ(window.At(0, 0), kBlack);

    // Port (20, 30) was the bitmap's top-left pixel; the DIB comes back for reading.
    int32_t rowBytes = 0;
    const auto* top = static_cast<const uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    ASSERT_NE(top, nullptr);
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    // The reader below takes three bytes for a pixel and would misread smaller depths.
    ASSERT_GE(depth, 24);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by rowBytes, not by the width, because they may be padded. The bytes of
        // a pixel lie as blue, green, red, so they are picked in reverse.
        const uint8_t* p = top + y * rowBytes + depth / 8 * x;
        return RGB(p[2], p[1], p[0]);
    };
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(1, 1), kBlack);
    EXPECT_EQ(pixel(2, 2), kWhite);
    EXPECT_EQ(pixel(9, 9), kWhite);
    // The pixels were reached through GetBaseAddress and are unlocked before the bitmaps are
    // destroyed; top must not be used after this.
    bitmap->UnlockPixels();
    DestroyAllOffscreens();
}

TEST_F(WinPortTest, AnOffscreenTargetOfAnotherKindGivesNoContext) {
    class OtherBitmap : public ROffscreenBitmap {
    } other;
    MemoryCanvas window(4, 4);
    RWinGDPort port(window.dc());
    // The port accepts the bitmap as its target but cannot draw into it, so it counts as offscreen
    // with a null context. Taking the target away brings the window's context back.
    port.SetOffscreenTarget(&other, 0, 0);
    EXPECT_TRUE(port.IsDrawingOffscreen());
    EXPECT_EQ(port.GetDeviceContext(), nullptr);
    EXPECT_EQ(port.SetOffscreenTarget(nullptr, 0, 0), &other);
    EXPECT_EQ(port.GetDeviceContext(), window.dc());
}

TEST_F(WinPortTest, PaletteScreensDitherOnlyWhenThePortAsks) {
    UseScreenMode(8);
    ASSERT_TRUE(IsScreenPaletteActive());
    MemoryCanvas canvas(8, 8);
    RWinGDPort port(canvas.dc());
    port.SetFill(0, 0x8000, 0x8000, 0x8000);
    port.PaintRect({0, 0, 8, 8});
    // With dithering off two neighbours have the same colour even on a palette screen.
    EXPECT_EQ(canvas.At(0, 0), canvas.At(1, 0));

    // Mid-grey mixes the cube's 0x99 and 0x66 half and half: a checkerboard.
    const COLORREF light = RGB(0x99, 0x99, 0x99), dark = RGB(0x66, 0x66, 0x66);
    // Either phase of the pattern will do: neighbours differ and diagonal pixels match.
    auto expectCheckerboard = [&] {
        EXPECT_TRUE((canvas.At(0, 0) == light && canvas.At(1, 0) == dark) ||
                    (canvas.At(0, 0) == dark && canvas.At(1, 0) == light));
        EXPECT_EQ(canvas.At(0, 0), canvas.At(1, 1));
        EXPECT_EQ(canvas.At(1, 0), canvas.At(0, 1));
    };
    port.SetDitherColors(true);
    // The fill is set again after the switch, so its brush is made with dithering on.
    port.SetFill(0, 0x8000, 0x8000, 0x8000);
    canvas.Clear(kWhite);
    port.PaintRect({0, 0, 8, 8});
    expectCheckerboard();
    // Other drawing uses the pattern brush in the context's colours, which come back after.
    canvas.Clear(kWhite);
    // An odd text colour makes it visible if the port forgets to put the context's colour back
    // after using the brush.
    SetTextColor(canvas.dc(), RGB(7, 7, 7));
    port.FillRectWithColor({0, 0, 8, 8}, 0x8000, 0x8000, 0x8000);
    expectCheckerboard();
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(7, 7, 7));
}

TEST_F(WinPortTest, TrueColourScreensNeverDither) {
    MemoryCanvas canvas(4, 4);
    RWinGDPort port(canvas.dc());
    port.SetDitherColors(true);
    port.FillRectWithColor({0, 0, 4, 4}, 0x8000, 0x8000, 0x8000);
    EXPECT_EQ(canvas.At(0, 0), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(canvas.At(1, 0), RGB(0x80, 0x80, 0x80));
    RGB16 nearest;
    port.GetNearestColor({0x1234, 0x5678, 0x9ABC}, &nearest);
    // On a true colour screen the nearest colour is the request itself, low bytes included, not
    // its 8-bit rounding.
    EXPECT_EQ(nearest, (RGB16{0x1234, 0x5678, 0x9ABC}));
}

TEST_F(WinPortTest, ThereIsOneDeviceOfTheScreensDepth) {
    for (int bits : {32, 8, 4}) {
        UseScreenMode(bits);
        RGDDeviceInfo* info = NewGDDeviceInfo({});
        ASSERT_NE(info, nullptr);
        int16_t depth = 0;
        EXPECT_TRUE(info->NextDevice(&depth));
        EXPECT_EQ(depth, bits);
        // The walk ends after one device. A caller loops until false, so a second true would count
        // the screen twice.
        EXPECT_FALSE(info->NextDevice(&depth));
        delete info;
    }
}

TEST_F(WinPortTest, WithoutTheScreenPaletteThereIsNoScreenPort) {
    FreeScreenGraphics();
    EXPECT_EQ(GetScreenPort(), nullptr);
}

TEST_F(WinPortTest, GlobalsOutliveNoPort) {
    RWinGDPort* offscreen = NewWinGDPort();
    ASSERT_NE(offscreen, nullptr);
    // A new port starts without a context; its owner has to supply one before drawing.
    EXPECT_EQ(offscreen->GetDeviceContext(), nullptr);
    RWinGDPort* screen = GetScreenPort();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetDeviceContext(), nullptr);
    EXPECT_EQ(screen->GetDeviceContext(), gScreenPalette->screenDC);
    // Each call refreshes the palette's context and hands the same port out on it.
    EXPECT_EQ(GetScreenPort(), screen);
    EXPECT_EQ(screen->GetDeviceContext(), gScreenPalette->screenDC);
    // Both pointers dangle from here on, which is why neither port is deleted or used below.
    FreePortGlobals();  // destroys both; ASan reports them if not
    EXPECT_EQ(CountCachedPens(), 0);
    CreateUIFonts();
}

}  // namespace
