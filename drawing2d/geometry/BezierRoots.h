#pragma once
#include <cstdint>

#include "foundation/geometry/FixedBezier.h"

// The pieces the path geometry shares: root searches of Bezier functions, line
// equations and curve evaluation. Values of line equations are kept in 64 bits, since
// they can leave the 16.16 range for far-apart points.

// What a search or a crossing test answers when it finds no parameter.
inline constexpr FixedNumber kNoParameter = kFixedMinusOne;
// How deep the root searches halve their functions.
inline constexpr int32_t kRootSearchDepth = 35;

// A parameter in 0 .. 1.0 where the Bezier function with these control values is zero,
// or kNoParameter. The first half is searched first; a piece whose values all lie within
// +-2 units (+-1 for the quadratic) answers its middle.
FixedNumber CubicRoot(int64_t w0, int64_t w1, int64_t w2, int64_t w3, int32_t depth);
FixedNumber QuadraticRoot(int64_t w0, int64_t w1, int64_t w2, int32_t depth);

// As CubicRoot (three values: QuadraticRoot), but a root that accept turns down does not
// end the search: it goes on with the pieces after it.
using RootFilter = bool (*)(FixedNumber t, const void* context);
FixedNumber FilteredRoot(const int64_t* values, int32_t count, int32_t depth, RootFilter accept,
                         const void* context);

// a x + b y + k = 0 through two points, with (a, b) the left normal of from -> to halved
// until both lie within -1.0 .. +1.0.
struct LineEquation {
    LineEquation(const FixedVector2& from, const FixedVector2& to);
    // Each product truncated towards minus infinity, as FixedMultiply does.
    int64_t ValueAt(const FixedVector2& p) const;

    FixedNumber a, b;
    int64_t k;
};

// The curve's point at t, coordinate by coordinate with truncating products.
FixedVector2 EvaluateBezier(const FixedBezier& curve, FixedNumber t);

// Each of x and y within the two values, inclusive.
bool WithinRange(FixedNumber value, FixedNumber end1, FixedNumber end2);
