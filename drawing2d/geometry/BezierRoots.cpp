#include "drawing2d/geometry/BezierRoots.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

int64_t Floor16(int64_t product) {
    return product >> 16;
}

int64_t Mid(int64_t a, int64_t b) {
    return (a + b) >> 1;
}

bool AllSameSign(std::initializer_list<int64_t> values) {
    bool positive = true, negative = true;
    for (int64_t v : values) {
        positive = positive && v > 0;
        negative = negative && v < 0;
    }
    return positive || negative;
}

bool AllWithin(std::initializer_list<int64_t> values, int64_t band) {
    return std::all_of(values.begin(), values.end(),
                       [band](int64_t v) { return v >= -band && v <= band; });
}

// The answer of a half: t / 2 for the first, (t + 1.0) / 2 for the second.
FixedNumber InHalf(FixedNumber t, bool second) {
    if (t == kNoParameter) return kNoParameter;
    return (second ? t + kFixedOne : t.raw) >> 1;
}

// Bernstein weights at t; products truncate towards minus infinity.
int64_t Weighted(const FixedBezier& curve, const int64_t weights[4], bool wantY) {
    int64_t sum = 0;
    for (int32_t i = 0; i <= curve.degree; ++i) {
        const FixedVector2& p = curve.points[i];
        sum += Floor16(weights[i] * (wantY ? p.y : p.x));
    }
    return sum;
}

FixedNumber Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

FixedNumber CubicRoot(int64_t w0, int64_t w1, int64_t w2, int64_t w3, int32_t depth) {
    if (depth <= 0 || AllSameSign({w0, w1, w2, w3})) return kNoParameter;
    if (AllWithin({w0, w1, w2, w3}, 2)) return kFixedHalf;
    const int64_t a = Mid(w0, w1), b = Mid(w1, w2), c = Mid(w2, w3);
    const int64_t d = Mid(a, b), e = Mid(b, c);
    const int64_t m = Mid(d, e);
    const FixedNumber first = InHalf(CubicRoot(w0, a, d, m, depth - 1), false);
    if (first != kNoParameter) return first;
    return InHalf(CubicRoot(m, e, c, w3, depth - 1), true);
}

FixedNumber QuadraticRoot(int64_t w0, int64_t w1, int64_t w2, int32_t depth) {
    if (depth <= 0 || AllSameSign({w0, w1, w2})) return kNoParameter;
    if (AllWithin({w0, w1, w2}, 1)) return kFixedHalf;
    const int64_t a = Mid(w0, w1), b = Mid(w1, w2);
    const int64_t m = Mid(a, b);
    const FixedNumber first = InHalf(QuadraticRoot(w0, a, m, depth - 1), false);
    if (first != kNoParameter) return first;
    return InHalf(QuadraticRoot(m, b, w2, depth - 1), true);
}

LineEquation::LineEquation(const FixedVector2& from, const FixedVector2& to) {
    int64_t na = int64_t{from.y} - to.y, nb = int64_t{to.x} - from.x;
    while (std::abs(na) > kFixedOne || std::abs(nb) > kFixedOne) {
        na >>= 1;
        nb >>= 1;
    }
    a = static_cast<int32_t>(na);
    b = static_cast<int32_t>(nb);
    k = -(Floor16(int64_t{a} * from.x) + Floor16(int64_t{b} * from.y));
}

int64_t LineEquation::ValueAt(const FixedVector2& p) const {
    return Floor16(int64_t{a} * p.x) + Floor16(int64_t{b} * p.y) + k;
}

FixedVector2 EvaluateBezier(const FixedBezier& curve, FixedNumber t) {
    const int64_t u = kFixedOne - t.raw;
    int64_t weights[4] = {};
    switch (curve.degree) {
        case 1:
            weights[0] = u;
            weights[1] = t;
            break;
        case 2:
            weights[0] = Floor16(u * u);
            weights[1] = Floor16(2 * u * t);
            weights[2] = Floor16(int64_t{t} * t);
            break;
        default: {
            const int64_t uu = Floor16(u * u), tt = Floor16(int64_t{t} * t);
            weights[0] = Floor16(uu * u);
            weights[1] = Floor16(3 * uu * t);
            weights[2] = Floor16(3 * tt * u);
            weights[3] = Floor16(tt * t);
        }
    }
    return {Clamp32(Weighted(curve, weights, false)), Clamp32(Weighted(curve, weights, true))};
}

bool WithinRange(FixedNumber value, FixedNumber end1, FixedNumber end2) {
    return std::min(end1.raw, end2.raw) <= value && value <= std::max(end1.raw, end2.raw);
}
