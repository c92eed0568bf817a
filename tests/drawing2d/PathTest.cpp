/*
 * Paths made of lines, quadratics and cubics are checked for their structure, copies, drawing and
 * bounds. A path is built by BeginPath, then appended segments, then FinishPath, and appending
 * without a beginning fails. Neighbouring segments share one point object, and closing extends
 * that sharing around the ring. An open path also has a handle at each end, which mirrors the
 * nearest control or, beside a line, stays on the end point. Drawing tests compare the port's
 * recorded calls with an exact list, so the order of calls matters as much as their values.
 */
#include <gtest/gtest.h>

#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::P;
using test_support::Polyline;
using test_support::PortCall;
using test_support::RecordingTestPort;

namespace {

constexpr int32_t kOne = 0x10000;

// An open path: a line, a quadratic and a cubic.
std::unique_ptr<T2DPath> Mixed() {
    // One segment of each kind, joined at (2, 0) and (4, 0), lets a single path cover every kind
    // of drawing call and every mix of neighbours.
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(0, 0));
    path->AppendLine(P(2, 0));
    path->AppendQuadratic(P(3, 1), P(4, 0));
    path->AppendCubic(P(5, 1), P(6, 1), P(7, 0));
    path->FinishPath();
    return path;
}

}  // namespace

TEST(Path, ClosingNeedsExactlyEqualPoints) {
    struct Case {
        const char* name;
        std::unique_ptr<T2DPath> path;
        bool closed;
        int32_t points;
    };
    // A path that returns to its start counts that point once, so three given points make two. In
    // the second case {0, 1} is a raw value, 1/65536 of a unit from the start, and that is enough
    // to keep the path open.
    Case cases[] = {
        {"back to the start", Polyline({P(0, 0), P(10, 0), P(0, 0)}), true, 2},
        {"a unit short", Polyline({P(0, 0), P(10, 0), {0, 1}}), false, 3},
        {"closed triangle", Polyline({P(0, 0), P(4, 0), P(0, 3), P(0, 0)}), true, 3},
        {"open, three segments", Polyline({P(0, 0), P(4, 0), P(0, 3), P(1, 1)}), false, 4},
        {"a lone point", Polyline({P(5, 5)}), false, 1},
    };
    for (Case& c : cases) {
        T2DPath& path = *c.path;
        EXPECT_EQ(path.IsClosed(), c.closed) << c.name;
        EXPECT_EQ(path.CountPoints(), c.points) << c.name;
        // Neighbouring segments share their point objects, around the ring when closed.
        for (int32_t i = 1; i < path.CountSegments(); ++i)
            EXPECT_EQ(path.SegmentAtIndex(i)->GetEnd(), path.SegmentAtIndex(i + 1)->GetStart());
        // A closed path has no ends, so both the start point field and the start handle are null.
        // In the open ones with a line last, the end handle lies exactly on the last point.
        if (c.closed) {
            EXPECT_EQ(path.GetLastPoint(), path.GetFirstPoint()) << c.name;
            EXPECT_EQ(path.GetStartPointField(), nullptr) << c.name;
            EXPECT_EQ(path.GetStartHandle(), nullptr) << c.name;
        } else {
            EXPECT_EQ(path.GetStartPointField(), path.GetFirstPoint()) << c.name;
            ASSERT_NE(path.GetEndHandle(), nullptr) << c.name;
            EXPECT_EQ(path.GetEndHandle()->Position(), path.GetLastPoint()->Position()) << c.name;
        }
    }
    T2DPath unopened;
    EXPECT_EQ(RaisedCode([&] { unopened.AppendLine(P(1, 1)); }), kFailDrawingOrder);
}

TEST(Path, PointAccessAndAdjacentControls) {
    auto path = Mixed();
    ASSERT_EQ(path->CountPoints(), 4);
    // Slot 0 stays unused so that a[i] is the point which GetPointAt(i) returns.
    PathPoint* a[5] = {nullptr, path->GetPointAt(1), path->GetPointAt(2), path->GetPointAt(3),
                       path->GetPointAt(4)};
    // Positions count from 1, and one outside the range on either side gives null instead of
    // failing.
    EXPECT_EQ(path->GetPointAt(5), nullptr);
    EXPECT_EQ(path->GetPointAt(0), nullptr);
    EXPECT_EQ(path->IndexOfPoint(a[3]), 3);
    EXPECT_EQ(path->PointAfter(a[2]), a[3]);
    EXPECT_EQ(path->PointBefore(a[2]), a[1]);
    EXPECT_EQ(path->PointAfter(a[4]), nullptr);
    // Anchor 2 is shared by segments 1 and 2: true asks for the segment that leaves it, false for
    // the one that arrives.
    EXPECT_EQ(path->SegmentAt(a[2], true), 2);
    EXPECT_EQ(path->SegmentAt(a[2], false), 1);

    const T2DSegment* quad = path->SegmentAtIndex(2);
    const T2DSegment* cubic = path->SegmentAtIndex(3);
    struct Case {
        int32_t anchor;
        const PathPoint *before, *after;
    };
    // The quadratic's single control serves both its ends, so it follows anchor 2 and also
    // precedes anchor 3. At the ends of the path the handles stand in for the missing neighbours.
    const Case cases[] = {
        {1, path->GetStartHandle(), nullptr},  // a line leaves the first point
        {2, nullptr, quad->GetControl(1)},     // a line ends here
        {3, quad->GetControl(1), cubic->GetControl(1)},
        {4, cubic->GetControl(2), path->GetEndHandle()},
    };
    for (const Case& c : cases) {
        PathPoint *before, *after;
        path->AdjacentControls(a[c.anchor], &before, &after);
        EXPECT_EQ(before, c.before) << c.anchor;
        EXPECT_EQ(after, c.after) << c.anchor;
    }
    // A quadratic's control is assigned to the anchor at the segment's start, although it borders
    // both; a cubic's second control belongs to the anchor at its end.
    EXPECT_EQ(path->AnchorOfControl(quad->GetControl(1)), a[2]);
    EXPECT_EQ(path->AnchorOfControl(cubic->GetControl(2)), a[4]);
    PathPoint stray;
    EXPECT_EQ(path->AnchorOfControl(&stray), nullptr);

    // The end handle mirrors the last control in the last point; the start handle stays on
    // the first point, which no control leaves.
    EXPECT_EQ(path->GetEndHandle()->Position(), P(8, -1));
    // The end handle above is (2 * 7 - 6, 2 * 0 - 1) = (8, -1). Here a line leaves the first
    // point, so there is nothing to mirror.
    EXPECT_EQ(path->GetStartHandle()->Position(), P(0, 0));

    T2DPath::AnchorIterator anchors(path.get());
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(anchors.Next(), a[i]);
    EXPECT_EQ(anchors.Next(), nullptr);
}

TEST(Path, ClonesAndRaisedClones) {
    auto ring = Polyline({P(0, 0), P(4, 0), P(4, 4), P(0, 0)});
    std::unique_ptr<T2DShape> copy(ring->Clone());
    auto* copied = static_cast<T2DPath*>(copy.get());
    EXPECT_TRUE(copied->IsSameShape(ring.get(), true));
    EXPECT_TRUE(copied->IsClosed());
    // The copy has to be closed over its own point object: its last point is its first, and
    // neither is the original's.
    EXPECT_EQ(copied->GetLastPoint(), copied->GetFirstPoint());
    EXPECT_NE(copied->GetFirstPoint(), ring->GetFirstPoint());

    auto mixed = Mixed();
    // With false quadratics are raised to cubics while lines stay lines; with true, as further
    // down, a line is raised as well.
    std::unique_ptr<T2DShape> raised(mixed->CloneWith(false));
    auto* r = static_cast<T2DPath*>(raised.get());
    EXPECT_EQ(r->SegmentAtIndex(1)->Kind(), T2DSegment::kLine);
    const T2DSegment* quad = r->SegmentAtIndex(2);
    ASSERT_EQ(quad->Kind(), T2DSegment::kCubic);
    // (S + 2C) / 3 and (E + 2C) / 3 of S (2, 0), C (3, 1), E (4, 0).
    EXPECT_EQ(quad->GetControl(1)->Position(), (FixedVector2{0x2AAAA, 0xAAAA}));
    // For x this is (4 + 2 * 3) / 3 = 3.333, or 0x35555, and for y 2 / 3, or 0xAAAA, both cut off
    // and not rounded.
    EXPECT_EQ(quad->GetControl(2)->Position(), (FixedVector2{0x35555, 0xAAAA}));
    EXPECT_FALSE(r->IsSameShape(mixed.get(), true));
    // The strict comparison tells the raised cubic from the quadratic; the loose one accepts the
    // two as the same shape.
    EXPECT_TRUE(r->IsSameShape(mixed.get(), false));

    auto line = Polyline({P(0, 0), P(3, 0)});
    std::unique_ptr<T2DShape> cubic(line->CloneWith(true));
    const T2DSegment* c = static_cast<T2DPath*>(cubic.get())->SegmentAtIndex(1);
    ASSERT_EQ(c->Kind(), T2DSegment::kCubic);
    // A third in 16.16 is cut off to 0x5555, and three times that is 0xFFFF, one raw unit below 1.
    // Taken from the end at 0x30000 it leaves 0x20001, one unit above 2, so the two controls stay
    // symmetrical.
    EXPECT_EQ(c->GetControl(1)->Position(), (FixedVector2{0xFFFF, 0}));   // about 1
    EXPECT_EQ(c->GetControl(2)->Position(), (FixedVector2{0x20001, 0}));  // about 2

    auto lone = Polyline({P(5, 5)});
    std::unique_ptr<T2DShape> loneCopy(lone->Clone());
    auto* l = static_cast<T2DPath*>(loneCopy.get());
    // A path without segments still has a point, which the copy must own itself.
    ASSERT_NE(l->GetFirstPoint(), nullptr);
    EXPECT_NE(l->GetFirstPoint(), lone->GetFirstPoint());
    EXPECT_EQ(l->GetFirstPoint()->Position(), P(5, 5));
}

TEST(Path, DrawingForwardsBackwardsAndTransformed) {
    auto mixed = Mixed();
    RecordingTestPort port;
    mixed->Draw(port);
    const std::vector<PortCall> forward = {{"BeginPath", {P(0, 0)}},
                                           {"LineTo", {P(2, 0)}},
                                           {"QuadraticTo", {P(3, 1), P(4, 0)}},
                                           {"CubicTo", {P(5, 1), P(6, 1), P(7, 0)}},
                                           {"EndPath", {}}};
    EXPECT_EQ(port.calls, forward);

    port.Clear();
    // Reversing changes how the path is drawn: the segments come last to first, and each cubic's
    // two controls trade places.
    mixed->SetReversed(true);
    mixed->Draw(port);
    const std::vector<PortCall> backward = {{"BeginPath", {P(7, 0)}},
                                            {"CubicTo", {P(6, 1), P(5, 1), P(4, 0)}},
                                            {"QuadraticTo", {P(3, 1), P(2, 0)}},
                                            {"LineTo", {P(0, 0)}},
                                            {"EndPath", {}}};
    EXPECT_EQ(port.calls, backward);

    // Transformed: shifted by (10, 0), backwards still, with a hairline or its own style.
    port.Clear();
    TPaintStyle filled;
    filled.hasFill = 1;
    mixed->SetPaintStyle(filled);
    ShapeDrawContext context;
    const FixedVector2 shift = P(10, 0);
    context.transform.SetTranslation(&shift);
    mixed->DrawTransformed(port, context);
    ASSERT_EQ(port.calls.size(), 5u);
    // The path is still reversed, so it begins at 7 + 10 = 17. The final 0 says that the style
    // passed to the port has no fill, the path's own filled style being unused until ownStyle is
    // set.
    EXPECT_EQ(port.calls[0], (PortCall{"BeginPath", {P(17, 0)}, 0}));
    EXPECT_EQ(port.calls[2], (PortCall{"QuadraticTo", {P(13, 1), P(12, 0)}}));
    port.Clear();
    context.ownStyle = 1;
    mixed->SetReversed(false);
    mixed->DrawTransformed(port, context);
    EXPECT_EQ(port.calls[0], (PortCall{"BeginPath", {P(10, 0)}, 1}));
    EXPECT_EQ(port.calls[2], (PortCall{"QuadraticTo", {P(13, 1), P(14, 0)}}));

    auto lone = Polyline({P(5, 5)});
    port.Clear();
    // A lone point still opens and closes a path in plain drawing, but the mapped and transformed
    // ways skip it entirely.
    lone->Draw(port);
    EXPECT_EQ(port.Names(), "BeginPath EndPath");
    port.Clear();
    lone->DrawMapped(port);
    lone->DrawTransformed(port, context);
    EXPECT_EQ(port.Names(), "");
    EXPECT_TRUE(port.Faults().empty());
}

TEST(Path, HandleMarks) {
    auto mixed = Mixed();
    RecordingTestPort port;
    mixed->DrawHandles(port, false, nullptr);
    EXPECT_EQ(port.Names(), "") << "an unselected path draws no marks";

    // Anchor 3 with its controls, and the end handle.
    mixed->GetPointAt(3)->selected = 1;
    mixed->SegmentAtIndex(2)->GetControl(1)->selected = 1;
    mixed->SegmentAtIndex(3)->GetControl(1)->selected = 1;
    mixed->GetEndHandle()->selected = 1;
    mixed->DrawHandles(port, false, nullptr);
    // The number is 0 for a selected anchor, 1 for an unselected one and 2 for a control. A
    // control is marked only if selected, so the cubic's second one at (6, 1) is missing. The
    // quadratic's control is tied by lines to both its ends, a cubic's to its own anchor.
    const std::vector<PortCall> expected = {
        {"DrawHandle", {P(0, 0)}, 1},
        {"DrawLine", {P(2, 0), P(3, 1)}},  // the quadratic's selected control
        {"DrawLine", {P(3, 1), P(4, 0)}},
        {"DrawHandle", {P(3, 1)}, 2},
        {"DrawHandle", {P(2, 0)}, 1},
        {"DrawLine", {P(4, 0), P(5, 1)}},  // the cubic's first control
        {"DrawHandle", {P(5, 1)}, 2},
        {"DrawHandle", {P(4, 0)}, 0},
        {"DrawHandle", {P(7, 0)}, 1},  // the last point of the open path
        {"DrawLine", {P(7, 0), P(8, -1)}},
        {"DrawHandle", {P(8, -1)}, 2},
    };
    EXPECT_EQ(port.calls, expected);
}

TEST(Path, BoundsFollowThePointsOrTheCurve) {
    // A cubic bulging up to y = 0.75 with its controls at y = 1.
    auto path = std::make_unique<T2DPath>();
    // The start handle mirrors control (0, 1) to (0, -1) and the end handle mirrors (4, 1) to (4,
    // -1), which is why the point bounds reach down to y -1.
    path->BeginPath(P(0, 0));
    path->AppendCubic(P(0, 1), P(4, 1), P(4, 0));
    path->FinishPath();
    // The point bounds take the controls and the end handles mirrored below the ends.
    const ShapeRect points = path->GetBounds();
    EXPECT_EQ(points, (ShapeRect{0, 4 * kOne, -kOne, kOne}));
    ShapeRect curve;
    path->UnionBounds(&curve);
    EXPECT_EQ(curve.minX, 0);
    EXPECT_EQ(curve.maxX, 4 * kOne);
    // Halfway along, y is (0 + 3 * 1 + 3 * 1 + 0) / 8 = 0.75, the top of the curve, below the
    // controls at 1.
    EXPECT_EQ(curve.maxY, 3 * kOne / 4);  // the curve at t = 8/16
    // Bounds are computed again on every call: a point moved directly shows at once.
    path->GetFirstPoint()->x = -kOne;
    EXPECT_EQ(path->GetBounds().minX, -kOne);
    T2DPath empty;
    // The rectangle still holds the cubic's bounds here, so the call has to overwrite it, not
    // merge into it, even for a path without points.
    empty.UnionBounds(&curve);
    EXPECT_EQ(curve, ShapeRect::Empty());
}
