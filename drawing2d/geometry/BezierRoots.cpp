/*
 * Finds zeros of Bezier functions by repeated halving of their control values, and supplies the
 * line equations and curve points that go with them, in integer arithmetic. CubicRoot and
 * QuadraticRoot go through FilteredRoot, which starts RootSearch at the whole curve. Typically the
 * values come from LineEquation::ValueAt at a curve's control points, and the root found is turned
 * back into a point by EvaluateBezier.
 */
#include "drawing2d/geometry/BezierRoots.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The shift rounds down, also below zero: -1 gives -1, not 0.
int64_t Floor16(int64_t product) {
    return product >> 16;
}

int64_t Mid(int64_t a, int64_t b) {
    return (a + b) >> 1;
}

// The halving search over the control values of one piece. The piece is known by the
// halves taken to reach it (bit i: second half at level i + 1), from which its answer is
// composed as the halvings give it back: t / 2 for a first half, (t + 1.0) / 2 for a
// second.
struct RootSearch {
    int32_t count;
    int64_t band;
    RootFilter accept;
    const void* context;

    FixedNumber Search(const int64_t* w, int32_t depth, uint64_t halves, int32_t level) const {
        // The function stays within the range of its control values, so strictly one sign means no
        // zero here. A value of exactly 0 breaks neither sign and keeps the piece alive.
        if (depth <= 0 || AllSameSign(w)) return kNoParameter;
        if (AllWithin(w)) {
            const FixedNumber t = Compose(halves, level);
            // A rejected root looks like an empty piece to the caller, which then goes on to the
            // second half.
            return accept == nullptr || accept(t, context) ? t : kNoParameter;
        }
        // De Casteljau at the middle: the first half takes the first value of each row,
        // the second the last, backwards.
        int64_t rows[4] = {}, first[4] = {}, second[4] = {};
        // For -8, 0, 8 the rows shrink to -4, 4 and then 0, so first is -8, -4, 0 and second is 0,
        // 4, 8.
        for (int32_t i = 0; i < count; ++i) rows[i] = w[i];
        for (int32_t r = 0; r < count; ++r) {
            first[r] = rows[0];
            second[count - 1 - r] = rows[count - 1 - r];
            for (int32_t i = 0; i + r + 1 < count; ++i) rows[i] = Mid(rows[i], rows[i + 1]);
        }
        const FixedNumber t = Search(first, depth - 1, halves, level + 1);
        if (t != kNoParameter) return t;
        return Search(second, depth - 1, halves | (uint64_t{1} << level), level + 1);
    }

    bool AllSameSign(const int64_t* w) const {
        bool positive = true, negative = true;
        for (int32_t i = 0; i < count; ++i) {
            positive = positive && w[i] > 0;
            negative = negative && w[i] < 0;
        }
        return positive || negative;
    }

    bool AllWithin(const int64_t* w) const {
        for (int32_t i = 0; i < count; ++i)
            if (w[i] < -band || w[i] > band) return false;
        return true;
    }

    // Works from the last halving back to the first, starting at the piece's middle. First half,
    // then second half (halves = 2, level = 2) gives 0.5, 0.75, 0.375, the middle of 0.25 .. 0.5.
    static FixedNumber Compose(uint64_t halves, int32_t level) {
        int32_t t = kFixedHalf;
        for (int32_t i = level - 1; i >= 0; --i)
            t = (t + ((halves >> i) & 1 ? kFixedOne.raw : 0)) >> 1;
        return t;
    }
};

// Bernstein weights at t; products truncate towards minus infinity.
int64_t Weighted(const FixedBezier& curve, const int64_t weights[4], bool wantY) {
    int64_t sum = 0;
    for (int32_t i = 0; i <= curve.degree; ++i) {
        const FixedVector2& p = curve.points[i];
        sum += Floor16(weights[i] * (wantY ? p.y : p.x));
    }
    return sum;
}

// Pins the sum before narrowing; a plain cast would wrap an out-of-range value.
FixedNumber Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

FixedNumber CubicRoot(int64_t w0, int64_t w1, int64_t w2, int64_t w3, int32_t depth) {
    const int64_t w[4] = {w0, w1, w2, w3};
    return FilteredRoot(w, 4, depth, nullptr, nullptr);
}

FixedNumber QuadraticRoot(int64_t w0, int64_t w1, int64_t w2, int32_t depth) {
    const int64_t w[3] = {w0, w1, w2};
    return FilteredRoot(w, 3, depth, nullptr, nullptr);
}

FixedNumber FilteredRoot(const int64_t* values, int32_t count, int32_t depth, RootFilter accept,
                         const void* context) {
    const RootSearch search{count, count == 4 ? 2 : 1, accept, context};
    return search.Search(values, depth, 0, 0);
}

LineEquation::LineEquation(const FixedVector2& from, const FixedVector2& to) {
    int64_t na = int64_t{from.y} - to.y, nb = int64_t{to.x} - from.x;
    // Both parts are halved together to keep the direction. Short lines are not scaled up, so
    // ValueAt is proportional to the distance from the line, not equal to it; callers can rely on
    // its sign.
    while (std::abs(na) > kFixedOne || std::abs(nb) > kFixedOne) {
        na >>= 1;
        nb >>= 1;
    }
    a = static_cast<int32_t>(na);
    b = static_cast<int32_t>(nb);
    // Uses the same truncated products as ValueAt, so the value at from is exactly 0.
    k = -(Floor16(int64_t{a} * from.x) + Floor16(int64_t{b} * from.y));
}

int64_t LineEquation::ValueAt(const FixedVector2& p) const {
    return Floor16(int64_t{a} * p.x) + Floor16(int64_t{b} * p.y) + k;
}

FixedVector2 EvaluateBezier(const FixedBezier& curve, FixedNumber t) {
    // 64 bits, since u * u reaches 2^32 at t = 0.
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
            // Multiplying by 3 before the shift loses less. At t = 0.5 the weights are 8192,
            // 24576, 24576 and 8192, together 1.0; elsewhere truncation can leave the sum slightly
            // below it.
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
