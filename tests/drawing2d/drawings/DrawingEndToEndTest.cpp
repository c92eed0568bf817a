#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/ports/TPaintExpandingPort.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/tokens/DrawingTokenReader.h"
#include "drawing2d/tokens/TDrawingWriter.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/drawing2d/ColorTestSupport.h"
#include "tests/support/drawing2d/GlyphTestServices.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/winsys/GdiTestSupport.h"

using test_support::P;
using test_support::Rgb;

namespace {

constexpr int32_t kOne = 0x10000;

// Paints plain paths into a canvas, one pixel per drawing unit, v downward from 40; a clip
// outline clips to its bounding box, which is exact for the rectangles drawn here.
class CanvasPainter : public TPaintExpandingPort {
public:
    explicit CanvasPainter(Canvas& canvas) : canvas_(canvas) {}

    void BeginGroup(const TShapeAttributes& attributes) override {
        TPaintExpandingPort::BeginGroup(attributes);
        if (IsRecording()) return;
        groups_.push_back(attributes.type);
        clipNext_ = attributes.type == TShapeAttributes::kClippingGroup;
    }
    void EndGroup() override {
        const bool recording = IsRecording();
        if (!recording && !groups_.empty()) {
            if (groups_.back() == TShapeAttributes::kClippingGroup)
                SelectClipRgn(canvas_.dc(), nullptr);
            groups_.pop_back();
        }
        TPaintExpandingPort::EndGroup();
    }
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override {
        TPaintExpandingPort::BeginPath(start, style);
        style_ = style;
        points_.assign(1, Device(start));
    }
    void LineTo(const FixedVector2& end) override {
        TPaintExpandingPort::LineTo(end);
        points_.push_back(Device(end));
    }
    void EndPath() override {
        const bool recording = IsRecording();
        TPaintExpandingPort::EndPath();
        if (recording) return;
        if (clipNext_) {
            Clip();
        } else if (style_.hasFill) {
            uint16_t r, g, b;
            style_.fillColour.GetRGB16(&r, &g, &b);
            HBRUSH brush = CreateSolidBrush(RGB(r >> 8, g >> 8, b >> 8));
            HGDIOBJ oldBrush = SelectObject(canvas_.dc(), ToGdiObject(brush));
            HGDIOBJ oldPen = SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
            Polygon(canvas_.dc(), points_.data(), static_cast<int>(points_.size()));
            SelectObject(canvas_.dc(), oldPen);
            SelectObject(canvas_.dc(), oldBrush);
            DeleteObject(ToGdiObject(brush));
        }
    }

private:
    static POINT Device(const FixedVector2& p) { return {p.x >> 16, 40 - (p.y >> 16)}; }
    void Clip() {
        clipNext_ = false;
        LONG left = 1000, top = 1000, right = -1000, bottom = -1000;
        for (const POINT& p : points_) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        HRGN region = CreateRectRgn(left, top, right, bottom);
        SelectClipRgn(canvas_.dc(), region);
        DeleteObject(ToGdiObject(region));
    }

    Canvas& canvas_;
    std::vector<int32_t> groups_;
    bool clipNext_ = false;
    TPaintStyle style_;
    std::vector<POINT> points_;
};

// A gradient definition and a rectangle painted with it, inside a group.
void SendScene(TDrawingPort& port) {
    port.BeginDrawing(TDrawingHeader());
    TGradient gradient;
    gradient.name.AssignNulTerminated("ramp");
    gradient.type = 1;
    port.BeginGradient(gradient);
    for (const ColorValue& colour : {Rgb(0, 0, 0), Rgb(kOne, kOne, kOne)}) {
        TGradientStop stop;
        stop.colour = colour;
        port.AddGradientStop(stop);
    }
    port.EndGradient();
    port.BeginGroup(TShapeAttributes());
    TPaintStyle style;
    style.hasFill = 1;
    style.gradient.name.AssignNulTerminated("ramp");
    style.gradient.type = 1;
    style.gradient.length = 32 * kOne;
    style.gradient.originH = 10 * kOne;
    port.BeginPath(P(10, 10), style);
    port.LineTo(P(42, 10));
    port.LineTo(P(42, 26));
    port.LineTo(P(10, 26));
    port.LineTo(P(10, 10));
    port.EndPath();
    port.EndGroup();
    port.EndDrawing();
}

std::string Tokens(const TDrawing& drawing) {
    TaggedText::ResetSettings(false);
    RMemoryStream stream;
    WriteDrawingTokens(stream, &drawing);
    return test_support::Written(stream);
}

TEST(DrawingEndToEnd, AStreamStoredReadAndStoredAgainIsTheSame) {
    test_support::SquareGlyphServices services;
    CatchFrame frame;
    TDrawing drawing;
    SendScene(drawing);
    const std::string written = Tokens(drawing);
    test_support::TextSource source(written.substr(written.find('{')));
    FontList fonts;
    std::unique_ptr<TDrawing> read(ReadDrawingTokens(source.stream(), fonts, nullptr));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Tokens(*read), written);
    EXPECT_EQ(read->GetShape(1)->GetFirstPoint()->Position(), P(10, 10));
}

TEST(DrawingEndToEnd, TheSameStreamPaintsAGradientInsideItsOutline) {
    CatchFrame frame;
    Canvas canvas(60, 40);
    CanvasPainter painter(canvas);
    SendScene(painter);
    // The rectangle covers x 10 .. 42 and rows 14 .. 30; the ramp darkens to the left.
    const auto grey = [&](int x, int y) { return GetRValue(canvas.At(x, y)); };
    EXPECT_LT(grey(11, 20), 40);
    EXPECT_GT(grey(40, 20), 200);
    for (int x = 12; x < 40; x += 4) EXPECT_LE(grey(x, 20), grey(x + 4, 20)) << x;
    // Nothing outside the outline, though the bands reach beyond it.
    for (int x : {5, 9, 43, 55}) EXPECT_EQ(canvas.At(x, 20), RGB(255, 255, 255)) << x;
    EXPECT_EQ(canvas.At(20, 12), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(20, 32), RGB(255, 255, 255));
}

}  // namespace
