/*
 * Tests whether the segments p0-p1 and p2-p3 meet in x and y, ignoring z. Cross products give the
 * meeting point's position along each segment as a fraction over one common denominator, and both
 * are checked to lie in 0 .. 1 without dividing, so touching endpoints count.
 */
#include "foundation/geometry/FixedSegmentPair.h"

namespace {

FixedVector2 Difference(const FixedVector3* a, const FixedVector3* b) {
    FixedVector2 v;
    v.Set(WrapSubtract(a->x, b->x), WrapSubtract(a->y, b->y));
    return v;
}

uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : v;
}

// A numerator agrees with the denominator's sign when it has that sign or is zero.
bool AgreesWith(int64_t numerator, int64_t denominator) {
    return denominator < 0 ? numerator <= 0 : numerator >= 0;
}

}  // namespace

bool FixedSegmentPair::Intersects() {
    FixedVector2 a = Difference(&p1, &p0);
    FixedVector2 b = Difference(&p2, &p3);
    FixedVector2 c = Difference(&p2, &p0);
    FixedVector2Cross(&denominator, &a, &b);
    FixedVector2Cross(&numerator1, &c, &b);
    FixedVector2Cross(&numerator2, &a, &c);
    int64_t den = denominator.ToInt64();
    // Zero means parallel segments or one without length; segments overlapping on a common line
    // also give false.
    if (den == 0) return false;
    int64_t num1 = numerator1.ToInt64();
    int64_t num2 = numerator2.ToInt64();
    if (!AgreesWith(num1, den) || !AgreesWith(num2, den)) return false;
    return Magnitude(num1) <= Magnitude(den) && Magnitude(num2) <= Magnitude(den);
}
