/*
 * Checks distance, projection and line intersection for a plane held as a unit normal and an
 * offset d, then an exact crossing test for two segments. The distance is the normal's dot product
 * with the point plus d, so d is minus the plane's height along the normal. The segment test keeps
 * its products in 64 bits and leaves the denominator and both numerators in the pair, where they
 * can be read afterwards.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/FixedPlane.h"
#include "foundation/geometry/FixedSegmentPair.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// The plane lies at height -offset: -2 * k1 puts it at z = 2.
FixedPlane Floor(int32_t offset) {
    FixedPlane plane;
    FixedVector3 up = V3(0, 0, 5 * k1);  // normalised by Set
    FixedNumber d = offset;
    plane.Set(&up, &d);
    return plane;
}

}  // namespace

TEST(FixedPlane, DistancesProjectionAndPassingThrough) {
    FixedPlane plane = Floor(-2 * k1);  // z = 2
    EXPECT_EQ(plane.normal.z.raw, k1);
    FixedVector3 p = V3(3 * k1, k1, 5 * k1), out;
    FixedNumber distance;
    EXPECT_EQ(plane.Distance(&distance, &p)->raw, 3 * k1);
    // The point at z = 5 is 3 above the plane, so it moves down by 3 along the normal to z = 2.
    plane.Project(&p, &out);
    EXPECT_TRUE(out.Equal(&(p = V3(3 * k1, k1, 2 * k1))));
    FixedVector3 q = V3(0, 0, -k1);
    plane.PassThrough(&q);
    EXPECT_EQ(plane.d.raw, k1);
    EXPECT_EQ(plane.Distance(&distance, &q)->raw, 0);

    FixedVector3 far = V3(0, 0, 0x7FFF0000);
    FixedPlane tilted;
    // Assigning the normal directly skips the normalising in Set, so twice 32767 no longer fits in
    // 16.16.
    FixedVector3 normal = V3(0, 0, 2 * k1);
    tilted.normal = normal;  // not unit: a distance that overflows
    EXPECT_EQ(RaisedCode([&] { tilted.Distance(&distance, &far); }), kFailFixedOverflow);
}

TEST(FixedPlane, LineIntersection) {
    FixedPlane plane = Floor(-2 * k1);
    // Falling from z = 6 to z = 2 at 2 per step takes 2 steps, and x moves by 0.5 in each: 1
    // becomes 2.
    FixedVector3 origin = V3(k1, k1, 6 * k1), down = V3(0x8000, 0, -2 * k1), out;
    plane.IntersectLine(&origin, &down, &out);
    FixedVector3 expected = V3(2 * k1, k1, 2 * k1);
    EXPECT_TRUE(out.Equal(&expected));

    // A direction meeting the normal at exactly kFixedEpsilon counts as parallel.
    FixedVector3 grazing = V3(k1, 0, 4), almost = V3(k1, 0, 5);
    plane.IntersectLine(&origin, &grazing, &out);
    EXPECT_TRUE(out.Equal(&origin));
    plane.IntersectLine(&origin, &almost, &out);
    EXPECT_FALSE(out.Equal(&origin));
}

TEST(FixedSegmentPair, ExactIntersectionOfSegments) {
    // The second segment is listed as p3, then p2, and the initialisers depend on that order. End
    // points count as part of a segment, but a zero denominator means no meeting, even where
    // collinear segments overlap. Swapping the order in the table would turn the segment round and
    // change the signs of the results checked below.
    const struct {
        int32_t p0x, p0y, p1x, p1y, p3x, p3y, p2x, p2y;
        bool meet;
    } cases[] = {
        {0, 0, 4, 4, 0, 4, 4, 0, true},   // crossing
        {0, 0, 2, 2, 2, 2, 5, 0, true},   // sharing an end point
        {0, 0, 4, 0, 2, 0, 6, 0, false},  // collinear, overlapping: den 0
        {0, 0, 1, 1, 3, 0, 0, 3, false},  // lines cross beyond the first segment
        {0, 0, 4, 4, 0, 4, 1, 3, false},  // beyond the second segment
        {0, 0, 4, 0, 2, -1, 2, 0, true},  // touching at the second's end
        {0, 0, 0, 0, 1, 1, 2, 2, false},  // degenerate
        {-0x3FFF0000, 0, 0x3FFF0000, 0, 0, -0x3FFF0000, 0, 0x3FFF0000, true},  // products near 2^62
    };
    for (const auto& c : cases) {
        FixedSegmentPair pair;
        // The unequal z values show that the crossing is decided in x and y alone.
        pair.p0 = V3(c.p0x, c.p0y, 99);
        pair.p1 = V3(c.p1x, c.p1y, -99);
        pair.p3 = V3(c.p3x, c.p3y, 0);
        pair.p2 = V3(c.p2x, c.p2y, 0);
        EXPECT_EQ(pair.Intersects(), c.meet)
            << c.p0x << "," << c.p0y << " " << c.p1x << "," << c.p1y << " / " << c.p3x << ","
            << c.p3y << " " << c.p2x << "," << c.p2y;
    }
    FixedSegmentPair pair;
    pair.p0 = V3(0, 0, 0);
    pair.p1 = V3(4, 4, 0);
    pair.p3 = V3(0, 4, 0);
    pair.p2 = V3(4, 0, 0);
    pair.Intersects();
    // The directions (4, 4) and (4, -4) have the cross product 4 * -4 - 4 * 4 = -32. Each
    // numerator over it is 0.5, the middle of both segments at (2, 2). The sign is negative, so a
    // range check must allow for it.
    EXPECT_EQ(pair.denominator.ToInt64(), -32);
    EXPECT_EQ(pair.numerator1.ToInt64(), -16);
    EXPECT_EQ(pair.numerator2.ToInt64(), -16);
}
