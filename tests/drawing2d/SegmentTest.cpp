/*
 * Checks line, quadratic and cubic segments of a 2D path against known geometry in 16.16 fixed
 * point. One table drives the shared queries for all three kinds; a cubic is then split, blended,
 * reversed and emitted to a recording port. Segments refer to heap points by pointer, so each one
 * here goes into an owner that frees both, including the halves and the blend that the calls
 * return.
 */
#include <gtest/gtest.h>

#include <memory>

#include "drawing2d/shapes/PathSegments.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;

namespace {

constexpr int32_t kOne = 0x10000;

PathPoint* At(FixedVector2 p) {
    return new PathPoint(p.x, p.y);
}

// A segment that owns its points.
struct Owned {
    explicit Owned(T2DSegment* s) : segment(s) {}
    // The points go first, while the segment still holds their pointers. A copied Owned would free
    // both twice, so the case table keeps references.
    ~Owned() {
        segment->DeletePoints();
        delete segment;
    }
    T2DSegment* operator->() const { return segment; }
    T2DSegment* segment;
};

FixedVector2 XY(const FixedVector3& v) {
    return {v.x, v.y};
}

}  // namespace

TEST(Segment, MidPointsTangentsAndLengths) {
    Owned line(new T2DLineSegment(At(P(0, 0)), At(P(4, 0))));
    // The order is start, end, then control, so the middle is ((0, 0) + 2 x (2, 4) + (4, 0)) / 4 =
    // (2, 2).
    Owned quad(new T2DQuadSegment(At(P(0, 0)), At(P(4, 0)), At(P(2, 4))));
    Owned cubic(new T2DCubicSegment(At(P(0, 0)), At(P(4, 0)), At(P(0, 4)), At(P(4, 4))));
    struct Case {
        const char* name;
        const Owned& segment;
        FixedVector2 middle, start, end;
        int32_t approxLength;
    };
    const Case cases[] = {
        {"line", line, P(2, 0), P(4, 0), P(4, 0), 4 * kOne},
        {"quadratic", quad, P(2, 2), P(2, 4), P(2, -4), 0x8F1BB},  // 2 x sqrt(20)
        {"cubic", cubic, P(2, 3), P(0, 4), P(0, -4), 12 * kOne},
    };
    for (const Case& c : cases) {
        FixedVector3 v;
        c.segment->MidPoint(&v);
        EXPECT_EQ(XY(v), c.middle) << c.name;
        c.segment->StartTangent(&v);
        EXPECT_EQ(XY(v), c.start) << c.name;
        c.segment->EndTangent(&v);
        EXPECT_EQ(XY(v), c.end) << c.name;
        FixedNumber length;
        c.segment->ApproxLength(&length);
        // The expected lengths are those of the control polygon: 4 + 4 + 4 = 12 for the cubic.
        EXPECT_NEAR(length, c.approxLength, 2) << c.name;
        FixedNumber t;
        c.segment->ApproxParameterAtLength(&t, length / 4);
        EXPECT_NEAR(t, kOne / 4, 1) << c.name;
    }
    // Controls on their anchors are no direction: the tangents look further along.
    Owned flat(new T2DCubicSegment(At(P(0, 0)), At(P(4, 0)), At(P(0, 0)), At(P(4, 0))));
    FixedVector3 v;
    flat->StartTangent(&v);
    EXPECT_EQ(XY(v), P(4, 0));
    flat->EndTangent(&v);
    EXPECT_EQ(XY(v), P(4, 0));
    EXPECT_TRUE(flat->IsStraight());
    EXPECT_FALSE(cubic->IsStraight());
    FixedBezier bezier;
    flat->ToBezier(&bezier, true);
    EXPECT_EQ(bezier.degree, 1);
    flat->ToBezier(&bezier, false);
    EXPECT_EQ(bezier.degree, 3);
}

TEST(Segment, SplitBlendAndReverse) {
    Owned cubic(new T2DCubicSegment(At(P(0, 0)), At(P(4, 0)), At(P(0, 4)), At(P(4, 4))));
    T2DSegment *first, *second;
    cubic->SplitAt(&first, &second, kOne / 2);
    Owned a(first), b(second);
    // Every point is new; the two halves meet at equal but separate points.
    for (int32_t i = 0; i < 4; ++i) {
        // These compare pointers, not positions: a shared point would be deleted by two owners.
        EXPECT_NE(first->StoredPoint(i), cubic->StoredPoint(i));
        EXPECT_NE(second->StoredPoint(i), cubic->StoredPoint(i));
    }
    EXPECT_NE(first->GetEnd(), second->GetStart());
    EXPECT_EQ(first->GetEnd()->Position(), P(2, 3));
    EXPECT_EQ(second->GetStart()->Position(), P(2, 3));
    // Halving each leg gives (0, 2), (2, 4) and (4, 2); the first and last are the outer controls
    // of the halves.
    EXPECT_EQ(first->GetControl(1)->Position(), P(0, 2));
    EXPECT_EQ(second->GetControl(2)->Position(), P(4, 2));

    Owned other(new T2DCubicSegment(At(P(0, 8)), At(P(4, 8)), At(P(0, 12)), At(P(4, 12))));
    Owned blend(cubic->Blend(other.segment, kOne / 4));
    EXPECT_EQ(blend->Kind(), T2DSegment::kCubic);
    // A quarter of the way from (4, 4) to (4, 12).
    EXPECT_EQ(blend->GetControl(2)->Position(), P(4, 6));

    cubic->Reverse();
    EXPECT_EQ(cubic->GetStart()->Position(), P(4, 0));
    EXPECT_EQ(cubic->GetControl(1)->Position(), P(4, 4));
    test_support::RecordingTestPort port;
    cubic->EmitBackward(port);
    // Going backward from (0, 0), the controls swap, and the port takes the end point last.
    EXPECT_EQ(port.calls[0], (test_support::PortCall{"CubicTo", {P(0, 4), P(4, 4), P(4, 0)}}));
}
