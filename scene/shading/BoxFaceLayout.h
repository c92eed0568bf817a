#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

// How each face of a box mapping lays out (u, v), shared by the forward mapping and its
// inverse. A face coordinate follows one object axis, measured from the box minimum in
// the axis's positive sense or from the maximum in its negative sense; the same formula
// turns a face coordinate back into the object coordinate. The unfolded box puts the
// four side faces in a band and the top and bottom faces above and below the +y face,
// both turned to meet it, so its layout differs from a single face's on those two.

namespace BoxFaces {

struct FaceAxis {
    int8_t axis;  // 0 x, 1 y, 2 z
    int8_t sign;  // +1 or -1
};

// Where a face starts in the unfolded layout, in multiples of the box sizes.
struct SizeMultiples {
    int8_t x;
    int8_t y;
    int8_t z;
};

struct FaceLayout {
    int16_t face;
    FaceAxis normal;  // outward
    FaceAxis u;
    FaceAxis v;
    SizeMultiples uStart;
    SizeMultiples vStart;
};

// One face alone; the free orientation lays out as +z.
inline constexpr FaceLayout kSingleFaces[] = {
    {1, {1, +1}, {0, -1}, {2, +1}, {}, {}},  {2, {2, +1}, {1, +1}, {0, -1}, {}, {}},
    {4, {0, +1}, {1, +1}, {2, +1}, {}, {}},  {8, {1, -1}, {0, +1}, {2, +1}, {}, {}},
    {16, {2, -1}, {1, -1}, {0, -1}, {}, {}}, {32, {0, -1}, {1, -1}, {2, +1}, {}, {}},
    {64, {2, +1}, {1, +1}, {0, -1}, {}, {}},
};

// The unfolded box: -y, +x, +y, -x side by side from u = 0 at height sy, -z below the +y
// face and +z above it.
inline constexpr FaceLayout kUnfoldedFaces[] = {
    {8, {1, -1}, {0, +1}, {2, +1}, {0, 0, 0}, {0, 1, 0}},
    {4, {0, +1}, {1, +1}, {2, +1}, {1, 0, 0}, {0, 1, 0}},
    {1, {1, +1}, {0, -1}, {2, +1}, {1, 1, 0}, {0, 1, 0}},
    {32, {0, -1}, {1, -1}, {2, +1}, {2, 1, 0}, {0, 1, 0}},
    {16, {2, -1}, {0, +1}, {1, -1}, {1, 1, 0}, {0, 0, 0}},
    {2, {2, +1}, {0, -1}, {1, -1}, {1, 1, 0}, {0, 1, 1}},
};

template <size_t N>
constexpr const FaceLayout* Find(const FaceLayout (&layouts)[N], int32_t face) {
    for (const FaceLayout& layout : layouts)
        if (layout.face == face) return &layout;
    return nullptr;
}

inline FixedNumber& Component(FixedVector3& v, int32_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
inline FixedNumber Component(const FixedVector3& v, int32_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The face coordinate of an offset t from the box minimum along the axis, or the other
// way round.
inline FixedNumber Along(FaceAxis axis, FixedNumber t, const FixedVector3& size) {
    return axis.sign > 0 ? t : FixedNumber(WrapSubtract(Component(size, axis.axis), t));
}

inline FixedNumber Start(SizeMultiples start, const FixedVector3& size) {
    return static_cast<int32_t>(static_cast<uint32_t>(start.x) * static_cast<uint32_t>(size.x.raw) +
                                static_cast<uint32_t>(start.y) * static_cast<uint32_t>(size.y.raw) +
                                static_cast<uint32_t>(start.z) * static_cast<uint32_t>(size.z.raw));
}

inline FixedVector3 UnitAlong(FaceAxis axis) {
    FixedVector3 unit{};
    Component(unit, axis.axis) = axis.sign > 0 ? kFixedOne : kFixedMinusOne;
    return unit;
}

}  // namespace BoxFaces
