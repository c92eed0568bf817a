/*
 * Takes small scenes through the drawing code from end to end, once as stored text that is read
 * and written again, and otherwise as pixels on a GDI canvas. The scenes are sent to a plain
 * drawing port, so the same calls can fill a drawing or drive the painter. The painter relies on
 * its base class to expand gradients and patterns into plain paths, and itself fills polygons and
 * keeps the clip region in step with the groups. The pixel checks compare the canvas with the
 * outlines, turning rows into drawing units by v = 40 - y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
#include "winsys/gdi/PngWriter.h"

using test_support::P;
using test_support::Rgb;

namespace {

constexpr int32_t kOne = 0x10000;

// Paints plain paths into a canvas, one pixel per drawing unit, v downward from 40; a
// clipping group clips to its outline within the clip of the groups around it.
class CanvasPainter : public TPaintExpandingPort {
public:
    // Only a reference is kept, so the canvas must outlive the painter.
    explicit CanvasPainter(Canvas& canvas) : canvas_(canvas) {}

    void BeginGroup(const TShapeAttributes& attributes) override {
        TPaintExpandingPort::BeginGroup(attributes);
        if (IsRecording()) return;
        // EndGroup receives no attributes, so the type is stacked here to tell it whether there is
        // a clip to restore.
        groups_.push_back(attributes.type);
        clipNext_ = attributes.type == TShapeAttributes::kClippingGroup;
        if (clipNext_) {
            HRGN saved = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when the device context has a clip region and has copied
            // it into saved. Otherwise the region is dropped and null stands for no clip.
            if (GetClipRgn(canvas_.dc(), saved) != 1) {
                DeleteObject(ToGdiObject(saved));
                saved = nullptr;
            }
            savedClips_.push_back(saved);
        }
    }
    void EndGroup() override {
        // Read before the base class ends the group, so that the answer matches the one BeginGroup
        // acted on and the stacks are popped only for groups that were pushed.
        const bool recording = IsRecording();
        if (!recording && !groups_.empty()) {
            if (groups_.back() == TShapeAttributes::kClippingGroup) {
                // Selecting null removes the clip altogether. A real region is copied by the call,
                // so the saved one can be deleted straight after.
                SelectClipRgn(canvas_.dc(), savedClips_.back());
                if (savedClips_.back()) DeleteObject(ToGdiObject(savedClips_.back()));
                savedClips_.pop_back();
            }
            groups_.pop_back();
        }
        TPaintExpandingPort::EndGroup();
    }
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override {
        TPaintExpandingPort::BeginPath(start, style);
        style_ = style;
        // Replaces the points of the previous path, so points_ describes just the latest one.
        points_.assign(1, Device(start));
    }
    void LineTo(const FixedVector2& end) override {
        TPaintExpandingPort::LineTo(end);
        points_.push_back(Device(end));
    }
    void EndPath() override {
        // Taken before the base call, so it describes the path being ended and not the state the
        // base class leaves behind. A recorded path is neither painted nor used as a clip here.
        const bool recording = IsRecording();
        TPaintExpandingPort::EndPath();
        if (recording) return;
        // The outline of a clipping group is used up as a clip and is not painted, whatever its
        // style says.
        if (clipNext_) {
            Clip();
        } else if (style_.hasFill) {
            uint16_t r, g, b;
            // The colour parts have 16 bits and RGB wants 8, so the high byte is kept: 0xFFFF
            // becomes 255.
            style_.fillColour.GetRGB16(&r, &g, &b);
            HBRUSH brush = CreateSolidBrush(RGB(r >> 8, g >> 8, b >> 8));
            HGDIOBJ oldBrush = SelectObject(canvas_.dc(), ToGdiObject(brush));
            // Without this the pen of the device context would draw a border over the edge pixels
            // of every band and tile.
            HGDIOBJ oldPen = SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
            Polygon(canvas_.dc(), points_.data(), static_cast<int>(points_.size()));
            // The old pen and brush go back first, because a brush must not be deleted while it is
            // selected into a device context.
            SelectObject(canvas_.dc(), oldPen);
            SelectObject(canvas_.dc(), oldBrush);
            DeleteObject(ToGdiObject(brush));
        }
    }

protected:
    bool GetClipBox(FixedVector2& minimum, FixedVector2& maximum) override {
        RECT box;
        if (::GetClipBox(canvas_.dc(), &box) == ERROR) return false;
        // Flipping v swaps top and bottom: the device box 20, 10, 40, 30 becomes (20, 10) to (40,
        // 30), and its bottom edge gives the minimum. The box is in drawing units before any group
        // transform.
        minimum = P(box.left, 40 - box.bottom);
        maximum = P(box.right, 40 - box.top);
        return true;
    }

private:
    // Through the group transforms, which place the tiles of a pattern.
    POINT Device(const FixedVector2& p) const {
        const FixedVector2 q = ApplyTransform2D(&GetCurrentTransform(), &p);
        // The shift by 16 drops the fraction, rounding toward minus infinity, so (10.5, 10.5)
        // lands on device point (10, 30), just as (10, 10) does.
        return {q.x >> 16, 40 - (q.y >> 16)};
    }
    void Clip() {
        // Cleared so that the next path in the group is painted and not taken for another outline.
        clipNext_ = false;
        HRGN region = CreatePolygonRgn(points_.data(), static_cast<int>(points_.size()), ALTERNATE);
        // RGN_AND narrows the present clip instead of replacing it, which keeps nested clipping
        // groups inside their parents. The region is copied, so it is deleted here.
        ExtSelectClipRgn(canvas_.dc(), region, RGN_AND);
        DeleteObject(ToGdiObject(region));
    }

    Canvas& canvas_;
    std::vector<int32_t> groups_;
    // The clip around each open clipping group; null for none.
    std::vector<HRGN> savedClips_;
    // True from the start of a clipping group until its first path ends.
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
    // The style refers to the gradient by name, so the definition has to be sent before the path.
    style.gradient.name.AssignNulTerminated("ramp");
    style.gradient.type = 1;
    // The ramp starts at 10 and is 32 long, so it ends at 42, the right edge of the rectangle.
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

void SendOutline(TDrawingPort& port, const std::vector<FixedVector2>& corners,
                 const TPaintStyle& style) {
    port.BeginPath(corners.front(), style);
    // The index runs one past the last corner and wraps to 0, which closes the outline: three
    // corners give lines to 1, 2 and 0. The list must not be empty.
    for (size_t i = 1; i <= corners.size(); i++) port.LineTo(corners[i % corners.size()]);
    port.EndPath();
}

TPaintStyle Filled(const ColorValue& colour) {
    TPaintStyle style;
    style.hasFill = 1;
    style.fillColour = colour;
    return style;
}

const std::vector<FixedVector2> kTriangle{P(4, 4), P(28, 4), P(16, 36)};
const std::vector<FixedVector2> kDiamond{P(44, 8), P(56, 20), P(44, 32), P(32, 20)};
// Wider than the diamond but lower: it cuts the diamond, which spans v 8 to 32, down to v 14 to
// 26.
const std::vector<FixedVector2> kBar{P(30, 14), P(58, 14), P(58, 26), P(30, 26)};

// A triangle with a red-to-blue ramp, and a diamond tiled green and black inside a
// clipping group whose outline is a bar across it.
void SendOutlinedScene(TDrawingPort& port) {
    port.BeginDrawing(TDrawingHeader());
    TGradient gradient;
    gradient.name.AssignNulTerminated("ramp");
    gradient.type = 1;
    port.BeginGradient(gradient);
    for (const ColorValue& colour : {Rgb(kOne, 0, 0), Rgb(0, 0, kOne)}) {
        TGradientStop stop;
        stop.colour = colour;
        port.AddGradientStop(stop);
    }
    port.EndGradient();
    TPattern pattern;
    pattern.name.AssignNulTerminated("tiles");
    pattern.tileMaximum = P(4, 4);
    port.BeginPattern(pattern);
    SendOutline(port, {P(0, 0), P(4, 0), P(4, 4), P(0, 4)}, Filled(Rgb(0, kOne, 0)));
    // Painted over the green square, so each 4 x 4 tile has a black lower-left quarter of 2 x 2.
    SendOutline(port, {P(0, 0), P(2, 0), P(2, 2), P(0, 2)}, Filled(Rgb(0, 0, 0)));
    port.EndPattern();

    TPaintStyle ramp;
    ramp.hasFill = 1;
    ramp.gradient.name.AssignNulTerminated("ramp");
    ramp.gradient.type = 1;
    ramp.gradient.length = 24 * kOne;
    // From 4 to 28, the width of the triangle's base.
    ramp.gradient.originH = 4 * kOne;
    SendOutline(port, kTriangle, ramp);
    TShapeAttributes clip;
    clip.type = TShapeAttributes::kClippingGroup;
    port.BeginGroup(clip);
    // Must be the first path in the group, since the painter takes that one as the clip.
    SendOutline(port, kBar, TPaintStyle());
    TPaintStyle tiles;
    tiles.hasFill = 1;
    tiles.pattern.name.AssignNulTerminated("tiles");
    SendOutline(port, kDiamond, tiles);
    port.EndGroup();
    port.EndDrawing();
}

// How far the device pixel's centre lies inside a convex outline given counter-clockwise in
// drawing units: negative outside.
double Depth(const std::vector<FixedVector2>& corners, int x, int y) {
    // Half a pixel is added to reach the centre: row 34 has its centre at v = 5.5.
    const double h = x + 0.5, v = 40 - (y + 0.5);
    double depth = 1e9;
    for (size_t i = 0; i < corners.size(); i++) {
        const FixedVector2& a = corners[i];
        const FixedVector2& b = corners[(i + 1) % corners.size()];
        const double ah = a.x / double(kOne), av = a.y / double(kOne);
        const double dh = b.x / double(kOne) - ah, dv = b.y / double(kOne) - av;
        // The cross product divided by the edge's length is the signed distance from the edge's
        // line, positive on its left, and the smallest one decides. Pixel (16, 34) is 1.5 above
        // the triangle's base and over 10 from the other sides, so its depth is 1.5. A repeated
        // corner would make an edge of length zero and a division by zero.
        depth = std::min(depth, (dh * (v - av) - dv * (h - ah)) / std::hypot(dh, dv));
    }
    return depth;
}

std::string Tokens(const TDrawing& drawing) {
    // The settings are shared, not part of the drawing, so they are reset before each write to
    // make two results comparable.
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
    // The reader gets the text from the first brace on; whatever the writer puts before it is
    // skipped. With no brace at all, substr would throw.
    test_support::TextSource source(written.substr(written.find('{')));
    FontList fonts;
    std::unique_ptr<TDrawing> read(ReadDrawingTokens(source.stream(), fonts, nullptr));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Tokens(*read), written);
    // Equal texts show only that reading and writing agree, so the geometry is checked as well.
    // The gradient definition takes no number: shape 1 is the rectangle.
    EXPECT_EQ(read->GetShape(1)->GetFirstPoint()->Position(), P(10, 10));
}

TEST(DrawingEndToEnd, TheSameStreamPaintsAGradientInsideItsOutline) {
    CatchFrame frame;
    Canvas canvas(60, 40);
    CanvasPainter painter(canvas);
    SendScene(painter);
    // The rectangle covers x 10 .. 42 and rows 14 .. 30; the ramp darkens to the left.
    const auto grey = [&](int x, int y) { return GetRValue(canvas.At(x, y)); };
    // On an even ramp the centre of pixel 11 is 1.5 of 32 units in, a grey of about 12, and pixel
    // 40 is 30.5 units in, about 243.
    EXPECT_LT(grey(11, 20), 40);
    EXPECT_GT(grey(40, 20), 200);
    // Neighbouring samples may fall in the same band, so equal greys are allowed but a step back
    // is not.
    for (int x = 12; x < 40; x += 4) EXPECT_LE(grey(x, 20), grey(x + 4, 20)) << x;
    // Nothing outside the outline, though the bands reach beyond it.
    for (int x : {5, 9, 43, 55}) EXPECT_EQ(canvas.At(x, 20), RGB(255, 255, 255)) << x;
    // Row 12 is at v = 27.5, above the top edge at 26; row 32 is at v = 7.5, below the bottom edge
    // at 10.
    EXPECT_EQ(canvas.At(20, 12), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(20, 32), RGB(255, 255, 255));
}

TEST(DrawingEndToEnd, BandsAndTilesStayInsideTheirClipOutlines) {
    CatchFrame frame;
    Canvas canvas(60, 40);
    CanvasPainter painter(canvas);
    SendOutlinedScene(painter);
    const std::string png =
        (std::filesystem::temp_directory_path() / "velmora-clip-outlines.png").string();
    EXPECT_TRUE(WriteDCPng(png.c_str(), canvas.dc())) << png;

    // Pixels a pixel away from an outline are wholly inside or outside it.
    const COLORREF white = RGB(255, 255, 255);
    bool sawGreen = false, sawBlack = false;
    for (int y = 4; y <= 36; y++) {
        for (int x = 4; x < 28; x++) {
            const double depth = Depth(kTriangle, x, y);
            const COLORREF pixel = canvas.At(x, y);
            if (depth < -1) {
                EXPECT_EQ(pixel, white) << x << "," << y;
            } else if (depth > 1) {
                // No colour between red and blue has any green, while bare white has 255, so this
                // also finds gaps between the bands.
                EXPECT_EQ(GetGValue(pixel), 0) << x << "," << y;
            }
        }
        for (int x = 32; x < 56; x++) {
            // The smaller depth is that of the overlap. Pixel (44, 10) is inside the diamond but
            // 3.5 above the bar, so it must stay white.
            const double depth = std::min(Depth(kDiamond, x, y), Depth(kBar, x, y));
            const COLORREF pixel = canvas.At(x, y);
            if (depth < -1) {
                EXPECT_EQ(pixel, white) << x << "," << y;
            } else if (depth > 1) {
                EXPECT_TRUE(pixel == RGB(0, 255, 0) || pixel == RGB(0, 0, 0)) << x << "," << y;
                sawGreen |= pixel == RGB(0, 255, 0);
                sawBlack |= pixel == RGB(0, 0, 0);
            }
        }
    }
    // A fill of one colour would pass every pixel check above, so both tile colours have to turn
    // up.
    EXPECT_TRUE(sawGreen && sawBlack);
    // The ramp runs from red on the left to blue on the right.
    EXPECT_GT(GetRValue(canvas.At(7, 34)), 200);
    // Row 34 lies near the base, where the triangle is wide enough for both ends of the ramp to
    // show.
    EXPECT_GT(GetBValue(canvas.At(25, 34)), 200);
    for (int x = 7; x < 23; x += 4)
        EXPECT_LE(GetBValue(canvas.At(x, 34)), GetBValue(canvas.At(x + 4, 34))) << x;
}

// A square pattern of the size given, green with a black lower-left quarter, over a
// square 400 units wide around the canvas.
void SendLargeTiledSquare(TDrawingPort& port, double tile) {
    port.BeginDrawing(TDrawingHeader());
    TPattern pattern;
    pattern.name.AssignNulTerminated("tiles");
    pattern.tileMaximum = P(tile, tile);
    port.BeginPattern(pattern);
    SendOutline(port, {P(0, 0), P(tile, 0), P(tile, tile), P(0, tile)}, Filled(Rgb(0, kOne, 0)));
    SendOutline(port, {P(0, 0), P(tile / 2, 0), P(tile / 2, tile / 2), P(0, tile / 2)},
                Filled(Rgb(0, 0, 0)));
    port.EndPattern();
    TPaintStyle tiles;
    tiles.hasFill = 1;
    tiles.pattern.name.AssignNulTerminated("tiles");
    // Reaches far past the 60 x 40 canvas on every side, so each pixel the clip leaves open must
    // be painted.
    SendOutline(port, {P(-170, -180), P(230, -180), P(230, 220), P(-170, 220)}, tiles);
    port.EndDrawing();
}

// Pixels of the box that are neither green nor black, and whether both colours were seen.
int UnpaintedPixels(const Canvas& canvas, const RECT& box, bool* sawBoth) {
    int unpainted = 0;
    bool green = false, black = false;
    for (int y = box.top; y < box.bottom; y++) {
        for (int x = box.left; x < box.right; x++) {
            const COLORREF pixel = canvas.At(x, y);
            green |= pixel == RGB(0, 255, 0);
            black |= pixel == RGB(0, 0, 0);
            unpainted += pixel != RGB(0, 255, 0) && pixel != RGB(0, 0, 0);
        }
    }
    *sawBoth = green && black;
    // A result of 0 means full coverage; which of the two colours a pixel has does not matter
    // here.
    return unpainted;
}

TEST(DrawingEndToEnd, ALargePatternFillPaintsWhatItsClipShows) {
    struct Case {
        double tile;
        RECT clip;
        bool sawBoth;  // whether the tiles are large enough to show their two colours
    };
    // 400 x 400 tiles over the square, of which some 600 meet the clip; then tiles a
    // sixteenth of a pixel wide, over a million in the whole canvas, drawn a pixel each.
    const Case cases[] = {{1, {20, 10, 40, 30}, false},
                          {4, {20, 10, 40, 30}, true},
                          {1.0 / 16, {0, 0, 60, 40}, false}};
    for (const Case& c : cases) {
        CatchFrame frame;
        Canvas canvas(60, 40);
        HRGN clip = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        // The clip is set before the painter sees any call, so it is the one that clipping groups
        // must narrow and later restore. The device context keeps its own copy.
        SelectClipRgn(canvas.dc(), clip);
        DeleteObject(ToGdiObject(clip));
        CanvasPainter painter(canvas);
        SendLargeTiledSquare(painter, c.tile);
        bool sawBoth = false;
        EXPECT_EQ(UnpaintedPixels(canvas, c.clip, &sawBoth), 0) << c.tile;
        // Both colours are demanded only where the case says so. With tiles of 1, the corner of
        // the black quarter at 0.5 is cut back to the same pixel as 0, so the quarter can vanish.
        EXPECT_TRUE(sawBoth || !c.sawBoth) << c.tile;
        // The column just left of the clip must stay white. A clip that starts at 0 has no such
        // column on the canvas.
        if (c.clip.left > 0) {
            EXPECT_EQ(canvas.At(c.clip.left - 1, 20), RGB(255, 255, 255));
        }
    }
}

}  // namespace
