/*
 * Checks two small sets of mesh helpers in raw fixed-point units, where 0x10000 is 1.0: scaling
 * and normalizing a vector, and a group of pointers to the sixteen control points of a patch. The
 * patch tests start from one flat tilted patch whose points follow a formula. They then overwrite
 * points or drop a pointer, and check what the pointers compute, refuse, or pass on to a callback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "scene/mesh/MeshVectors.h"
#include "scene/mesh/PatchPointers.h"

namespace {

FixedVector3 V(int32_t x, int32_t y, int32_t z) {
    return FixedVector3{x, y, z};
}

TEST(MeshVectors, ScaleIntoUnitRangeHalvesThenDoubles) {
    struct Case {
        FixedVector3 in;
        FixedVector3 out;
    };
    // The last row needs 15 halvings: 0x7FFFFFFF becomes 0xFFFF, INT32_MIN becomes -0x10000 and 5
    // vanishes. The row with -1 needs 14 doublings to reach -0x4000.
    const Case cases[] = {
        {V(0x30000, 0, 0), V(0xC000, 0, 0)},               // 3.0 -> 0.75
        {V(6554, 6554, 6554), V(26216, 26216, 26216)},     // 0.1 -> 0.4, truncated
        {V(-0x20000, 0x8000, 0), V(-0x10000, 0x4000, 0)},  // -1.0 and 0.25 are in range
        {V(0x3FFF, 0, 0), V(0x7FFE, 0, 0)},                // just inside the quarter
        {V(-1, 0, 0), V(-0x4000, 0, 0)},                   // doubled up to -0.25
        {V(0, 0, 0), V(0, 0, 0)},
        {V(0x7FFFFFFF, INT32_MIN, 5), V(0xFFFF, -0x10000, 0)},
    };
    for (const Case& c : cases) {
        FixedVector3 v = c.in;
        ScaleIntoUnitRange(&v);
        EXPECT_TRUE(v.Equal(&c.out))
            << c.in.x << " " << c.in.y << " -> " << v.x << " " << v.y << " " << v.z;
    }
}

TEST(MeshVectors, NormalizeVectorScalesByTheReciprocalLength) {
    FixedVector3 v = V(0x30000, 0x40000, 0);
    NormalizeVector(&v);
    // 1.0 / 5.0 is 13107 raw, so 3.0 and 4.0 become 3 * 13107 and 4 * 13107.
    const FixedVector3 unit = V(39321, 52428, 0);
    EXPECT_TRUE(v.Equal(&unit));
    // A zero vector has no reciprocal length, so it must come back unchanged.
    const FixedVector3 origin = V(0, 0, 0);
    FixedVector3 zero = origin;
    NormalizeVector(&zero);
    EXPECT_TRUE(zero.Equal(&origin));
}

// A flat patch over the square (0, 0)-(3.0, 3.0), tilted so that z = x + 2y; control point
// (i, j) lies at (i, j) on the grid.
PatchRecord TiltedSquare() {
    PatchRecord patch{};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            patch.points[4 * i + j] = V(i << 16, j << 16, (i + 2 * j) << 16);
    // Nonzero and all different up to uvSpace, so a swapped or dropped field shows, as does a
    // uvSpace or planar value copied where zero is expected.
    patch.ua = 1;
    patch.ub = 2;
    patch.va = 3;
    patch.vb = 4;
    patch.uvSpace = 5;
    patch.planar = 1;
    return patch;
}

TEST(PatchPointers, TheCoonsInteriorOfAFlatPatchIsItsGrid) {
    PatchRecord patch = TiltedSquare();
    // Spoils the four interior points of the 4 x 4 grid. The fill has to rebuild them from the
    // twelve boundary points alone.
    for (int32_t k : {5, 6, 9, 10}) patch.points[k] = V(0x70000, -0x70000, 0x123456);
    PatchPointers pointers(&patch);
    ASSERT_TRUE(pointers.HasAllPoints());
    pointers.FillInteriorPoints();
    const PatchRecord expected = TiltedSquare();
    for (int32_t k = 0; k < 16; ++k) {
        // The weights 1/3 and 2/3 and the products are truncated: a few raw units off.
        EXPECT_LE(std::abs(patch.points[k].x - expected.points[k].x), 16) << k;
        EXPECT_LE(std::abs(patch.points[k].y - expected.points[k].y), 16) << k;
        EXPECT_LE(std::abs(patch.points[k].z - expected.points[k].z), 16) << k;
    }
}

TEST(PatchPointers, APatchWithAMissingPointIsLeftAlone) {
    PatchRecord patch = TiltedSquare();
    patch.points[5] = V(0x70000, 0, 0);
    PatchPointers pointers(&patch);
    // Clears only the pointer; the record still holds its point 15.
    pointers.points[15] = nullptr;
    EXPECT_FALSE(pointers.HasAllPoints());
    EXPECT_FALSE(PatchPointers().HasAllPoints());
    pointers.FillInteriorPoints();
    // A fill would have brought x back to about 0x10000, the grid value of point 5.
    EXPECT_EQ(patch.points[5].x, 0x70000);
    int32_t calls = 0;
    pointers.ForwardPatch([](const PatchRecord*, void* data) { ++*static_cast<int32_t*>(data); },
                          &calls);
    EXPECT_EQ(calls, 0);
}

TEST(PatchPointers, ForwardPatchDeliversThePointsAndRangeWithZeroFlags) {
    PatchRecord patch = TiltedSquare();
    const PatchPointers pointers(&patch);
    patch.points[7] = V(1, 2, 3);  // the pointers see the record as it is now
    struct Delivered {
        int32_t calls = 0;
        PatchRecord record{};
    } delivered;
    pointers.ForwardPatch(
        [](const PatchRecord* record, void* data) {
            auto* d = static_cast<Delivered*>(data);
            ++d->calls;
            // Copied during the call, so the checks below don't depend on how long the delivered
            // record lives.
            d->record = *record;
        },
        &delivered);
    ASSERT_EQ(delivered.calls, 1);
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_TRUE(delivered.record.points[k].Equal(&patch.points[k]));
    EXPECT_EQ(delivered.record.ua, 1);
    EXPECT_EQ(delivered.record.ub, 2);
    EXPECT_EQ(delivered.record.va, 3);
    EXPECT_EQ(delivered.record.vb, 4);
    EXPECT_EQ(delivered.record.uvSpace, 0);
    EXPECT_EQ(delivered.record.planar, 0);
}

}  // namespace
