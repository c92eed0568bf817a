/*
 * Checks axis-aligned boxes in fixed point, in three and two dimensions. SetEmpty puts a box in an
 * inverted state, from which ExtendToPoint and Union can grow it without a special first step.
 * Many calls return the box or the output argument, so the tests chain them or check the result in
 * place. Sizes, centres and corners are then read back, together with the treatment of flat and
 * inverted axes.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/FixedBBox.h"
#include "tests/support/foundation/FixedTestSupport.h"

TEST(BBox, GrowsFromTheEmptyBox) {
    FixedBBox3 box;
    EXPECT_TRUE(box.SetEmpty()->IsEmpty());
    FixedVector3 centre;
    ExpectVector(*box.GetCenter(&centre), 0, 0, 0);

    FixedVector3 p = V3(k1, 2 * k1, -k1);
    // The first point becomes both minimum and maximum, so nothing of the empty state is left in
    // the box.
    box.ExtendToPoint(&p);
    ExpectVector(box.min, k1, 2 * k1, -k1);
    ExpectVector(box.max, k1, 2 * k1, -k1);
    EXPECT_TRUE(box.IsEmpty());  // one point: max <= min everywhere
    FixedVector3 q = V3(k1, 2 * k1, 3 * k1);
    box.ExtendToPoint(&q);
    EXPECT_FALSE(box.IsEmpty());  // flat on two axes only

    FixedVector3 size;
    ExpectVector(*box.GetSize(&size), 0, 0, 4 * k1);
    FixedNumber side;
    EXPECT_EQ(box.GetLargestSide(&side)->raw, 4 * k1);
    // On z the centre is (-1 + 3) / 2 = 1; on the flat axes it is the shared coordinate.
    ExpectVector(*box.GetCenter(&centre), k1, 2 * k1, k1);
}

TEST(BBox, UnionSymmetricAndInvertedAxes) {
    FixedBBox3 box, other, empty;
    FixedVector3 half = V3(k1, 2 * k1, 3 * k1);
    // The vector holds half the size, so the box reaches from its negative to itself.
    box.SetSymmetric(&half);
    ExpectVector(box.min, -k1, -2 * k1, -3 * k1);
    FixedVector3 lo = V3(0, -5 * k1, 0), hi = V3(4 * k1, 0, k1);
    other.Set(&lo, &hi);
    box.Union(&other);
    ExpectVector(box.min, -k1, -5 * k1, -3 * k1);
    ExpectVector(box.max, 4 * k1, 2 * k1, 3 * k1);
    FixedBBox3 before = box;
    box.Union(empty.SetEmpty());  // an empty box adds nothing
    ExpectVector(box.min, before.min.x, before.min.y, before.min.z);
    ExpectVector(box.max, before.max.x, before.max.y, before.max.z);

    // An empty box is inverted on each axis, so the whole box collapses to zero.
    empty.ClearInvertedAxes();
    ExpectVector(empty.min, 0, 0, 0);
    ExpectVector(empty.max, 0, 0, 0);
    FixedVector3 a = V3(k1, 5, 7), b = V3(2 * k1, 5, 3);
    other.Set(&a, &b)->ClearInvertedAxes();
    ExpectVector(other.min, k1, 5, 0);  // flat y is kept, inverted z cleared
    ExpectVector(other.max, 2 * k1, 5, 0);
}

TEST(BBox, CornersByIndexBits) {
    FixedBBox3 box;
    FixedVector3 lo = V3(1, 2, 3), hi = V3(10, 20, 30);
    box.Set(&lo, &hi);
    // Bit 0 of the index picks the upper x, bit 1 the upper z and bit 2 the upper y, so 3 gives
    // (10, 2, 30) and 4 gives (1, 20, 3). Index 8 is the centre, rounded down: (1 + 10) / 2 = 5.
    // Index 9 and the negative one below give zero.
    const int32_t corners[][3] = {{1, 2, 3},   {10, 2, 3},  {1, 2, 30},   {10, 2, 30}, {1, 20, 3},
                                  {10, 20, 3}, {1, 20, 30}, {10, 20, 30}, {5, 11, 16}, {0, 0, 0}};
    for (int16_t i = 0; i < 10; ++i) {
        FixedVector3 corner;
        box.GetCorner(&corner, i);
        ExpectVector(corner, corners[i][0], corners[i][1], corners[i][2]);
    }
    FixedVector3 corner;
    ExpectVector(*box.GetCorner(&corner, -1), 0, 0, 0);
}

TEST(BBox, TwoDimensionalBoxesAndSegmentRejection) {
    FixedBBox2 box;
    EXPECT_TRUE(box.SetEmpty()->IsEmpty());
    FixedVector2 a = V2(0, 0), b = V2(4 * k1, 2 * k1);
    box.ExtendToPoint(&a)->ExtendToPoint(&b);
    FixedNumber side;
    EXPECT_EQ(box.GetLargerSide(&side)->raw, 4 * k1);
    FixedVector2 centre, size;
    // size only serves as storage for the expected value here, since Equal needs an address; the
    // next line overwrites it.
    EXPECT_TRUE(box.GetCenter(&centre)->Equal(&(size = V2(2 * k1, k1))));
    EXPECT_EQ(box.GetSize(&size)->y.raw, 2 * k1);

    // A segment is rejected when both ends lie beyond the same side. The first case has both ends
    // outside, but on opposite sides, and it crosses the box, so it must not be rejected.
    const struct {
        FixedVector2 p, q;
        bool outside;
    } cases[] = {
        {V2(-k1, k1), V2(5 * k1, k1), false},         // crossing left to right
        {V2(-k1, 3 * k1), V2(5 * k1, 4 * k1), true},  // entirely above
        {V2(-k1, -k1), V2(-2 * k1, 9 * k1), true},    // left of it
        {V2(5 * k1, 0), V2(6 * k1, 0), true},        {V2(0, -1), V2(4 * k1, -k1), true},  // below
        {V2(-k1, -k1), V2(k1, k1), false},      // one end inside
        {V2(0, 2 * k1), V2(0, 3 * k1), false},  // on the edge is not beyond it
    };
    for (const auto& c : cases)
        EXPECT_EQ(box.SegmentOutside(&c.p, &c.q), c.outside)
            << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
}
