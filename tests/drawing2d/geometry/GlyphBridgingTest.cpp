// The road of the 3D text: the machine's fonts in the font list, glyphs traced into
// compound paths, oriented and bridged into simple outlines, and those outlines filled as
// plain polygons. Filled by the nonzero rule they must cover what the contours cover
// even-odd, but for the pixels along the zero-width bridges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing2d/geometry/BezierRoots.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/text/FontServices.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "platform/fonts/PlatformFontServices.h"
#include "tests/support/winsys/GdiTestSupport.h"
#include "winsys/gdi/PngWriter.h"

namespace {

// At the 72 point size used below, the em is 144 pixels high.
constexpr double kScale = 2.0;  // pixels per point
// With the baseline in row 150 of 200 there is room for 75 points above it and 25 below.
constexpr int kWidth = 480, kHeight = 200, kBaseline = 150, kLeft = 10;

// Builds one path per traced contour into a compound group, moved along by the pen.
class GlyphPaths : public TPathCallbacks {
public:
    // Holds a reference, so the group must outlive this object. The pen is fixed for its lifetime,
    // which is why each glyph gets an object of its own.
    GlyphPaths(T2DGroup& group, FixedNumber penX) : group_(group), penX_(penX) {}

    // Expects the contour before to have been closed: a path still held here would be destroyed by
    // the assignment and never reach the group.
    void MoveTo(const FixedVector2& point, int16_t) override {
        path_ = std::make_unique<T2DPath>();
        path_->BeginPath(Moved(point));
    }
    // Needs a MoveTo first, as do the curve callbacks: path_ is null before it and again after
    // ClosePath.
    void LineTo(const FixedVector2& point) override { path_->AppendLine(Moved(point)); }
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override {
        path_->AppendQuadratic(Moved(control), Moved(end));
    }
    void CubicTo(const FixedVector2& c1, const FixedVector2& c2, const FixedVector2& end) override {
        path_->AppendCubic(Moved(c1), Moved(c2), Moved(end));
    }
    // The contour joins the group here and not earlier. Releasing it passes on the ownership and
    // leaves path_ empty for the next MoveTo.
    void ClosePath() override {
        path_->FinishPath();
        group_.AddShape(path_.release());
    }

private:
    // Shifts x alone, since the glyphs stand on one baseline.
    FixedVector2 Moved(const FixedVector2& p) const { return {WrapAdd(p.x, penX_), p.y}; }

    T2DGroup& group_;
    FixedNumber penX_;
    std::unique_ptr<T2DPath> path_;
};

// The path's outline on the canvas, each curve in 16 steps.
std::vector<POINT> DevicePolygon(const T2DPath& path) {
    std::vector<POINT> points;
    // Turns y round because device rows count downwards: a point 36 units above the baseline lands
    // in row 150 - 2 * 36 = 78.
    auto add = [&](const FixedVector2& p) {
        points.push_back({static_cast<LONG>(std::lround(kLeft + kScale * p.x / 65536.0)),
                          static_cast<LONG>(std::lround(kBaseline - kScale * p.y / 65536.0))});
    };
    for (int32_t i = 1; i <= path.CountSegments(); ++i) {
        FixedBezier curve;
        path.SegmentAtIndex(i)->ToBezier(&curve, false);
        const int steps = curve.degree == 1 ? 1 : 16;
        // Starts at 1 because a segment's start is the end of the one before it; on a closed path
        // the last segment supplies the first point.
        for (int k = 1; k <= steps; ++k) add(EvaluateBezier(curve, kFixedOne * k / steps));
    }
    return points;
}

// The paths go into one PolyPolygon call so that the fill mode can weigh them against each other.
// Filled one by one, a hole would be painted black like its outer contour.
void Fill(Canvas& canvas, const std::vector<const T2DPath*>& paths, int mode) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const T2DPath* path : paths) {
        const std::vector<POINT> polygon = DevicePolygon(*path);
        points.insert(points.end(), polygon.begin(), polygon.end());
        counts.push_back(static_cast<INT>(polygon.size()));
    }
    HDC dc = canvas.dc();
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // A real pen would trace the zero-width bridges as visible lines.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(dc, mode);
    PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

struct Segment2 {
    double x0, y0, x1, y1;
};

// Projects the point onto the line and clamps t to stay between the ends. For the segment (0, 0)
// to (10, 0) and the point (13, 4), t is 1.3, becomes 1, and the distance is hypot(3, 4) = 5.
double DistanceToSegment(double x, double y, const Segment2& s) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; with t at 0 the distance is taken to its one
    // point.
    double t = length2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

// The bridges of the outlines on the canvas: their line segments that the contours do
// not have, at device positions.
std::vector<Segment2> Bridges(const std::vector<const T2DPath*>& outlines,
                              const PointerList& contours) {
    std::vector<Segment2> bridges;
    // The same mapping as in DevicePolygon but without the rounding; the two must change together,
    // or the distances to the bridges no longer fit the pixels.
    auto device = [](const PathPoint* p, double& x, double& y) {
        x = kLeft + kScale * p->x / 65536.0;
        y = kBaseline - kScale * p->y / 65536.0;
    };
    for (const T2DPath* outline : outlines) {
        for (int32_t i = 1; i <= outline->CountSegments(); ++i) {
            const T2DSegment* s = outline->SegmentAtIndex(i);
            if (s->Kind() != T2DSegment::kLine) continue;
            bool own = false;  // a line of one of the contours
            for (int32_t c = 1; c <= contours.Count() && !own; ++c) {
                const auto* contour = static_cast<const T2DPath*>(contours.At(c));
                for (int32_t j = 1; j <= contour->CountSegments() && !own; ++j) {
                    const T2DSegment* t = contour->SegmentAtIndex(j);
                    // Start is compared with start and end with end, so a line that runs the other
                    // way than in the contour does not count as the contour's own.
                    own = t->Kind() == T2DSegment::kLine && t->GetStart()->SameXY(s->GetStart()) &&
                          t->GetEnd()->SameXY(s->GetEnd());
                }
            }
            if (own) continue;
            Segment2 bridge;
            device(s->GetStart(), bridge.x0, bridge.y0);
            device(s->GetEnd(), bridge.x1, bridge.y1);
            bridges.push_back(bridge);
        }
    }
    return bridges;
}

class GlyphBridging : public ::testing::Test {
protected:
    void SetUp() override { InstallPlatformFontServices(); }
    void TearDown() override {
        InstallFontServices(nullptr);
        while (auto* shape = static_cast<T2DShape*>(outlines_.PopLast())) delete shape;
    }

    CatchFrame frame;
    // The list does not own what bridging appends to it. As a member it is emptied in TearDown
    // even when an ASSERT leaves the test early.
    PointerList outlines_;
};

TEST_F(GlyphBridging, TracedGlyphsBridgeIntoOutlinesThatFillLikeTheirContours) {
    FontList list;
    BuildFontList(list);
    ASSERT_GT(list.Count(), 0);
    TTextStyle* sans = list.FindOrAddFontByText("DejaVu Sans");
    ASSERT_NE(sans, nullptr);
    EXPECT_STREQ(sans->GetFontName().GetBuffer(), "DejaVu Sans");
    // Asking for the bold face by name gives the entry of the family, not a second one.
    EXPECT_EQ(list.FindOrAddFontByText("DejaVu Sans-Bold"), sans);

    TTextStyle style;
    // A copy, so that the size and flags set next do not change the entry in the list.
    style.CopyFrom(*sans);
    style.size = 72 * kFixedOne;
    style.SetStyleFlags(1);
    ASSERT_EQ(style.GetStyleFlags(), 1);

    T2DGroup text;
    std::vector<std::unique_ptr<T2DGroup>> glyphs;
    FixedNumber pen = 0;
    for (char c : std::string("B8%g")) {
        auto group = std::make_unique<T2DGroup>();
        TShapeAttributes compound;
        compound.type = TShapeAttributes::kCompoundPath;
        group->SetAttributes(compound);
        TGlyphRecord glyph;
        // Goes through uint8_t because a plain char may be signed and would make codes above 127
        // negative.
        glyph.characterCode = static_cast<uint8_t>(c);
        GlyphPaths paths(*group, pen);
        const FixedVector2 advance = glyph.GetOutline(style, paths);
        ASSERT_GT(advance.x, 0) << c;
        ASSERT_GE(group->CountChildren(), 2) << c;  // every one of them has a hole
        // The glyphs must stand side by side, since all of them are filled together on one canvas
        // and overlaps would disturb the comparison.
        pen = WrapAdd(pen, advance.x);
        glyphs.push_back(std::move(group));
    }

    std::vector<const T2DPath*> contours, bridged;
    PointerList allContours;
    for (auto& glyph : glyphs) {
        const int32_t before = outlines_.Count();
        glyph->BridgeCompoundPaths(&outlines_, false);
        int32_t outer = 0;
        for (int32_t i = 1; i <= glyph->CountLeaves(); ++i) {
            T2DPath* contour = glyph->GetLeaf(i);
            contours.push_back(contour);
            allContours.Append(contour);
            if (contour->RunsForward()) ++outer;
        }
        // Contours that run forward are the outer ones. Holes are absorbed into them and add no
        // outline of their own, so the list grows by exactly that number.
        EXPECT_EQ(outlines_.Count() - before, outer);
    }
    ASSERT_EQ(outlines_.Count(), 6);  // B, 8 and g one each; the two rings and the stroke of %
    for (int32_t i = 1; i <= outlines_.Count(); ++i) {
        const auto* outline = static_cast<const T2DPath*>(outlines_.At(i));
        EXPECT_TRUE(outline->IsClosed());
        // Holes and bridges must not add turns: the outline as a whole still goes round once,
        // counter-clockwise.
        EXPECT_EQ(outline->TurningNumber(), 1) << i;
        bridged.push_back(outline);
    }

    Canvas nonzero(kWidth, kHeight), evenOdd(kWidth, kHeight);
    // Inside a hole the outline winds once forward and once back, which sums to zero, so WINDING
    // leaves it white just as ALTERNATE does after two crossings.
    Fill(nonzero, bridged, WINDING);
    Fill(evenOdd, contours, ALTERNATE);
    const auto directory = std::filesystem::temp_directory_path();
    // Both pictures stay in the temporary directory to be compared by eye; the test itself checks
    // no more than that they were written.
    EXPECT_TRUE(
        WriteBitmapPng((directory / "velmora-glyphs-bridged.png").c_str(), nonzero.bitmap()));
    EXPECT_TRUE(
        WriteBitmapPng((directory / "velmora-glyphs-contours.png").c_str(), evenOdd.bitmap()));

    const std::vector<Segment2> bridges = Bridges(bridged, allContours);
    EXPECT_EQ(bridges.size(), 2 * 7u);  // two per hole: B 2, 8 2, % 2, g 1
    int ink = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (evenOdd.At(x, y) != RGB(255, 255, 255)) ++ink;
            if (nonzero.At(x, y) == evenOdd.At(x, y)) continue;
            ++differing;
            // Stays huge when there is no bridge at all, so that a differing pixel then fails.
            double nearest = 1e9;
            for (const Segment2& b : bridges)
                nearest = std::min(nearest, DistanceToSegment(x + 0.5, y + 0.5, b));
            // Measured from the pixel's centre. A difference farther away than this cannot be put
            // down to a bridge.
            EXPECT_LT(nearest, 1.5) << "pixel " << x << ", " << y;
        }
    }
    // Two blank canvases would agree everywhere, so a fair amount of ink is required first.
    EXPECT_GT(ink, 5000);
    EXPECT_LT(differing, ink / 50);
}

}  // namespace
