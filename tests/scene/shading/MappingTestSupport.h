#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "scene/shading/DomainMapping.h"

// Values and checks shared by the tests of the domain mappings. Values are given as
// doubles and converted to 16.16 with rounding.
namespace mapping_test {

inline FixedNumber Fx(double value) {
    return FixedFromDoubleUnchecked(value);
}

inline double Real(FixedNumber value) {
    return value.raw / 65536.0;
}

inline FixedVector3 Point(double x, double y, double z) {
    return {Fx(x), Fx(y), Fx(z)};
}

inline FixedBBox3 Box(FixedVector3 min, FixedVector3 max) {
    FixedBBox3 box;
    box.Set(&min, &max);
    return box;
}

inline TShadingDomainMapping Mapping(int32_t kind, int32_t facesOrAxis, const FixedBBox3& box) {
    TShadingDomainMapping mapping;
    mapping.SetMapping(kind, facesOrAxis);
    mapping.SetMappingBox(&box);
    return mapping;
}

// A quarter turn about z: x goes to y. Its inverse is exact.
inline FixedMatrix3 QuarterTurnAboutZ() {
    FixedMatrix3 m;
    m.SetIdentity();
    m.m[0][0] = kFixedZero;
    m.m[0][1] = kFixedMinusOne;
    m.m[1][0] = kFixedOne;
    m.m[1][1] = kFixedZero;
    return m;
}

struct Mapped {
    ShadingHit hit;
    ShadingUVInfo info;
};

// The hit at point as the mapping leaves it, its directions asked for.
inline Mapped MapAt(const TShadingDomainMapping& mapping, const FixedVector3& point) {
    Mapped mapped;
    mapped.hit.position = point;
    mapped.hit.uvSpace = 7;
    ShadingFlags flags;
    flags.constant = 1;
    flags.needsUDirection = 1;
    flags.needsVDirection = 1;
    mapping.MapPoint(&mapped.hit, &mapped.info, &flags, 1);
    return mapped;
}

inline void ExpectNear(FixedNumber actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(Real(actual), expected, tolerance) << what;
}

inline void ExpectDirection(const FixedVector3& actual, const FixedVector3& expected,
                            const char* what) {
    EXPECT_EQ(actual.x.raw, expected.x.raw) << what;
    EXPECT_EQ(actual.y.raw, expected.y.raw) << what;
    EXPECT_EQ(actual.z.raw, expected.z.raw) << what;
}

}  // namespace mapping_test
