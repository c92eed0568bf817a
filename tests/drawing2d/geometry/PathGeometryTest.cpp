// Whole-path geometry: turning numbers, orientation, reversal, offsets, inflections and
// small segments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "drawing2d/geometry/Inflections.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;
using test_support::Polyline;

namespace {

// Raw fixed-point units in one whole coordinate.
constexpr double kUnit = 65536.0;

// Both versions start at the origin and repeat it at the end, which closes them, so they differ in
// direction alone.
std::unique_ptr<T2DPath> Square(bool counterClockwise, double side = 10) {
    if (counterClockwise)
        return Polyline({P(0, 0), P(side, 0), P(side, side), P(0, side), P(0, 0)});
    return Polyline({P(0, 0), P(0, side), P(side, side), P(side, 0), P(0, 0)});
}

// Points are counted from 1 and the vector from 0: element 1 is the path's second point.
std::vector<FixedVector2> Anchors(const T2DPath& path) {
    std::vector<FixedVector2> points;
    for (int32_t i = 1; i <= path.CountPoints(); ++i)
        points.push_back(path.GetPointAt(i)->Position());
    return points;
}

// The tolerance is in raw fixed-point units, not in coordinates: the default of 8 is about
// 0.00012, and 0 asks for an exact match.
bool Near(const FixedVector2& p, double x, double y, double tolerance = 8) {
    return std::abs(p.x - x * kUnit) <= tolerance && std::abs(p.y - y * kUnit) <= tolerance;
}

std::unique_ptr<T2DPath> Cubic(FixedVector2 s, FixedVector2 c1, FixedVector2 c2, FixedVector2 e) {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(s);
    path->AppendCubic(c1, c2, e);
    path->FinishPath();
    return path;
}

}  // namespace

TEST(PathGeometry, TurningNumbers) {
    // Chords of 16 units are too short to count.
    auto tiny = Polyline(
        {P(0, 0), FixedVector2{16, 0}, FixedVector2{16, 16}, FixedVector2{0, 16}, P(0, 0)});
    // The two loops turn opposite ways, and +1 and -1 cancel.
    auto bowtie = Polyline({P(0, 0), P(10, 10), P(10, 0), P(0, 10), P(0, 0)});
    // Eight left turns, four on the outer round and four on the one a unit further in, add up to
    // 720 degrees.
    auto twice = Polyline(
        {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 1), P(9, 1), P(9, 9), P(1, 9), P(0, 0)});
    struct Case {
        const char* name;
        T2DPath* path;
        int32_t turning;
    } cases[] = {
        {"counter-clockwise square", Square(true).release(), 1},
        {"clockwise square", Square(false).release(), -1},
        {"all chords too short", tiny.get(), 0},
        {"figure of eight", bowtie.get(), 0},
        {"spiral that goes round twice", twice.get(), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path->TurningNumber(), c.turning) << c.name;
    // A turning number of 0 does not count as forward.
    EXPECT_FALSE(tiny->RunsForward());
    // The first two squares were released into the table and belong to nobody else; the other
    // paths are still held by their unique_ptr.
    delete cases[0].path;
    delete cases[1].path;
}

TEST(PathGeometry, OrientationSetsTheFlagAndReversesWhenAsked) {
    // A direction of false asks for a counter-clockwise run, true for a clockwise one. A path that
    // already runs that way is left alone with the flag clear. Otherwise reverse decides: with it
    // the points are turned round and the flag stays clear, without it the points stay and the
    // flag is set. A clockwise square asked for false ends with turning 1 and no flag, or with
    // turning -1 and the flag.
    struct Case {
        bool counterClockwise, direction, reverse;
        bool flag;
        int32_t turningAfter;
        bool forward;
    } cases[] = {
        {true, false, true, false, 1, true},   {false, false, true, false, 1, true},
        {true, true, false, true, 1, false},   {false, true, false, false, -1, false},
        {false, false, false, true, -1, true}, {true, true, true, false, -1, false},
    };
    for (const Case& c : cases) {
        auto path = Square(c.counterClockwise);
        path->OrientPaths(c.direction, c.reverse);
        EXPECT_EQ(path->IsReversed(), c.flag) << c.counterClockwise << c.direction << c.reverse;
        EXPECT_EQ(path->TurningNumber(), c.turningAfter);
        // Turning and flag combine here: a turning of -1 on a flagged path counts as forward, and
        // 1 on a flagged path does not.
        EXPECT_EQ(path->RunsForward(), c.forward);
    }
    auto open = Polyline({P(0, 0), P(10, 0), P(10, 10)});
    open->OrientPaths(true, true);
    EXPECT_FALSE(open->IsReversed());
    // An open path is not oriented. Had it been reversed, it would now start at x = 10.
    EXPECT_EQ(open->GetFirstPoint()->x, 0);
}

TEST(PathGeometry, ReversalTurnsSegmentsHandlesAndFlag) {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(0, 0));
    path->AppendLine(P(10, 0));
    path->AppendCubic(P(12, 2), P(14, 6), P(10, 10));
    path->FinishPath();
    // Kept as pointers because the same point objects must change roles; copies at equal positions
    // would not pass.
    const PathPoint* startHandle = path->GetStartHandle();
    const PathPoint* last = path->GetLastPoint();
    path->Reverse();
    EXPECT_TRUE(path->IsReversed());
    EXPECT_EQ(path->GetFirstPoint(), last);
    EXPECT_EQ(path->GetStartPointField(), last);
    EXPECT_EQ(path->GetEndHandle(), startHandle);
    const T2DSegment* cubic = path->SegmentAtIndex(1);
    ASSERT_EQ(cubic->Kind(), T2DSegment::kCubic);
    // The controls swap places with the direction, so (14, 6), the second before, now comes first.
    EXPECT_TRUE(Near(cubic->GetControl(1)->Position(), 14, 6));
    EXPECT_TRUE(Near(cubic->GetControl(2)->Position(), 12, 2));
    EXPECT_EQ(cubic->GetEnd(), path->SegmentAtIndex(2)->GetStart());
    EXPECT_TRUE(Near(path->GetLastPoint()->Position(), 0, 0, 0));

    auto square = Square(true);
    const PathPoint* first = square->GetFirstPoint();
    square->Reverse();
    EXPECT_EQ(square->TurningNumber(), -1);
    // A closed path keeps its first point when reversed, unlike the open one above, which now
    // starts at its former last.
    EXPECT_EQ(square->GetFirstPoint(), first);
    EXPECT_EQ(square->SegmentAtIndex(4)->GetEnd(), first);  // still closed on one point
    EXPECT_EQ(square->GetStartPointField(), nullptr);
    // Reversal toggles the flag, so a second one clears it again.
    square->Reverse();
    EXPECT_FALSE(square->IsReversed());
}

// A closed square moves each corner along its bisector by d / cos 45; the reversed flag
// turns the distance round.
TEST(PathGeometry, OffsetOfASquare) {
    auto square = Square(true);
    square->Offset(kFixedOne);
    ASSERT_EQ(square->CountSegments(), 4);
    EXPECT_TRUE(square->IsClosed());
    const std::vector<FixedVector2> inside = Anchors(*square);
    // A positive distance moves to the left of the direction of travel, which is the inside of a
    // counter-clockwise square. The corner (0, 0) moves by the normals (1, 0) and (0, 1) together,
    // to (1, 1).
    const double expected[4][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(inside[i], expected[i][0], expected[i][1], 0)) << i;
    EXPECT_EQ(square->SegmentAtIndex(4)->GetEnd(), square->GetFirstPoint());

    auto flagged = Square(true);
    flagged->SetReversed(true);
    flagged->Offset(kFixedOne);
    EXPECT_TRUE(Near(flagged->GetFirstPoint()->Position(), -1, -1, 0));

    auto open = Polyline({P(0, 0), P(10, 0)});
    open->Offset(2 * kFixedOne);
    // An open end has just one normal and moves straight along it: for a line running right that
    // is up, by the full 2.
    EXPECT_TRUE(Near(open->GetFirstPoint()->Position(), 0, 2, 0));
    EXPECT_TRUE(Near(open->GetLastPoint()->Position(), 10, 2, 0));
    EXPECT_EQ(open->GetStartPointField(), open->GetFirstPoint());
    ASSERT_NE(open->GetStartHandle(), nullptr);
}

// At a corner the point moves by d / (max(cos, -0.5) + 1) times the sum of the normals:
// the miter grows until the normals are 120 degrees apart and keeps that factor beyond.
TEST(PathGeometry, OffsetCornersAreClampedPast120Degrees) {
    for (double turn : {90.0, 120.0, 150.0, 170.0}) {
        const double radians = turn * M_PI / 180;
        auto path =
            Polyline({P(0, 0), P(10, 0), P(10 + 10 * std::cos(radians), 10 * std::sin(radians))});
        path->Offset(kFixedOne);
        // The first leg runs along x and has the normal (0, 1), so the cosine between the two
        // normals is simply n2y.
        const double n2x = -std::sin(radians), n2y = std::cos(radians);
        // At 90 degrees n2y is 0 and the scale 1, which puts the corner at (9, 1). At 120 it is
        // -0.5 and the scale 2. At 150 the cosine of -0.87 would give about 7.5, but the clamp
        // holds the scale at 2.
        const double scale = 1 / (std::max(n2y, -0.5) + 1);
        const FixedVector2 corner = path->GetPointAt(2)->Position();
        EXPECT_TRUE(Near(corner, 10 + scale * n2x, scale * (1 + n2y), 16))
            << turn << ": " << corner.x / kUnit << ", " << corner.y / kUnit;
    }
}

TEST(PathGeometry, OffsetMovesCurveControlsAlongTheirNormals) {
    // A quarter circle's control moves along the bisector of its end normals.
    auto quadratic = std::make_unique<T2DPath>();
    quadratic->BeginPath(P(10, 0));
    quadratic->AppendQuadratic(P(10, 10), P(0, 10));
    quadratic->FinishPath();
    quadratic->Offset(kFixedOne);
    const T2DSegment* q = quadratic->SegmentAtIndex(1);
    // The curve runs counter-clockwise about the origin, so left is towards the centre and the
    // radius shrinks from 10 to 9.
    EXPECT_TRUE(Near(q->GetStart()->Position(), 9, 0));
    EXPECT_TRUE(Near(q->GetEnd()->Position(), 0, 9));
    EXPECT_TRUE(Near(q->GetControl(1)->Position(), 9, 9));

    // A straight cubic keeps its controls on the moved line.
    auto cubic = Cubic(P(0, 0), P(3, 0), P(6, 0), P(9, 0));
    cubic->Offset(kFixedOne);
    const T2DSegment* c = cubic->SegmentAtIndex(1);
    // The stored points are counted from 0 and take in both ends as well as the two controls.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(c->StoredPoint(i)->y, kFixedOne) << i;
}

TEST(PathGeometry, InflectionsAreSplitOnlyInsideTheMiddle) {
    struct Case {
        const char* name;
        FixedVector2 c1, c2, e;
        int32_t segments;
    } cases[] = {
        {"symmetric S", P(10, 10), P(20, -10), P(30, 0), 2},
        {"root near the end", P(10, 10), P(40, -5.00328), P(30, 0), 1},
        {"plain arch", P(10, 10), P(20, 10), P(30, 0), 1},
    };
    for (const Case& c : cases) {
        auto path = Cubic(P(0, 0), c.c1, c.c2, c.e);
        path->SplitAtInflections();
        EXPECT_EQ(path->CountSegments(), c.segments) << c.name;
    }
    auto s = Cubic(P(0, 0), P(10, 10), P(20, -10), P(30, 0));
    s->SplitAtInflections();
    // By symmetry the S changes its bend at half its parameter, where x is 15 and y is 0.
    EXPECT_TRUE(Near(s->SegmentAtIndex(1)->GetEnd()->Position(), 15, 0, 64));
    EXPECT_FALSE(s->SegmentAtIndex(1)->GetEnd()->selected);

    auto late = Cubic(P(0, 0), P(10, 10), P(40, -5.00328), P(30, 0));
    // The same curve as the one left whole above: it does have an inflection and is spared because
    // of where that lies.
    EXPECT_TRUE(late->SegmentAtIndex(1)->HasInflection());
    // 58982 is 0.9 of 65536, rounded down.
    EXPECT_GT(InflectionParameter(*late->SegmentAtIndex(1)), 58982);
}

// A cubic that bends against the path gets both neighbours halved; one that bends with it
// (the same cubic on a path flagged reversed) does not.
TEST(PathGeometry, NeighboursOfConcaveCubicsAreHalved) {
    for (bool reversed : {false, true}) {
        auto path = std::make_unique<T2DPath>();
        path->BeginPath(P(0, 0));
        path->AppendLine(P(10, 0));
        path->AppendLine(P(10, 10));
        // The top edge sags into the square, to y = 7.75 in the middle, and so bends against the
        // counter-clockwise run.
        path->AppendCubic(P(7, 7), P(3, 7), P(0, 10));
        path->AppendLine(P(0, 0));
        path->FinishPath();
        path->SetReversed(reversed);
        path->SplitAtInflections();
        if (reversed) {
            EXPECT_EQ(path->CountSegments(), 4);
            continue;
        }
        // The bottom line and the cubic stay whole, while the right and left sides become two
        // segments each, split at (10, 5) and (0, 5).
        ASSERT_EQ(path->CountSegments(), 6);
        EXPECT_EQ(path->SegmentAtIndex(4)->Kind(), T2DSegment::kCubic);
        EXPECT_TRUE(Near(path->GetPointAt(3)->Position(), 10, 5, 0));
        EXPECT_TRUE(Near(path->GetPointAt(6)->Position(), 0, 5, 0));
    }
    // The first segment's neighbours are the last and the second.
    auto first = std::make_unique<T2DPath>();
    // The same outline begun at the cubic, so the neighbour before it has to be found by going
    // round the closing point to the last line.
    first->BeginPath(P(10, 10));
    first->AppendCubic(P(7, 7), P(3, 7), P(0, 10));
    first->AppendLine(P(0, 0));
    first->AppendLine(P(10, 0));
    first->AppendLine(P(10, 10));
    first->FinishPath();
    first->SplitAtInflections();
    ASSERT_EQ(first->CountSegments(), 6);
    EXPECT_TRUE(Near(first->GetPointAt(3)->Position(), 0, 5, 0));
    EXPECT_TRUE(Near(first->GetPointAt(6)->Position(), 10, 5, 0));
}

TEST(PathGeometry, SmallSegmentsGoAndThePathStaysJoined) {
    auto path = Polyline({P(0, 0), P(100, 0), P(100, 0.5), P(100, 100), P(0, 0)});
    // The limit does not act as a plain length: 0.01 takes out a step of 0.5, which is small only
    // beside a path 100 units across.
    path->RemoveSmallSegments(kFixedOne / 100);
    ASSERT_EQ(path->CountSegments(), 3);
    EXPECT_TRUE(path->IsClosed());
    const std::vector<FixedVector2> anchors = Anchors(*path);
    // The start of the removed segment stays and its end at (100, 0.5) goes; the segment after it
    // now begins here.
    EXPECT_TRUE(Near(anchors[1], 100, 0, 0));
    EXPECT_TRUE(Near(anchors[2], 100, 100, 0));
    // One shared point object, not two at the same place, or moving one would tear the path open.
    EXPECT_EQ(path->SegmentAtIndex(1)->GetEnd(), path->SegmentAtIndex(2)->GetStart());

    // A control far out keeps a short chord.
    auto cubic = std::make_unique<T2DPath>();
    cubic->BeginPath(P(0, 0));
    cubic->AppendLine(P(100, 0));
    cubic->AppendCubic(P(100, 50), P(100.5, 50), P(100.5, 0));
    cubic->FinishPath();
    cubic->RemoveSmallSegments(kFixedOne / 100);
    EXPECT_EQ(cubic->CountSegments(), 2);
    // At 0.6 even the controls' reach of 50 no longer saves the cubic, and the line is left alone.
    cubic->RemoveSmallSegments(kFixedOne * 6 / 10);
    EXPECT_EQ(cubic->CountSegments(), 1);
    EXPECT_EQ(cubic->SegmentAtIndex(1)->Kind(), T2DSegment::kLine);
}
