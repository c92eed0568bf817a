/*
 * Builds fixed-point vectors from raw 16.16 integers and checks them against raw integers, so 1.5
 * is written 0x18000.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "tests/support/foundation/FailureTestHelpers.h"

// Values and checks shared by the fixed-point tests.
inline constexpr int32_t k1 = 0x10000;  // 1.0

inline FixedVector3 V3(int32_t x, int32_t y, int32_t z) {
    FixedVector3 v;
    v.Set(x, y, z);
    return v;
}

inline FixedVector2 V2(int32_t x, int32_t y) {
    FixedVector2 v;
    v.Set(x, y);
    return v;
}

// EXPECT_EQ does not stop the test, so one run reports each wrong coordinate.
inline void ExpectVector(const FixedVector3& v, int32_t x, int32_t y, int32_t z) {
    EXPECT_EQ(v.x.raw, x);
    EXPECT_EQ(v.y.raw, y);
    EXPECT_EQ(v.z.raw, z);
}
