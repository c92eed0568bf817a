#include "scene/mesh/PatchTessellation.h"

#include <algorithm>

#include "foundation/geometry/FixedSegmentPair.h"
#include "hostapi/ShadingRecords.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/mesh/MeshVectors.h"

namespace {

using mesh_vectors::Magnitude;

// The twelve boundary control points, in order around the patch.
constexpr int32_t kBoundary[12] = {0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1};

bool IsZero(const FixedVector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

FixedVector3 FittedDifference(const FixedVector3& to, const FixedVector3& from) {
    FixedVector3 d;
    FixedVector3Subtract(&d, &to, &from);
    ScaleIntoUnitRange(&d);
    return d;
}

// The sum of the normalised turns between consecutive non-zero edges, walking the
// boundary control points `step` apart once all the way round from the first non-zero
// edge (so every turn counts once, whichever edges are zero), normalised.
FixedVector3 PatchNormal(const PatchRecord& patch, int32_t step) {
    const int32_t edges = 12 / step;
    FixedVector3 edge[12];
    int32_t first = -1;
    for (int32_t k = 0; k < edges; ++k) {
        const int32_t back = (k == 0 ? edges - 1 : k - 1) * step;
        edge[k] =
            FittedDifference(patch.points[kBoundary[k * step]], patch.points[kBoundary[back]]);
        if (first < 0 && !IsZero(edge[k])) first = k;
    }
    FixedVector3 normal{};
    if (first < 0) return normal;
    FixedVector3 previous = edge[first];
    for (int32_t i = 1; i <= edges; ++i) {
        const FixedVector3& e = edge[(first + i) % edges];
        if (IsZero(e)) continue;
        FixedVector3 turn;
        FixedVector3Cross(&turn, &previous, &e);
        turn.NormalizeInPlace();
        normal.AddInPlace(&turn);
        previous = e;
    }
    normal.NormalizeInPlace();
    return normal;
}

// Midpoints are exact: the sum is formed in 64 bits, so halving never wraps.
FixedVector3 Midpoint(const FixedVector3& a, const FixedVector3& b) {
    auto half = [](int32_t p, int32_t q) { return static_cast<int32_t>((int64_t{p} + q) >> 1); };
    return {half(a.x, b.x), half(a.y, b.y), half(a.z, b.z)};
}

// near * 2/3 + far * 1/3, with truncating products.
FixedVector3 ThirdFrom(const FixedVector3& near, const FixedVector3& far) {
    auto third = [](int32_t n, int32_t f) {
        return WrapAdd(FixedProductUnchecked(n, kFixedTwoThirds),
                       FixedProductUnchecked(f, kFixedOneThird));
    };
    return {third(near.x, far.x), third(near.y, far.y), third(near.z, far.z)};
}

// The largest part of 3c - 2near - far: how far the control c lies from its place on the
// chord, three times over.
int64_t ControlDeviation(const FixedVector3& c, const FixedVector3& near, const FixedVector3& far) {
    auto part = [](int32_t cv, int32_t n, int32_t f) {
        const int64_t d = 3 * int64_t{cv} - 2 * int64_t{n} - f;
        return d < 0 ? -d : d;
    };
    return std::max({part(c.x, near.x, far.x), part(c.y, near.y, far.y), part(c.z, near.z, far.z)});
}

void Append(ElementArray* outline, const FixedVector3& point) {
    outline->InsertAt(outline->Count() + 1, &point);
}

// The outline projected on the plane that drops the normal's largest axis, the second
// coordinate negated where needed so that a positive cross product turns counter-clockwise
// seen from the normal's side.
class Projection {
public:
    explicit Projection(const FixedVector3& normal) {
        const uint32_t ax = Magnitude(normal.x), ay = Magnitude(normal.y), az = Magnitude(normal.z);
        if (ax >= ay && ax >= az) {
            first_ = &FixedVector3::y;
            second_ = &FixedVector3::z;
            negate_ = normal.x < 0;
        } else if (ay >= az) {
            first_ = &FixedVector3::x;
            second_ = &FixedVector3::z;
            negate_ = normal.y > 0;
        } else {
            first_ = &FixedVector3::x;
            second_ = &FixedVector3::y;
            negate_ = normal.z < 0;
        }
    }

    FixedVector3 Point(const FixedVector3& p) const {
        const int32_t second = p.*second_;
        return {p.*first_, negate_ ? WrapNegate(second) : second, 0};
    }
    FixedVector3 Direction(const FixedVector3& from, const FixedVector3& to) const {
        FixedVector3 d;
        FixedVector3Subtract(&d, &to, &from);
        d = Point(d);
        ScaleIntoUnitRange(&d);
        return d;
    }

private:
    FixedNumber FixedVector3::*first_;
    FixedNumber FixedVector3::*second_;
    bool negate_;
};

int32_t Cross(const FixedVector3& p, const FixedVector3& q) {
    return WrapSubtract(FixedProductUnchecked(p.x, q.y), FixedProductUnchecked(p.y, q.x));
}

// Both components on the same side of -epsilon (which counts with those above it), or
// both on the same side of +epsilon (which counts with those below it).
bool PointSameWay(const FixedVector3& a, const FixedVector3& b) {
    auto aboveLow = [](int32_t v) { return v >= -kFixedEpsilon; };
    auto aboveHigh = [](int32_t v) { return v > kFixedEpsilon; };
    return (aboveLow(a.x) == aboveLow(b.x) && aboveLow(a.y) == aboveLow(b.y)) ||
           (aboveHigh(a.x) == aboveHigh(b.x) && aboveHigh(a.y) == aboveHigh(b.y));
}

// Whether c points strictly into the inner angle between the incoming edge a and the
// outgoing edge b of a counter-clockwise outline.
bool CornerTest(const FixedVector3& c, const FixedVector3& a, const FixedVector3& b) {
    const int32_t ab = Cross(a, b);
    const int32_t ac = Cross(a, c);
    const int32_t bc = Cross(b, c);
    if (ab > 0) return ac > 0 && bc > 0;
    const bool nearReversal =
        Magnitude(ab) < static_cast<uint32_t>(kFixedEpsilon.raw) && !PointSameWay(a, b);
    return !nearReversal && (ac > 0 || bc > 0);
}

bool RangesMeet(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    auto within = [](int32_t v, int32_t e0, int32_t e1) {
        return v >= std::min(e0, e1) && v <= std::max(e0, e1);
    };
    return within(a0, b0, b1) || within(a1, b0, b1) || within(b0, a0, a1) || within(b1, a0, a1);
}

bool SegmentsCross(const FixedVector3& a0, const FixedVector3& a1, const FixedVector3& b0,
                   const FixedVector3& b1) {
    if (!RangesMeet(a0.x, a1.x, b0.x, b1.x) || !RangesMeet(a0.y, a1.y, b0.y, b1.y)) return false;
    FixedSegmentPair pair;
    pair.p0 = a0;
    pair.p1 = a1;
    pair.p3 = b0;
    pair.p2 = b1;
    return pair.Intersects();
}

int32_t LinearCoordinate(FixedNumber offset, const FixedNumber coefficients[3],
                         const FixedVector3& p) {
    int32_t value = offset;
    value = WrapAdd(value, FixedProductUnchecked(coefficients[0], p.x));
    value = WrapAdd(value, FixedProductUnchecked(coefficients[1], p.y));
    return WrapAdd(value, FixedProductUnchecked(coefficients[2], p.z));
}

// Cuts the outline into triangles, removing a point for each.
class EarClipper {
public:
    EarClipper(const PatchRecord& patch, const FixedVector3& normal, KVFacetProc callback,
               void* data, TInstanciableBase& primitive)
        : patch_(patch),
          normal_(normal),
          projection_(normal),
          callback_(callback),
          data_(data),
          primitive_(primitive) {}

    void Clip(ElementArray* outline);

private:
    // Point i (1-based) of the outline as rotated so far. Rotating moves the start instead
    // of the points.
    const FixedVector3& At(int32_t i) const {
        int32_t index = start_ + i;
        if (index > count_) index -= count_;
        return *static_cast<const FixedVector3*>(outline_->At(index));
    }
    // The corner test at point k with its own chord: it passes where the outline turns
    // clockwise.
    bool ReflexAt(int32_t k) const;
    bool TryFirstThree() const;
    void Emit(const FixedVector3& v1, const FixedVector3& v2, const FixedVector3& v3) const;
    void RemoveSecond();
    void Rotate() {
        if (++start_ == count_) start_ = 0;
    }

    const PatchRecord& patch_;
    const FixedVector3 normal_;
    const Projection projection_;
    const KVFacetProc callback_;
    void* const data_;
    TInstanciableBase& primitive_;
    ElementArray* outline_ = nullptr;
    int32_t count_ = 0;
    int32_t start_ = 0;  // point 1 is element start_ + 1
};

bool EarClipper::ReflexAt(int32_t k) const {
    const int32_t n = count_;
    const FixedVector3& previous = At(k == 1 ? n : k - 1);
    const FixedVector3& next = At(k == n ? 1 : k + 1);
    const FixedVector3& point = At(k);
    return CornerTest(projection_.Direction(previous, next), projection_.Direction(previous, point),
                      projection_.Direction(point, next));
}

// The diagonal from point 1 to point 3 runs into the inner angle at point 1 and crosses no
// edge that touches neither of its ends.
bool EarClipper::TryFirstThree() const {
    const int32_t n = count_;
    if (n == 3) return true;
    const FixedVector3& p1 = At(1);
    const FixedVector3& p3 = At(3);
    if (!CornerTest(projection_.Direction(p1, p3), projection_.Direction(At(n), p1),
                    projection_.Direction(p1, At(2))))
        return false;
    const FixedVector3 s0 = projection_.Point(p1);
    const FixedVector3 s1 = projection_.Point(p3);
    FixedVector3 edgeStart = projection_.Point(At(4));
    for (int32_t k = 4; k < n; ++k) {
        const FixedVector3 edgeEnd = projection_.Point(At(k + 1));
        if (SegmentsCross(s0, s1, edgeStart, edgeEnd)) return false;
        edgeStart = edgeEnd;
    }
    return true;
}

void EarClipper::Emit(const FixedVector3& v1, const FixedVector3& v2,
                      const FixedVector3& v3) const {
    if (v1.Equal(&v2) || v2.Equal(&v3) || v1.Equal(&v3)) return;
    ShadingUVInfo space{};
    primitive_.GetUVSpace(patch_.uvSpace, &space);
    FacetRecord triangle{};
    const FixedVector3* corners[3] = {&v1, &v2, &v3};
    for (int32_t i = 0; i < 3; ++i) {
        FacetVertex& vertex = triangle.vertices[i];
        vertex.position = *corners[i];
        vertex.normal = normal_;
        if (space.linear != 0) {
            vertex.u = LinearCoordinate(space.uOffset, space.uCoefficients, vertex.position);
            vertex.v = LinearCoordinate(space.vOffset, space.vCoefficients, vertex.position);
        }
    }
    triangle.uvSpace = patch_.uvSpace;
    callback_(&triangle, data_);
}

void EarClipper::RemoveSecond() {
    int32_t index = start_ + 2;
    if (index > count_) index -= count_;
    outline_->RemoveAt(index);
    --count_;
    // Point 1 was the last element and point 2 the first: point 1 moved down.
    if (index <= start_) --start_;
}

// In the normal mode a triple is tried where point 1 is reflex and point 2 is not, again
// and again until it succeeds; after n + 3 failures in a row every triple is tried in turn,
// the outline rotating a point each time, until n + 3 failures in a row end it. n is the
// number of points left at the last success.
//
// A rotation keeps the corner of the new point 1 as it was at point 2, so its test is
// kept. A selected triple that fails would fail unchanged until the failures reach the
// limit, so its failure starts the forced mode at once.
void EarClipper::Clip(ElementArray* outline) {
    outline_ = outline;
    count_ = outline->Count();
    start_ = 0;
    if (count_ < 3) return;
    int32_t limit = count_ + 3;
    int32_t failures = 0;
    bool forced = false;
    int32_t knownFirst = -1;  // the corner test at point 1, when known
    while (count_ > 2) {
        if (forced && failures >= limit) break;
        bool selected = false;
        int32_t second = -1;
        if (!forced) {
            const bool first = knownFirst >= 0 ? knownFirst != 0 : ReflexAt(1);
            if (first) second = ReflexAt(2);
            selected = first && second == 0;
        }
        knownFirst = -1;
        if ((forced || selected) && TryFirstThree()) {
            Emit(At(1), At(2), At(3));
            RemoveSecond();
            failures = 0;
            limit = count_ + 3;
            second = -1;
        } else if (selected) {
            forced = true;
            failures = 0;
        } else {
            ++failures;
        }
        if (!forced && failures >= limit) {
            forced = true;
            failures = 0;
        }
        if (!selected) {
            Rotate();
            knownFirst = second;
        }
    }
}

}  // namespace

void FlattenCurve(const FixedVector3& p0, const FixedVector3& c1, const FixedVector3& c2,
                  const FixedVector3& p3, ElementArray* outline, FixedNumber tolerance,
                  int32_t depth) {
    FixedVector3 control1 = c1;
    FixedVector3 control2 = c2;
    if (c1.Equal(&p0) && c2.Equal(&p3)) {
        control1 = ThirdFrom(p0, p3);
        control2 = ThirdFrom(p3, p0);
    }
    const int64_t deviation =
        std::max(ControlDeviation(control1, p0, p3), ControlDeviation(control2, p3, p0));
    if ((deviation >> 1) >= tolerance && depth > 0) {
        const FixedVector3 m01 = Midpoint(p0, control1);
        const FixedVector3 m12 = Midpoint(control1, control2);
        const FixedVector3 m23 = Midpoint(control2, p3);
        const FixedVector3 m012 = Midpoint(m01, m12);
        const FixedVector3 m123 = Midpoint(m12, m23);
        const FixedVector3 middle = Midpoint(m012, m123);
        FlattenCurve(p0, m01, m012, middle, outline, tolerance, depth - 1);
        FlattenCurve(middle, m123, m23, p3, outline, tolerance, depth - 1);
        return;
    }
    if (!p3.Equal(&c1)) Append(outline, p3);
}

void TessellatePatch(const PatchRecord& patch, KVFacetProc callback, void* data,
                     FixedNumber tolerance, TInstanciableBase& primitive) {
    FixedVector3 normal = PatchNormal(patch, 3);
    if (IsZero(normal)) normal = PatchNormal(patch, 1);
    if (IsZero(normal)) return;
    tolerance = std::max<int32_t>(tolerance, kLeastTessellationTolerance);

    const FixedVector3* p = patch.points;
    ElementArray outline(sizeof(FixedVector3));
    Append(&outline, p[0]);
    FlattenCurve(p[0], p[4], p[8], p[12], &outline, tolerance, kCurveDepthLimit);
    FlattenCurve(p[12], p[13], p[14], p[15], &outline, tolerance, kCurveDepthLimit);
    FlattenCurve(p[15], p[11], p[7], p[3], &outline, tolerance, kCurveDepthLimit);
    FlattenCurve(p[3], p[2], p[1], p[0], &outline, tolerance, kCurveDepthLimit);
    // The last curve ends on P0 again, unless its end point was dropped.
    if (outline.Count() > 1 && static_cast<const FixedVector3*>(outline.Last())->Equal(&p[0]))
        outline.RemoveAt(outline.Count());
    EarClipper(patch, normal, callback, data, primitive).Clip(&outline);
}
