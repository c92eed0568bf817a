#include "drawing2d/geometry/BezierIntersection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing2d/geometry/BezierRoots.h"

namespace {

constexpr int64_t kSmallestPiece = 4;
constexpr FixedNumber kNearStart = 6554;  // 0.1
constexpr FixedNumber kNearEnd = 58982;   // 0.9

struct Box {
    explicit Box(const FixedBezier& curve)
        : minX(curve.points[0].x), maxX(minX), minY(curve.points[0].y), maxY(minY) {
        for (int32_t i = 1; i <= curve.degree; ++i) {
            minX = std::min(minX, curve.points[i].x.raw);
            maxX = std::max(maxX, curve.points[i].x.raw);
            minY = std::min(minY, curve.points[i].y.raw);
            maxY = std::max(maxY, curve.points[i].y.raw);
        }
    }
    bool Overlaps(const Box& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    int64_t LargerSide() const { return std::max(int64_t{maxX} - minX, int64_t{maxY} - minY); }

    int32_t minX, maxX, minY, maxY;
};

// The floor of the mean, without overflow: SplitBezier's midpoints.
int32_t Mid(int32_t a, int32_t b) {
    return (a >> 1) + (b >> 1) + (a & b & 1);
}

FixedVector2 Mid(const FixedVector2& a, const FixedVector2& b) {
    return {Mid(a.x, b.x), Mid(a.y, b.y)};
}

// SplitBezier for the quadratics and cubics that CurvesIntersect halves, kept here so
// that the halving loop stays in one unit.
void Halve(const FixedBezier& in, FixedBezier* first, FixedBezier* second) {
    const FixedVector2* p = in.points;
    if (in.degree == 2) {
        const FixedVector2 a = Mid(p[0], p[1]), b = Mid(p[1], p[2]), m = Mid(a, b);
        *first = {2, {p[0], a, m, {}}};
        *second = {2, {m, b, p[2], {}}};
        return;
    }
    const FixedVector2 a = Mid(p[0], p[1]), b = Mid(p[1], p[2]), c = Mid(p[2], p[3]);
    const FixedVector2 d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
    *first = {3, {p[0], a, d, m}};
    *second = {3, {m, e, c, p[3]}};
}

const FixedVector2& Start(const FixedBezier& curve) {
    return curve.points[0];
}

const FixedVector2& End(const FixedBezier& curve) {
    return curve.points[curve.degree];
}

bool Same(const FixedVector2& a, const FixedVector2& b) {
    return a.x == b.x && a.y == b.y;
}

bool ShareAnEnd(const FixedBezier& a, const FixedBezier& b) {
    return Same(Start(a), Start(b)) || Same(Start(a), End(b)) || Same(End(a), Start(b)) ||
           Same(End(a), End(b));
}

// For a point on the line's infinite extension: whether it lies on the segment, judged
// along the axis the line extends most in. The other axis would accept any point of an
// upright or level line.
bool WithinLine(const FixedVector2& p, const FixedBezier& line) {
    const FixedVector2 &s = Start(line), &e = End(line);
    if (std::abs(int64_t{e.x} - s.x) >= std::abs(int64_t{e.y} - s.y))
        return WithinRange(p.x, s.x, e.x);
    return WithinRange(p.y, s.y, e.y);
}

struct Point2 {
    double x, y;
};

Point2 Unscaled(const FixedVector2& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

double DistanceToChord(const Point2& p, const Point2& s, const Point2& e) {
    const double dx = e.x - s.x, dy = e.y - s.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.x + t * dx), p.y - (s.y + t * dy));
}

// Whether every control point lies within 4 units of the chord's line and of its box: the
// curve then stays that close to the chord too. Squares spare the roots.
bool IsFlat(const FixedBezier& curve) {
    const Point2 s = Unscaled(Start(curve)), e = Unscaled(End(curve));
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double limit = kSmallestPiece * kSmallestPiece * (dx * dx + dy * dy);
    for (int32_t i = 1; i < curve.degree; ++i) {
        const Point2 p = Unscaled(curve.points[i]);
        if (p.x < std::min(s.x, e.x) - kSmallestPiece ||
            p.x > std::max(s.x, e.x) + kSmallestPiece ||
            p.y < std::min(s.y, e.y) - kSmallestPiece || p.y > std::max(s.y, e.y) + kSmallestPiece)
            return false;
        const double cross = dx * (p.y - s.y) - dy * (p.x - s.x);
        if (cross * cross > limit) return false;
    }
    return true;
}

double Cross(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the chords of two flat pieces cross or come within 4 units of each other.
bool ChordsMeet(const FixedBezier& a, const FixedBezier& b) {
    const Point2 a0 = Unscaled(Start(a)), a1 = Unscaled(End(a));
    const Point2 b0 = Unscaled(Start(b)), b1 = Unscaled(End(b));
    const double d1 = Cross(b0, b1, a0), d2 = Cross(b0, b1, a1);
    const double d3 = Cross(a0, a1, b0), d4 = Cross(a0, a1, b1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    const double nearest = std::min({DistanceToChord(a0, b0, b1), DistanceToChord(a1, b0, b1),
                                     DistanceToChord(b0, a0, a1), DistanceToChord(b1, a0, a1)});
    return nearest <= kSmallestPiece;
}

// A curve being halved, with its box and, once asked, whether it is flat.
struct Piece {
    explicit Piece(const FixedBezier& from) : curve(from), box(from) {}
    bool Flat() const {
        if (flat < 0) flat = IsFlat(curve);
        return flat;
    }

    FixedBezier curve;
    Box box;
    mutable int8_t flat = -1;
};

// CurvesIntersect over pieces. The halves go first in each call, so the two curves take
// turns being halved.
bool PiecesIntersect(const Piece& a, const Piece& b) {
    if (!a.box.Overlaps(b.box)) return false;
    // Two pieces that have become flat are decided by their chords: halving them down to
    // 4 units would take time in proportion to their length over their gap when they run
    // side by side.
    if (b.Flat() && a.Flat()) return ChordsMeet(a.curve, b.curve);
    FixedBezier first, second;
    if (b.box.LargerSide() > kSmallestPiece) {
        Halve(b.curve, &first, &second);
        return PiecesIntersect(Piece(first), a) || PiecesIntersect(Piece(second), a);
    }
    if (a.box.LargerSide() <= kSmallestPiece) return true;
    Halve(a.curve, &first, &second);
    return PiecesIntersect(b, Piece(first)) || PiecesIntersect(b, Piece(second));
}

}  // namespace

FixedNumber LinesIntersectAt(const FixedBezier& a, const FixedBezier& b) {
    const LineEquation line(Start(b), End(b));
    const int64_t g = line.ValueAt(Start(a)), h = line.ValueAt(End(a));
    if (!((g > 0 && h < 0) || (g < 0 && h > 0))) return kNoParameter;
    // |g| < |g - h|: the quotient lies in 0 .. 1.0 and fits.
    const FixedNumber t = static_cast<int32_t>(g * kFixedOne / (g - h));
    if (t <= 0 || t >= kFixedOne) return kNoParameter;
    return WithinLine(EvaluateBezier(a, t), b) ? t : kNoParameter;
}

bool CurveCrossesLine(const FixedBezier& curve, const FixedBezier& line, bool ignoreSharedEnds) {
    const LineEquation equation(Start(line), End(line));
    int64_t w[4] = {};
    for (int32_t i = 0; i <= curve.degree; ++i) w[i] = equation.ValueAt(curve.points[i]);
    struct Crossing {
        const FixedBezier& curve;
        const FixedBezier& line;
        bool ignoreNearEnds;
    } crossing{curve, line, ignoreSharedEnds && ShareAnEnd(curve, line)};
    // A root off the line segment, or an ignored one, leaves the search going: the curve
    // can cross the line's extension more than once.
    auto accept = [](FixedNumber t, const void* context) {
        const auto& c = *static_cast<const Crossing*>(context);
        if (c.ignoreNearEnds && (t <= kNearStart || t >= kNearEnd)) return false;
        return WithinLine(EvaluateBezier(c.curve, t), c.line);
    };
    return FilteredRoot(w, curve.degree + 1, kRootSearchDepth, accept, &crossing) != kNoParameter;
}

bool CurvesIntersect(const FixedBezier& a, const FixedBezier& b) {
    return PiecesIntersect(Piece(a), Piece(b));
}

bool BeziersIntersect(const FixedBezier& a, const FixedBezier& b, bool ignoreSharedEnds) {
    if (!Box(a).Overlaps(Box(b))) return false;
    // Segments that share an end point meet there; parameters near an end are too coarse
    // to find it.
    const bool shared = ShareAnEnd(a, b);
    if (shared && !ignoreSharedEnds) return true;
    if (a.degree == 1 && b.degree == 1) return !shared && LinesIntersectAt(a, b) != kNoParameter;
    if (a.degree == 1) return CurveCrossesLine(b, a, ignoreSharedEnds);
    if (b.degree == 1) return CurveCrossesLine(a, b, ignoreSharedEnds);
    return CurvesIntersect(a, b);
}
