/*
 * Works out rectangles, rounded rectangles, ovals and arcs in untransformed, axis-aligned
 * coordinates and sends them to a port as one BeginPath, a run of lines and cubics, and one
 * EndPath. A quarter arc sends only its controls and end, so the port's current point must already
 * be the mapped start of the arc; the shapes keep to this by sending their pieces in joined order.
 * BezierArc cuts its sweep where quadrants meet and takes each partial quarter from
 * BezierArcPiece, which splits the cubic of the full quarter.
 */
#include "drawing2d/ports/BezierShapes.h"

#include <algorithm>

namespace {

constexpr double kKappa = 0.5522847498307935;

FixedNumber Kappa() {
    FixedNumber kappa;
    FixedFromDouble(&kappa, &kKappa);
    return kappa;
}

// The mean of two coordinates, truncated toward zero as a division by 2.0 is, without
// overflow.
int32_t Middle(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

FixedVector2 Mapped(const TTransform2D& transform, int32_t h, int32_t v) {
    FixedVector2 point{h, v};
    return ApplyTransform2D(&transform, &point);
}

// The two controls of the quarter arc from -> to, before the transform.
void QuarterArcControls(const FixedVector2& from, const FixedVector2& to, uint8_t verticalFirst,
                        FixedNumber kappa, FixedVector2* control1, FixedVector2* control2) {
    // The differences are signed, so the same formula serves all four quarters. From (0, 0) to
    // (100, 100) both are about 55.2; vertical first gives the controls (0, 55.2) and (44.8, 100).
    const int32_t dh = FixedProduct(kappa, WrapSubtract(to.x, from.x));
    const int32_t dv = FixedProduct(kappa, WrapSubtract(to.y, from.y));
    if (verticalFirst) {
        control1->Set(from.x, WrapAdd(from.y, dv));
        control2->Set(WrapSubtract(to.x, dh), to.y);
    } else {
        control1->Set(WrapAdd(from.x, dh), from.y);
        control2->Set(to.x, WrapSubtract(to.y, dv));
    }
}

FixedVector2 Lerp(const FixedVector2& a, const FixedVector2& b, FixedNumber t) {
    return {WrapAdd(a.x, FixedProduct(t, WrapSubtract(b.x, a.x))),
            WrapAdd(a.y, FixedProduct(t, WrapSubtract(b.y, a.y)))};
}

// De Casteljau's split of the cubic p at t: the first part into first, the second into
// second (either may be p itself).
void SplitCubic(const FixedVector2 p[4], FixedNumber t, FixedVector2 first[4],
                FixedVector2 second[4]) {
    const FixedVector2 a = Lerp(p[0], p[1], t), h = Lerp(p[1], p[2], t), b = Lerp(p[2], p[3], t);
    const FixedVector2 d = Lerp(a, h, t), f = Lerp(h, b, t), m = Lerp(d, f, t);
    // The ends are copied before any output is written, because p may itself be one of the
    // outputs.
    const FixedVector2 start = p[0], end = p[3];
    first[0] = start, first[1] = a, first[2] = d, first[3] = m;
    second[0] = m, second[1] = f, second[2] = b, second[3] = end;
}

// The start, end and direction of quadrant k (0 .. 3) of the ellipse.
struct Quadrant {
    FixedVector2 from, to;
    uint8_t verticalFirst;
};

// Each quadrant starts where the one before it ended, and quadrant 0 where quadrant 3 ended, so
// successive pieces join. Even quadrants start at a horizontal extreme of the ellipse, where the
// curve runs vertically, and odd ones at a vertical extreme. The caller must reduce k to 0 .. 3,
// since the default case stands for 3.
Quadrant QuadrantOf(int32_t k, const FixedVector2& c1, const FixedVector2& c2,
                    const FixedVector2& centre) {
    switch (k) {
        case 0:
            return {{c2.x, centre.y}, {centre.x, c2.y}, 1};
        case 1:
            return {{centre.x, c2.y}, {c1.x, centre.y}, 0};
        case 2:
            return {{c1.x, centre.y}, {centre.x, c1.y}, 1};
        default:
            return {{centre.x, c1.y}, {c2.x, centre.y}, 0};
    }
}

// Rounds down for a positive b: -1 divided by 4 gives -1, where the plain division gives 0.
int32_t FloorDivide(int32_t a, int32_t b) {
    int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void BezierQuarterArc(TDrawingPort& port, const FixedVector2& from, const FixedVector2& to,
                      uint8_t verticalFirst, const TTransform2D& transform) {
    // Zero radii in BezierRoundRect make the two ends equal; the corner then needs no cubic.
    if (from.Equal(&to)) return;
    FixedVector2 control1, control2;
    QuarterArcControls(from, to, verticalFirst, Kappa(), &control1, &control2);
    port.CubicTo(ApplyTransform2D(&transform, &control1), ApplyTransform2D(&transform, &control2),
                 ApplyTransform2D(&transform, &to));
}

void BezierRectangle(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                     const TPaintStyle& style, const TTransform2D& transform) {
    port.BeginPath(Mapped(transform, minimum.x, minimum.y), style);
    port.LineTo(Mapped(transform, minimum.x, maximum.y));
    port.LineTo(Mapped(transform, maximum.x, maximum.y));
    port.LineTo(Mapped(transform, maximum.x, minimum.y));
    port.LineTo(Mapped(transform, minimum.x, minimum.y));
    port.EndPath();
}

void BezierRoundRect(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                     const FixedVector2& radius, const TPaintStyle& style,
                     const TTransform2D& transform) {
    const int32_t midH = Middle(minimum.x, maximum.x), midV = Middle(minimum.y, maximum.y);
    // The inner coordinates, kept from crossing the middle.
    const int32_t left = std::min(WrapAdd(minimum.x, radius.x), midH);
    // In a box from 0 to 100, a radius of 80 gives left = min(80, 50) and right = max(20, 50),
    // both 50, so the straight edge between the two arcs shrinks to a point.
    const int32_t right = std::max(WrapSubtract(maximum.x, radius.x), midH);
    const int32_t bottom = std::min(WrapAdd(minimum.y, radius.y), midV);
    const int32_t top = std::max(WrapSubtract(maximum.y, radius.y), midV);
    auto line = [&](int32_t h, int32_t v) { port.LineTo(Mapped(transform, h, v)); };
    auto arc = [&](FixedVector2 from, FixedVector2 to, uint8_t verticalFirst) {
        BezierQuarterArc(port, from, to, verticalFirst, transform);
    };
    // The path opens at the lower end of the minimum h side, which is also where the last arc
    // ends, so no closing line is needed.
    port.BeginPath(Mapped(transform, minimum.x, bottom), style);
    line(minimum.x, top);
    arc({minimum.x, top}, {left, maximum.y}, 1);
    line(right, maximum.y);
    arc({right, maximum.y}, {maximum.x, top}, 0);
    line(maximum.x, bottom);
    arc({maximum.x, bottom}, {right, minimum.y}, 1);
    line(left, minimum.y);
    arc({left, minimum.y}, {minimum.x, bottom}, 0);
    port.EndPath();
}

void BezierOval(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                const TPaintStyle& style, const TTransform2D& transform) {
    const FixedVector2 centre{Middle(minimum.x, maximum.x), Middle(minimum.y, maximum.y)};
    const FixedVector2 west{minimum.x, centre.y}, north{centre.x, maximum.y};
    const FixedVector2 east{maximum.x, centre.y}, south{centre.x, minimum.y};
    port.BeginPath(ApplyTransform2D(&transform, &west), style);
    BezierQuarterArc(port, west, north, 1, transform);
    BezierQuarterArc(port, north, east, 0, transform);
    BezierQuarterArc(port, east, south, 1, transform);
    BezierQuarterArc(port, south, west, 0, transform);
    port.EndPath();
}

void BezierArc(TDrawingPort& port, const FixedVector2& corner1, const FixedVector2& corner2,
               FixedNumber startAngle, FixedNumber sweepAngle, uint8_t pie,
               const TPaintStyle& style, const TTransform2D& transform) {
    const FixedVector2 centre{Middle(corner1.x, corner2.x), Middle(corner1.y, corner2.y)};
    // Only values above a full turn are reduced here: a sweep of 5 pi becomes pi, while exactly 2
    // pi stays a whole ellipse. A negative start is left to the floored division.
    int32_t start = startAngle, remaining = sweepAngle;
    while (start > kFixedTwoPi) start -= kFixedTwoPi;
    while (remaining > kFixedTwoPi) remaining -= kFixedTwoPi;
    if (remaining <= 0) return;  // no path to close
    // A start of -pi/4 gives quadrant -1 with offset +pi/4, and the next step turns -1 into 3. A
    // division toward zero would give a negative offset.
    int32_t quadrant = FloorDivide(start, kFixedHalfPi);
    int32_t offset = start - quadrant * kFixedHalfPi.raw;  // 0 .. pi/2
    quadrant = ((quadrant % 4) + 4) % 4;
    FixedVector2 first{};
    for (bool opened = false; remaining > 0; offset = 0, quadrant = (quadrant + 1) % 4) {
        // A piece ends at the quadrant's edge or with the sweep. A start of pi/4 and a sweep of
        // pi/2 give pi/4 in quadrant 0 and, with the offset reset to 0, pi/4 in quadrant 1.
        const int32_t piece = offset + remaining > kFixedHalfPi ? kFixedHalfPi - offset : remaining;
        const Quadrant q = QuadrantOf(quadrant, corner1, corner2, centre);
        FixedVector2 points[4];
        BezierArcPiece(q.from, q.to, offset, piece, q.verticalFirst, points);
        // The path can open only now, as its starting point comes from the first piece. The point
        // is kept for the closing line.
        if (!opened) {
            first = ApplyTransform2D(&transform, &points[0]);
            port.BeginPath(first, style);
            opened = true;
        }
        port.CubicTo(ApplyTransform2D(&transform, &points[1]),
                     ApplyTransform2D(&transform, &points[2]),
                     ApplyTransform2D(&transform, &points[3]));
        remaining -= piece;
    }
    if (pie) port.LineTo(ApplyTransform2D(&transform, &centre));
    port.LineTo(first);
    port.EndPath();
}

void BezierArcPiece(const FixedVector2& from, const FixedVector2& to, FixedNumber startAngle,
                    FixedNumber pieceAngle, uint8_t verticalFirst, FixedVector2 points[4]) {
    FixedVector2 curve[4] = {from, {}, {}, to};
    QuarterArcControls(from, to, verticalFirst, Kappa(), &curve[1], &curve[2]);
    FixedVector2 unused[4];
    // This split drops what lies before startAngle. The curve that remains has its own parameter
    // from 0 to 1, so the second split is measured against the rest of the quarter. With
    // startAngle and pieceAngle both pi/8, the first split is at 1/4 and the second at (pi/8) /
    // (3pi/8) = 1/3.
    SplitCubic(curve, FixedQuotient(startAngle, kFixedHalfPi), unused, curve);
    const int32_t rest = kFixedHalfPi - startAngle;
    // At pi/2 nothing of the quarter is left, and the fixed value avoids a division by zero.
    const FixedNumber t = startAngle >= kFixedHalfPi ? kFixedOne : FixedQuotient(pieceAngle, rest);
    SplitCubic(curve, t, points, unused);
}
