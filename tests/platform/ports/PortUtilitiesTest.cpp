/*
 * Checks the small helpers around the drawing ports: bevels and frames, polygon storage, the
 * dither table, colour conversion and the base device walk. The bevel tests draw on a memory
 * canvas and read pixels back, or draw into a logging port and compare the calls it noted. They
 * share the UI settings, which the fixture fills before a test and resets after it. The other
 * tests build a fresh object and compare its results directly. Rectangles are written top, left,
 * bottom, right, while points and line ends give the horizontal value first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "foundation/utilities/UISettings.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/DitherTable.h"
#include "platform/ports/PolygonBuffer.h"
#include "platform/ports/PortColors.h"
#include "platform/ports/RGDDeviceInfo.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/PoolExhaustion.h"
#include "tests/support/platform/PortTestSupport.h"
#include "tests/support/platform/WinPortTestSupport.h"

namespace {

constexpr RGB16 kShadow{0x8000, 0x8000, 0x8000};
constexpr RGB16 kHighlight{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGB16 kDark{0, 0, 0};
constexpr RGB16 kLight{0xDF00, 0xDF00, 0xDF00};

class BevelTest : public WinPortFixture {
protected:
    void SetUp() override {
        WinPortFixture::SetUp();
        // The four colours differ from each other, so a pixel read back tells which setting it was
        // drawn with.
        UISettings& settings = GetUISettings();
        settings.threeDLook = 1;
        settings.colors[2] = kHighlight;
        settings.colors[3] = kShadow;
        settings.colors[4] = kDark;
        settings.colors[5] = kLight;
    }
    void TearDown() override {
        // The settings outlive a test. Without the reset the 3D switch and these colours would
        // carry over into the next one.
        InitUISettings();
        WinPortFixture::TearDown();
    }
};

constexpr COLORREF kShadowPixel = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kCanvasPixel = RGB(0x10, 0x20, 0x30);

TEST_F(BevelTest, SunkenBevelTakesTheEdgePixels) {
    MemoryCanvas canvas(12, 12);
    canvas.Clear(kCanvasPixel);
    RWinGDPort port(canvas.dc());
    DrawSunkenBevel(&port, {0, 0, 10, 10}, false);
    // Shadow is expected from 0 to 8 but highlight from 0 to 9: where the two meet, at (9, 0) and
    // (0, 9), the highlight takes the corner.
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(canvas.At(i, 0), kShadowPixel) << i;
        EXPECT_EQ(canvas.At(0, i), kShadowPixel) << i;
    }
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(canvas.At(i, 9), RGB(255, 255, 255)) << i;
        EXPECT_EQ(canvas.At(9, i), RGB(255, 255, 255)) << i;
    }
    EXPECT_EQ(canvas.At(1, 1), kCanvasPixel);
    EXPECT_EQ(canvas.At(10, 10), kCanvasPixel);
    // The pen still holds the highlight, so the bottom and right edges were drawn last.
    EXPECT_EQ(port.GetPenColor(), kHighlight);
}

TEST_F(BevelTest, InnerRingLiesOneStepIn) {
    MemoryCanvas canvas(12, 12);
    canvas.Clear(kCanvasPixel);
    RWinGDPort port(canvas.dc());
    // The last argument asks for the second ring. On a 10 by 10 rectangle the outer ring runs
    // along 0 and 9, the inner one along 1 and 8.
    DrawRaisedBevel(&port, {0, 0, 10, 10}, true);
    EXPECT_EQ(canvas.At(1, 1), RGB(0xDF, 0xDF, 0xDF));  // inner top-left: 3D light
    EXPECT_EQ(canvas.At(8, 1), kShadowPixel);           // inner top-right corner
    EXPECT_EQ(canvas.At(1, 8), kShadowPixel);           // inner bottom-left corner
    EXPECT_EQ(canvas.At(9, 0), RGB(0, 0, 0));           // outer top-right corner
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(2, 2), kCanvasPixel);
}

TEST_F(BevelTest, OpenTopFrameDrawsOnlyTheSidesAtTheTop) {
    MemoryCanvas canvas(12, 12);
    canvas.Clear(kCanvasPixel);
    RWinGDPort port(canvas.dc());
    DrawOpenTopFrame(&port, {0, 0, 10, 10});
    for (int v = 0; v < 2; ++v) {
        for (int h = 0; h < 10; ++h) {
            // Row 0 may hold ink at 0 and 9, row 1 also at 1 and 8: the sides are two pixels thick
            // by the second row, and nothing crosses between them.
            const bool side = h == 0 || h == 9 || (v == 1 && (h == 1 || h == 8));
            EXPECT_EQ(canvas.At(h, v) != kCanvasPixel, side) << h << "," << v;
        }
    }
    EXPECT_EQ(canvas.At(5, 9), RGB(0, 0, 0));
}

TEST_F(BevelTest, FramesWithoutThe3DLookArePlainAndBlack) {
    GetUISettings().threeDLook = 0;
    LoggingPort port;
    DrawSunkenFrameOrRect(&port, {0, 0, 10, 10});
    DrawOpenTopFrame(&port, {0, 0, 10, 10});
    // The three lines run down the left side, along the bottom and up the right side, so the top
    // stays open without the 3D look too.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"ResetPen", "ResetPen", "DrawLine 0 0 0 9",
                                                    "DrawLine 0 9 9 9", "DrawLine 9 9 9 0"}));
}

TEST_F(BevelTest, EtchedAndThinFramesUseShadowAndHighlight) {
    LoggingPort port;
    DrawThinSunkenFrame(&port, {0, 0, 4, 4});
    // The log writes a pen as mode, kind, width and three components in decimal: 0x8000 reads
    // 32768 and 0xFFFF reads 65535.
    const std::string shadow = "SetPen 4 0 1 32768 32768 32768";
    const std::string highlight = "SetPen 4 0 1 65535 65535 65535";
    EXPECT_EQ(port.calls,
              (std::vector<std::string>{shadow, "DrawLine 0 0 3 0", "DrawLine 0 0 0 3", highlight,
                                        "DrawLine 0 3 4 3", "DrawLine 3 0 3 4"}));
    // The etched frame's calls are picked by index below, so the log has to start empty.
    port.calls.clear();
    DrawEtchedFrame(&port, {0, 0, 4, 4});
    // One ring takes six calls: a pen with two lines, then the other pen with two lines. Two rings
    // make twelve, so the inner ring starts at 6 and changes its pen at 9. The count is asserted
    // first because a shorter log would be read past its end.
    ASSERT_EQ(port.calls.size(), 12u);
    EXPECT_EQ(port.calls[6], shadow);     // inner bottom-right
    EXPECT_EQ(port.calls[9], highlight);  // inner top-left
}

TEST(PolygonBufferTest, StartAddAndOffsetKeepTheBounds) {
    PolygonBuffer polygon;
    polygon.Init(4);
    EXPECT_EQ(polygon.GetPointCount(), 0);
    // The first word holds the length in bytes: five header words of two bytes make 10, and a
    // point adds two words, so one point gives 14.
    EXPECT_EQ(polygon.start[0], 10);
    polygon.Start(1, 2);
    EXPECT_EQ(polygon.start[0], 14);
    polygon.Offset(10, 20);
    ShortRect bounds;
    polygon.GetBounds(&bounds);
    // Offset has to move the bounds along with the points: (1, 2) goes to (11, 22), which reads as
    // top 22, left 11.
    EXPECT_EQ(bounds, (ShortRect{22, 11, 22, 11}));
    EXPECT_EQ(polygon.GetPoints()[0], 11);
    EXPECT_EQ(polygon.GetPoints()[1], 22);
    polygon.AddPoint(-5, 40);
    polygon.AddPoint(30, 0);
    polygon.GetBounds(&bounds);
    EXPECT_EQ(bounds, (ShortRect{0, -5, 40, 30}));
    EXPECT_EQ(polygon.GetPointCount(), 3);
}

TEST(PolygonBufferTest, PointsBeyondTheRoomAreIgnored) {
    PolygonBuffer polygon;
    polygon.Init(2);
    polygon.Start(0, 0);
    polygon.AddPoint(1, 1);
    // There is room for two points. The third must not stretch the bounds either, or they would
    // describe a point that is not stored.
    polygon.AddPoint(9, 9);
    EXPECT_EQ(polygon.GetPointCount(), 2);
    ShortRect bounds;
    polygon.GetBounds(&bounds);
    EXPECT_EQ(bounds, (ShortRect{0, 0, 1, 1}));
    PolygonBuffer large;
    large.InitLarge();
    large.Start(0, 0);
    // Start and this loop offer 8100 points, of which the large buffer keeps 8000.
    for (int32_t i = 1; i < 8100; ++i) large.AddPoint(i, i);
    EXPECT_EQ(large.GetPointCount(), 8000);
}

TEST(PolygonBufferTest, FailedAllocationThrowsInsteadOfBuildingOnNull) {
    ASSERT_EQ(gTopHandler, nullptr);
    {
        // The inner scope ends the exhaustion before the next allocation, which has to succeed.
        ExhaustedPool pool(sizeof(PolygonBuffer));
        EXPECT_THROW(delete new PolygonBuffer, std::bad_alloc);
    }
    auto* polygon = new PolygonBuffer;
    // A polygon without Init has no storage yet, and deleting it in that state must work.
    EXPECT_EQ(polygon->GetPoints(), nullptr);
    delete polygon;
}

// Without Start, the first point alone makes the bounds: the origin is no point of it.
TEST(PolygonBufferTest, FirstAddedPointSetsTheBounds) {
    PolygonBuffer polygon;
    polygon.Init(2);
    polygon.AddPoint(5, 7);
    ShortRect bounds;
    polygon.GetBounds(&bounds);
    EXPECT_EQ(bounds, (ShortRect{7, 5, 7, 5}));
}

TEST(PolygonBufferTest, CloneHoldsExactlyThePoints) {
    PolygonBuffer polygon;
    polygon.Init(10);
    polygon.Start(1, 2);
    polygon.AddPoint(3, 4);
    std::unique_ptr<PolygonBuffer> copy(polygon.Clone());
    EXPECT_EQ(copy->GetPointCount(), 2);
    // Room for ten points shrinks to the two in use: five header words and two words for each
    // point. That is why the point added below is dropped.
    EXPECT_EQ(copy->limit - copy->start, 5 + 4);
    EXPECT_TRUE(std::equal(polygon.start, polygon.end, copy->start, copy->end));
    copy->AddPoint(5, 6);
    EXPECT_EQ(copy->GetPointCount(), 2);
}

TEST(DitherTableTest, CubeColoursAreExactAndOthersMix) {
    DitherTable table;
    RGB16 a, b;
    EXPECT_EQ(table.Lookup({0x3333, 0x6666, 0xCCCC}, &a, &b), 0);
    EXPECT_EQ(a, (RGB16{0x3333, 0x6666, 0xCCCC}));
    // 0x8000 lies between the cube steps 0x6666 and 0x9999, about halfway, so it needs both
    // colours; 0 means that the first colour alone is exact.
    EXPECT_EQ(table.Lookup({0x8000, 0x8000, 0x8000}, &a, &b), 4);
    EXPECT_EQ(a, (RGB16{0x9999, 0x9999, 0x9999}));
    EXPECT_EQ(b, (RGB16{0x6666, 0x6666, 0x6666}));
    EXPECT_EQ(table.Lookup(kWhiteRGB16, &a, &b), 0);
    EXPECT_EQ(a, kWhiteRGB16);
    EXPECT_EQ(table.Lookup(kBlackRGB16, &a, &b), 0);
    EXPECT_EQ(a, kBlackRGB16);
}

// Every colour is approximated within a quarter of a cube step.
TEST(DitherTableTest, MixesStayCloseToTheColour) {
    DitherTable table;
    // The counter is wider than a component so that it can pass 0xFFFF and end the loop. Red rises
    // while green falls and blue rises at half the pace, which gives the components different
    // positions between cube steps.
    for (uint32_t c = 0; c <= 0xFFFF; c += 0x0777) {
        const RGB16 color{static_cast<uint16_t>(c), static_cast<uint16_t>(0xFFFF - c),
                          static_cast<uint16_t>(c / 2)};
        RGB16 a, b;
        const int32_t k = table.Lookup(color, &a, &b);
        ASSERT_LE(k, 4);
        const RGB16 mix{MixComponent(a.red, b.red, k), MixComponent(a.green, b.green, k),
                        MixComponent(a.blue, b.blue, k)};
        // A cube step is 0x3333, and a quarter of it is 0xCCC after rounding down.
        EXPECT_LE(ColorDistance(mix, color), 0xCCC) << std::hex << c;
    }
}

TEST(DitherTableTest, HelpersFollowTheirRules) {
    RGB16 color;
    // The 5 is binary 101 and raises red from step 1 to 2 and blue from 3 to 4; green stays at 2.
    MakeCubeColor(&color, 1, 2, 3, 5);
    EXPECT_EQ(color, (RGB16{0x6666, 0x6666, 0xCCCC}));
    EXPECT_EQ(MixComponent(0, 0x3333, 4), 0x1999);
    // The differences are 4, 8 and 1; the largest one counts, not their sum of 13.
    EXPECT_EQ(ColorDistance({1, 10, 100}, {5, 2, 99}), 8);
    // Rows are k and columns are best. Ratio 0 suits any column, the odd ratios none, 2 the
    // columns 1 to 3, and 4 the columns 1 to 4.
    const bool preferred[5][5] = {{true, true, true, true, true},
                                  {false, false, false, false, false},
                                  {false, true, true, true, false},
                                  {false, false, false, false, false},
                                  {false, true, true, true, true}};
    for (int k = 0; k < 5; ++k)
        for (int best = 0; best < 5; ++best)
            EXPECT_EQ(IsPreferredMixRatio(k, best), preferred[k][best]) << k << " " << best;
}

TEST(PortColorsTest, AllSixteenBitsCount) {
    EXPECT_TRUE(ColorsEqual({1, 2, 3}, {1, 2, 3}));
    EXPECT_TRUE(ColorsDiffer({1, 2, 3}, {1, 2, 4}));
    EXPECT_EQ(ColorToCOLORREF({0x12FF, 0x3400, 0x56AA}), RGB(0x12, 0x34, 0x56));
    // The conversion keeps the high byte of a component, so the way back fills the low byte with
    // zero: 0x12FF returns as 0x1200.
    EXPECT_EQ(ColorFromCOLORREF(RGB(0x12, 0x34, 0x56)), (RGB16{0x1200, 0x3400, 0x5600}));
}

TEST(DeviceInfoTest, TheBaseHasNoDevicesToWalk) {
    RGDDeviceInfo info;
    int16_t depth = 7;
    EXPECT_EQ(RaisedCode([&] { info.NextDevice(&depth); }), kFailNotImplemented);
    // The failure comes before the output is written, so the caller's value survives.
    EXPECT_EQ(depth, 7);
}

}  // namespace
