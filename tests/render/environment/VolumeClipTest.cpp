/*
 * Checks that ClipSegmentToBox cuts a segment to an axis-aligned box and reports where the
 * remaining piece enters and leaves. V turns readable doubles into 16.16 fixed point, and the
 * results are compared exactly, without a tolerance. Contact in a single point counts as a miss,
 * for a solid box as well as for a flat one.
 */
#include <gtest/gtest.h>

#include "render/environment/VolumeClip.h"

namespace {

constexpr int32_t kOne = 0x10000;

FixedVector3 V(double x, double y, double z) {
    return {static_cast<int32_t>(x * kOne), static_cast<int32_t>(y * kOne),
            static_cast<int32_t>(z * kOne)};
}

FixedBBox3 UnitBox() {
    FixedBBox3 box;
    const FixedVector3 low = V(-1, -1, -1), high = V(1, 1, 1);
    box.Set(&low, &high);
    return box;
}

TEST(VolumeClipTest, SegmentsAreClippedToTheBoxOrMissIt) {
    struct Case {
        const char* what;
        FixedVector3 a, b;
        bool inside;
        FixedVector3 entry, exit;
        double key;
    };
    // The expected key is the sum of the fractions along a to b at entry and exit: the backwards
    // segment enters at 0.5 and leaves at 1, so its key is 1.5.
    const Case cases[] = {
        {"through along x", V(-3, 0, 0), V(3, 0, 0), true, V(-1, 0, 0), V(1, 0, 0), 1.0},
        {"backwards", V(3, 0.5, 0), V(-1, 0.5, 0), true, V(1, 0.5, 0), V(-1, 0.5, 0), 1.5},
        {"starting inside", V(0, 0, 0), V(0, 0, 4), true, V(0, 0, 0), V(0, 0, 1), 0.25},
        {"wholly inside", V(-0.5, 0, 0), V(0.5, 0, 0), true, V(-0.5, 0, 0), V(0.5, 0, 0), 1.0},
        {"lying in a face", V(-2, 1, 0), V(2, 1, 0), true, V(-1, 1, 0), V(1, 1, 0), 1.0},
        {"diagonal", V(-2, -2, -2), V(2, 2, 2), true, V(-1, -1, -1), V(1, 1, 1), 1.0},
        {"touching a corner", V(0, 2, 0), V(2, 0, 0), false, {}, {}, 0},
        {"ending on a face", V(-3, 0, 0), V(-1, 0, 0), false, {}, {}, 0},
        {"parallel outside", V(-3, 2, 0), V(3, 2, 0), false, {}, {}, 0},
        {"short of the box", V(-3, 0, 0), V(-2, 0, 0), false, {}, {}, 0},
        {"past the box", V(2, 0, 0), V(3, 0, 0), false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClippedPiece piece{};
        ASSERT_EQ(ClipSegmentToBox(c.a, c.b, UnitBox(), &piece), c.inside);
        // The points and key of a missing case are only fillers, so they are not compared.
        if (!c.inside) continue;
        EXPECT_TRUE(piece.entry.Equal(&c.entry));
        EXPECT_TRUE(piece.exit.Equal(&c.exit));
        EXPECT_EQ(piece.key.raw, static_cast<int32_t>(c.key * kOne));
    }
}

TEST(VolumeClipTest, ABoxFlatOnOneAxisIsMetOnlyInItsPlane) {
    FixedBBox3 flat;
    const FixedVector3 low = V(-1, -1, 0), high = V(1, 1, 0);
    flat.Set(&low, &high);
    ClippedPiece piece{};
    // This segment crosses the flat box in one point, which leaves no piece.
    EXPECT_FALSE(ClipSegmentToBox(V(0, 0, -1), V(0, 0, 1), flat, &piece));
    EXPECT_TRUE(ClipSegmentToBox(V(-2, 0, 0), V(2, 0, 0), flat, &piece));
}

}  // namespace
