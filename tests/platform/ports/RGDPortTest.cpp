/*
 * Pins down what the base port and the base offscreen bitmap do by themselves. Most drawing calls
 * on the base port raise one particular failure, while a few hooks quietly do nothing and the pen,
 * colour and origin state really works. Small derived classes record what the base's bitmap
 * placement hands on to DrawBitmap. Another test installs a maker and a releaser for the COM
 * wrapper, which are shared by the ports and so have to be removed again at its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

// The operations a port must provide itself; the base raises the port failure for each.
TEST(RGDPortTest, UnimplementedOperationsRaiseThePortFailure) {
    RGDPort port;
    const ShortRect rect{0, 0, 10, 10};
    const RString15 text("abc");
    RGB16 color;
    // Stand-ins never read: the base raises before it looks at its arguments.
    alignas(16) unsigned char storage[64] = {};
    const auto& polygon = *reinterpret_cast<const PolygonBuffer*>(storage);
    const auto& style = *reinterpret_cast<const UITextStyle*>(storage);
    // The calls are stored as closures over the locals above by reference, so the table must stay
    // within this scope. The name beside a call tells in the output which operation did not raise.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"GetPixel", [&] { EXPECT_FALSE(port.GetPixel(&color, 1, 1)); }},
        {"SetPen", [&] { port.SetPen(4, 0, 1, 0, 0, 0); }},
        {"SetFill", [&] { port.SetFill(0, 1, 2, 3); }},
        {"ResetFill", [&] { port.ResetFill(); }},
        {"DrawLine", [&] { port.DrawLine(0, 0, 1, 1); }},
        {"MoveTo", [&] { port.MoveTo(0, 0); }},
        {"LineTo", [&] { port.LineTo(1, 1); }},
        {"EraseRect", [&] { port.EraseRect(rect); }},
        {"InvertRect", [&] { port.InvertRect(rect); }},
        {"FrameRect", [&] { port.FrameRect(rect); }},
        {"FillRectWithColor", [&] { port.FillRectWithColor(rect, 1, 2, 3); }},
        {"PaintRect", [&] { port.PaintRect(rect); }},
        {"DimRect", [&] { port.DimRect(rect); }},
        {"FrameRoundRect", [&] { port.FrameRoundRect(rect, 3); }},
        {"FillRoundRectWithColor", [&] { port.FillRoundRectWithColor(rect, 1, 2, 3, 4); }},
        {"PaintRoundRect", [&] { port.PaintRoundRect(rect, 3); }},
        {"FrameOval", [&] { port.FrameOval(rect); }},
        {"FillOvalWithColor", [&] { port.FillOvalWithColor(rect, 1, 2, 3); }},
        {"DrawOval", [&] { port.DrawOval(rect); }},
        {"FrameArc", [&] { port.FrameArc(rect, kFixedZero, kFixedOne); }},
        {"FramePolygon", [&] { port.FramePolygon(polygon); }},
        {"FillPolygonWithColor", [&] { port.FillPolygonWithColor(polygon, 1, 2, 3); }},
        {"PaintPolygon", [&] { port.PaintPolygon(polygon); }},
        {"DrawTextInRect", [&] { port.DrawTextInRect(rect, text, 0, 0); }},
        {"TextWidth", [&] { EXPECT_EQ(port.TextWidth(text), 0); }},
        {"SetTextStyle", [&] { port.SetTextStyle(style); }},
        {"SetBackColor", [&] { port.SetBackColor(color); }},
        {"DrawBitmap", [&] { port.DrawBitmap(nullptr, rect, rect, 0); }},
        {"CopyBitsFrom", [&] { port.CopyBitsFrom(&port, rect); }},
        {"GetNearestColor", [&] { port.GetNearestColor(color, &color); }},
        {"SetOffscreenTarget", [&] { EXPECT_EQ(port.SetOffscreenTarget(nullptr, 0, 0), nullptr); }},
        {"SetPixel", [&] { port.SetPixel(1, 1, color); }},
        {"FloodFill", [&] { EXPECT_FALSE(port.FloodFill(1, 1, color, color)); }},
    };
    // A new operation that the base leaves to its derived ports needs a row here to be covered.
    for (const auto& [name, call] : operations)
        EXPECT_EQ(RaisedCode(call), kFailPortNotImplemented) << name;
}

TEST(RGDPortTest, HooksAnswerTheirConstants) {
    RGDPort port;
    EXPECT_FALSE(port.IsDrawingOffscreen());
    int32_t visits = 0;
    LinePointCallback record{[](int32_t, int32_t, void* count) { ++*static_cast<int32_t*>(count); },
                             &visits};
    // A code of 0 means that nothing was raised. The base must not call back either, so the count
    // stays at 0 for a line that has points.
    EXPECT_EQ(RaisedCode([&] { port.EnumerateLinePoints(0, 0, 9, 9, record); }), 0);
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(RaisedCode([&] { port.PlayRecording(nullptr); }), 0);
}

TEST(RGDPortTest, KeepsColoursPenAndOrigin) {
    RGDPort port;
    EXPECT_EQ(port.GetForeColor(), kBlackRGB16);
    EXPECT_FALSE(port.GetDitherColors());
    EXPECT_EQ(port.GetOffscreenTarget(), nullptr);
    EXPECT_EQ(*port.GetOriginAddress(), kZeroLongPoint);

    port.SetForeColor({1, 2, 3});
    EXPECT_EQ(port.GetForeColor(), (RGB16{1, 2, 3}));
    // ResetPen touches the foreground colour as well as the pen: it goes back to black.
    port.ResetPen();
    EXPECT_EQ(port.GetForeColor(), kBlackRGB16);

    // The state setter stores mode, kind, width and colour without drawing anything, so it works
    // on the base, where SetPen itself raises.
    port.SetPenState(3, 2, 5, 7, 8, 9);
    EXPECT_EQ(port.GetPenMode(), 3);
    EXPECT_EQ(port.GetPenKind(), 2);
    EXPECT_EQ(port.GetPenWidth(), 5);
    EXPECT_EQ(port.GetPenColor(), (RGB16{7, 8, 9}));

    // This point type takes the vertical value first: -40 is v and 25 is h.
    port.SetOrigin({-40, 25});
    EXPECT_EQ(port.GetOriginAddress()->v, -40);
    EXPECT_EQ(port.GetOriginAddress()->h, 25);
    port.SetDitherColors(true);
    EXPECT_TRUE(port.GetDitherColors());
}

// Remembers the port it was made for, so the test can tell that the maker was handed the right
// one.
struct FakeWrapper {
    RGDPort* port;
};

// The maker and the releaser are plain functions without captures, so their counts live in
// globals. The test zeroes them before it installs the pair.
int gMade = 0;
int gReleased = 0;

// The wrapper belongs to the port from here on and comes back through ReleaseWrapper.
void* MakeWrapper(RGDPort* port) {
    ++gMade;
    return new FakeWrapper{port};
}

void ReleaseWrapper(void* wrapper) {
    ++gReleased;
    delete static_cast<FakeWrapper*>(wrapper);
}

TEST(RGDPortTest, COMInterfaceComesFromTheInstalledMakerOnce) {
    {
        RGDPort port;
        // With no maker installed a port has no interface to give, and that is not a failure.
        EXPECT_EQ(port.GetCOMInterface(), nullptr);
    }
    gMade = gReleased = 0;
    InstallPortCOMInterface(MakeWrapper, ReleaseWrapper);
    {
        RGDPort port;
        void* first = port.GetCOMInterface();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(static_cast<FakeWrapper*>(first)->port, &port);
        // The second request must return the stored wrapper. Asking the maker again would give
        // another pointer and a count of 2.
        EXPECT_EQ(port.GetCOMInterface(), first);
        EXPECT_EQ(gMade, 1);
    }
    // The port has left its scope by now, and its end is what releases the wrapper. The releaser
    // must therefore stay installed until the port is gone.
    EXPECT_EQ(gReleased, 1);
    // Takes the pair out again, since later ports in this process would otherwise get fake
    // wrappers.
    InstallPortCOMInterface(nullptr, nullptr);
}

// A bitmap of 30 x 20 pixels that notes nothing itself; the port notes the copy.
class SizedBitmap : public ROffscreenBitmap {
public:
    void GetSize(int16_t* width, int16_t* height, int16_t* depth) override {
        *width = 30;
        *height = 20;
        *depth = 32;
    }
};

// Keeps the rectangles of the last DrawBitmap call by value, since the caller's own may be gone
// when the test looks. The mode starts at -1 so that a call with mode 0 can be told from no call.
class BitmapPort : public RGDPort {
public:
    void DrawBitmap(ROffscreenBitmap*, const ShortRect& s, const ShortRect& d,
                    int32_t mode) override {
        source = s;
        destination = d;
        lastMode = mode;
    }
    ShortRect source;
    ShortRect destination;
    int32_t lastMode = -1;
};

TEST(RGDPortTest, PlacesBitmaps) {
    SizedBitmap bitmap;
    BitmapPort port;
    // This point gives the horizontal value first, unlike the origin's type: left 5 and top 7.
    // With 30 by 20 pixels the right edge is 5 + 30 = 35 and the bottom 7 + 20 = 27.
    port.DrawBitmapAt(&bitmap, {5, 7}, 3);
    EXPECT_EQ(port.source, (ShortRect{0, 0, 20, 30}));
    EXPECT_EQ(port.destination, (ShortRect{7, 5, 27, 35}));
    EXPECT_EQ(port.lastMode, 3);

    // Here the whole bitmap is drawn unscaled at the top left of the first rectangle: 2 + 20 = 22
    // and 4 + 30 = 34. The second rectangle has no influence.
    port.DrawBitmapPlaced(&bitmap, {2, 4, 12, 14}, {100, 100, 200, 200}, 0, 1);
    EXPECT_EQ(port.source, (ShortRect{0, 0, 20, 30}));
    EXPECT_EQ(port.destination, (ShortRect{2, 4, 22, 34}));

    // A 10 x 10 source centred in 25 x 15: the odd pixel goes to the right and bottom.
    port.DrawBitmapPlaced(&bitmap, {2, 4, 12, 14}, {100, 200, 115, 225}, 1, 2);
    EXPECT_EQ(port.source, (ShortRect{2, 4, 12, 14}));
    // Vertically 15 - 10 leaves 5, and half of it rounded down is 2, so the top is 102.
    // Horizontally 25 - 10 leaves 15, which gives 7 and a left edge of 207.
    EXPECT_EQ(port.destination, (ShortRect{102, 207, 112, 217}));

    // The last two arguments, 2 and 0, form a combination that is refused with the general
    // failure, while a null bitmap has a failure code of its own.
    EXPECT_EQ(RaisedCode([&] { port.DrawBitmapPlaced(&bitmap, {}, {}, 2, 0); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] { port.DrawBitmapAt(nullptr, {}, 0); }), kFailNullObject);
}

TEST(ROffscreenBitmapTest, BaseOperationsAreAbstractOrEmpty) {
    ROffscreenBitmap bitmap;
    int16_t a = 0, b = 0, c = 0, d = 0;
    int32_t rowBytes = 0;
    EXPECT_EQ(RaisedCode([&] { bitmap.Allocate(8, 4, 4, false); }), kFailNotImplemented);
    EXPECT_EQ(RaisedCode([&] { bitmap.GetSize(&a, &b, &c); }), kFailNotImplemented);
    EXPECT_EQ(RaisedCode([&] { bitmap.GetBaseAddress(&rowBytes); }), kFailNotImplemented);
    EXPECT_EQ(RaisedCode([&] { bitmap.GetChannelOrder(&a, &b, &c, &d); }), kFailNotImplemented);
    EXPECT_EQ(RaisedCode([&] { bitmap.CopyToPort(nullptr, {}, {}, 0); }), kFailNotImplemented);
    // These two are optional abilities: the base answers false instead of raising.
    EXPECT_FALSE(bitmap.SetTransparent(true));
    EXPECT_FALSE(bitmap.TakeChangedFlag(0, 0, 0));
}

}  // namespace
