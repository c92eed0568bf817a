#include "foundation/geometry/FixedBezier.h"

#include <algorithm>

#include "foundation/geometry/Integer64.h"

namespace {

constexpr int32_t kFarthest = 0x30000000;   // 12288.0
constexpr int32_t kLargestPiece = 0x40000;  // 4.0
constexpr int32_t kCosineOfFiveDegrees = 0xFF07;

int32_t Mid(int32_t a, int32_t b) {
    return (a >> 1) + (b >> 1) + (a & b & 1);
}

FixedVector2 Mid(const FixedVector2& a, const FixedVector2& b) {
    FixedVector2 m;
    m.Set(Mid(a.x, b.x), Mid(a.y, b.y));
    return m;
}

void SetHalves(FixedBezier* first, FixedBezier* second, int32_t degree) {
    first->degree = degree;
    second->degree = degree;
}

bool HasKnownDegree(const FixedBezier* curve) {
    return curve->degree >= 1 && curve->degree <= 3;
}

}  // namespace

void SplitBezier(const FixedBezier* in, FixedBezier* first, FixedBezier* second) {
    switch (in->degree) {
        case 1:
            return SplitBezierLine(in, first, second);
        case 2:
            return SplitBezierQuadratic(in, first, second);
        case 3:
            return SplitBezierCubic(in, first, second);
        default:
            SetHalves(first, second, in->degree);
    }
}

void SplitBezierLine(const FixedBezier* in, FixedBezier* first, FixedBezier* second) {
    const FixedVector2* p = in->points;
    FixedVector2 m = Mid(p[0], p[1]);
    FixedVector2 p0 = p[0], p1 = p[1];
    SetHalves(first, second, in->degree);
    first->points[0] = p0;
    first->points[1] = m;
    second->points[0] = m;
    second->points[1] = p1;
}

void SplitBezierQuadratic(const FixedBezier* in, FixedBezier* first, FixedBezier* second) {
    const FixedVector2* p = in->points;
    FixedVector2 p0 = p[0], p2 = p[2];
    FixedVector2 a = Mid(p[0], p[1]), b = Mid(p[1], p[2]);
    FixedVector2 c = Mid(a, b);
    SetHalves(first, second, in->degree);
    first->points[0] = p0;
    first->points[1] = a;
    first->points[2] = c;
    second->points[0] = c;
    second->points[1] = b;
    second->points[2] = p2;
}

void SplitBezierCubic(const FixedBezier* in, FixedBezier* first, FixedBezier* second) {
    const FixedVector2* p = in->points;
    FixedVector2 p0 = p[0], p3 = p[3];
    FixedVector2 a = Mid(p[0], p[1]), b = Mid(p[1], p[2]), c = Mid(p[2], p[3]);
    FixedVector2 d = Mid(a, b), e = Mid(b, c);
    FixedVector2 f = Mid(d, e);
    SetHalves(first, second, in->degree);
    first->points[0] = p0;
    first->points[1] = a;
    first->points[2] = d;
    first->points[3] = f;
    second->points[0] = f;
    second->points[1] = e;
    second->points[2] = c;
    second->points[3] = p3;
}

void GetBezierBounds(const FixedBezier* curve, FixedNumber* minX, FixedNumber* maxX,
                     FixedNumber* minY, FixedNumber* maxY) {
    *minX = *minY = INT32_MAX;
    *maxX = *maxY = static_cast<int32_t>(0x80000001u);
    if (!HasKnownDegree(curve)) return;
    for (int32_t i = 0; i <= curve->degree; ++i) {
        const FixedVector2& p = curve->points[i];
        *minX = std::min(minX->raw, p.x.raw);
        *maxX = std::max(maxX->raw, p.x.raw);
        *minY = std::min(minY->raw, p.y.raw);
        *maxY = std::max(maxY->raw, p.y.raw);
    }
}

bool BezierPointsAligned(FixedNumber x0, FixedNumber y0, FixedNumber x1, FixedNumber y1,
                         FixedNumber x2, FixedNumber y2) {
    FixedVector2 u;
    FixedVector2 v;
    u.Set(WrapSubtract(x1, x0), WrapSubtract(y1, y0));
    v.Set(WrapSubtract(x2, x0), WrapSubtract(y2, y0));
    Integer64 xs, ys, dot;
    MultiplyToInteger64(&xs, &u.x, &v.x);
    MultiplyToInteger64(&ys, &u.y, &v.y);
    xs.Plus(&dot, &ys);
    if (dot.Sign() < 0) return false;
    FixedNumber lengthU, lengthV;
    u.Length(&lengthU);
    v.Length(&lengthV);
    FixedNumber k = FixedProduct(lengthU, kCosineOfFiveDegrees);
    Integer64 p;
    MultiplyToInteger64(&p, &k, &lengthV);
    return p.Sign() == 0 || dot.GreaterOrEqual(p.hi, p.lo);
}

bool IsBezierNearlyStraight(const FixedBezier* curve) {
    const FixedVector2* p = curve->points;
    switch (curve->degree) {
        case 1:
            return true;
        case 2:
            return BezierPointsAligned(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        case 3:
            return BezierPointsAligned(p[0].x, p[0].y, p[1].x, p[1].y, p[3].x, p[3].y) &&
                   BezierPointsAligned(p[3].x, p[3].y, p[0].x, p[0].y, p[2].x, p[2].y);
        default:
            return false;
    }
}

void FlattenBezier(const FixedBezier* curve, BezierEmit emit, void* context) {
    if (!HasKnownDegree(curve)) return;
    FixedNumber minX, maxX, minY, maxY;
    GetBezierBounds(curve, &minX, &maxX, &minY, &maxY);
    if (minX < -kFarthest || minY < -kFarthest || maxX > kFarthest || maxY > kFarthest) return;
    if (std::max(maxX - minX, maxY - minY) > kLargestPiece) {
        FixedBezier first, second;
        SplitBezier(curve, &first, &second);
        FlattenBezier(&first, emit, context);
        FlattenBezier(&second, emit, context);
        return;
    }
    const FixedVector2& end = curve->points[curve->degree];
    emit(context, &end.x, &end.y);
}
