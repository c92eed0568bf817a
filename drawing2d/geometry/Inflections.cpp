/*
 * Edits the segment list of a path in place, splitting cubics and their neighbours or dropping
 * tiny segments. SplitPathAtInflections works in two passes: the first cuts S-shaped cubics, and
 * the second then judges the resulting pieces by their tangents and halves the neighbours of those
 * that turn against the path. The loops run from the last segment down, since a split or removal
 * shifts the later indices. Each edit ends by invalidating the path's bounds.
 */
#include "drawing2d/geometry/Inflections.h"

#include <algorithm>
#include <cstdlib>

#include "drawing2d/geometry/BezierIntersection.h"
#include "drawing2d/geometry/BezierRoots.h"
#include "drawing2d/geometry/Tangents.h"

namespace {

// A cut has to lie strictly between these two parameters, which keeps a split from leaving a
// sliver at either end of the cubic.
constexpr FixedNumber kSplitAfter = 6554;    // 0.1
constexpr FixedNumber kSplitBefore = 58982;  // 0.9
// Compared with a cross product in units of 1/65536, so 8 is about 0.00012; tangents closer to
// parallel than that bend neither way.
constexpr int64_t kStraightCross = 8;
constexpr int32_t kCoincide = 4;

FixedBezier Line(const PathPoint* from, const PathPoint* to) {
    FixedBezier line{};
    line.degree = 1;
    line.points[0] = from->Position();
    line.points[1] = to->Position();
    return line;
}

bool Coincide(const FixedVector2& a, const FixedVector2& b) {
    return std::abs(int64_t{a.x} - b.x) < kCoincide && std::abs(int64_t{a.y} - b.y) < kCoincide;
}

// Coinciding tangents count as bending against, so a stretch without a turn leaves the decision in
// TurnsAgainst to the other pair.
bool BendsAgainst(const FixedVector2& a, const FixedVector2& b, bool reversed) {
    if (Coincide(a, b)) return true;
    const int64_t cross = ExactCross(a, b) >> 16;
    return reversed ? cross > kStraightCross : cross < -kStraightCross;
}

FixedVector2 Tangent(const T2DSegment& segment, void (T2DSegment::*which)(FixedVector3*) const) {
    FixedVector3 t;
    (segment.*which)(&t);
    return IntoUnitRange(t);
}

bool IsBendingCubic(const T2DSegment* segment) {
    return segment->Kind() == T2DSegment::kCubic && !segment->IsStraight();
}

// Splits the neighbours of segment index in half, in the order the sense of the scan
// wants; indices refer to the list as it is after each split.
void SplitNeighbours(T2DPath& path, int32_t index) {
    const int32_t count = path.CountSegments();
    if (index == 1) {
        // The later index is split first, so that the earlier one still names the intended
        // segment.
        path.SplitSegment(count, kFixedHalf, false);
        path.SplitSegment(2, kFixedHalf, false);
    } else if (index == count) {
        path.SplitSegment(count - 1, kFixedHalf, false);
        path.SplitSegment(1, kFixedHalf, false);
    } else {
        path.SplitSegment(index + 1, kFixedHalf, false);
        path.SplitSegment(index - 1, kFixedHalf, false);
    }
}

}  // namespace

bool CubicHasInflection(const T2DSegment& cubic) {
    const PathPoint* c1 = cubic.GetControl(1);
    const PathPoint* c2 = cubic.GetControl(2);
    if (c1->SameXY(cubic.GetStart()) && c2->SameXY(cubic.GetEnd())) return false;
    // A crossing puts the two controls on either side of the chord, as in an S-shaped cubic.
    return LinesIntersectAt(Line(cubic.GetStart(), cubic.GetEnd()), Line(c1, c2)) != kNoParameter;
}

FixedNumber InflectionParameter(const T2DSegment& cubic) {
    FixedBezier curve;
    cubic.ToBezier(&curve, false);
    if (curve.degree != 3) {
        RaiseFailure(kFailDrawingOrder, 0);
        return kNoParameter;
    }
    const FixedVector2 &first = curve.points[1], &second = curve.points[2];
    const LineEquation line(first, second);
    // The controls lie on the line, so their values are about 0 and the end values decide the
    // root: with -8 at the start and 1 at the end, 8(1 - t)^3 = t^3 gives t = 2/3.
    const FixedNumber t =
        CubicRoot(line.ValueAt(curve.points[0]), line.ValueAt(first), line.ValueAt(second),
                  line.ValueAt(curve.points[3]), kRootSearchDepth);
    if (t == kNoParameter) return kNoParameter;
    const FixedVector2 at = EvaluateBezier(curve, t);
    if (!WithinRange(at.x, first.x, second.x) || !WithinRange(at.y, first.y, second.y))
        return kNoParameter;
    return t;
}

bool TurnsAgainst(const T2DSegment& cubic, bool reversed) {
    const FixedVector2 start = Tangent(cubic, &T2DSegment::StartTangent);
    const FixedVector2 middle = Tangent(cubic, &T2DSegment::MiddleTangent);
    const FixedVector2 end = Tangent(cubic, &T2DSegment::EndTangent);
    return BendsAgainst(start, middle, reversed) && BendsAgainst(middle, end, reversed);
}

void SplitPathAtInflections(T2DPath& path) {
    for (int32_t i = path.CountSegments(); i >= 1; --i) {
        const T2DSegment* segment = path.SegmentAtIndex(i);
        if (!IsBendingCubic(segment) || !segment->HasInflection()) continue;
        const FixedNumber t = InflectionParameter(*segment);
        if (t != kNoParameter && t > kSplitAfter && t < kSplitBefore)
            path.SplitSegment(i, t, false);
    }
    for (int32_t i = path.CountSegments(); i >= 1;) {
        const T2DSegment* segment = path.SegmentAtIndex(i);
        // A path of two segments has the same neighbour on both sides, hence the demand for more
        // than two.
        if (IsBendingCubic(segment) && path.CountSegments() > 2 &&
            TurnsAgainst(*segment, path.IsReversed())) {
            SplitNeighbours(path, i);
            // For cubic 4 of 6, segments 5 and 3 are split; the halves of 3 now sit at 3 and 4, so
            // the step of two moves on to segment 2.
            i -= 2;
        } else {
            i -= 1;
        }
    }
    path.InvalidateBounds();
}

void RemovePathSmallSegments(T2DPath& path, FixedNumber fraction) {
    const int64_t side = std::clamp<int64_t>(path.GetBounds().LargerSide(), 0, INT32_MAX);
    // The limit is fixed before the first removal, so it does not shrink along with the path. A
    // larger side of 1000 and a fraction of 1/64 give 15.625.
    const FixedNumber limit = FixedProduct(static_cast<int32_t>(side), fraction);
    for (int32_t i = path.CountSegments(); i >= 1; --i) {
        ShapeRect box = ShapeRect::Empty();
        path.SegmentAtIndex(i)->UnionPointBounds(&box);
        // A box that stayed empty has a negative side and goes even when the limit is 0, whereas a
        // segment of zero size then stays.
        if (box.LargerSide() < 0 || box.LargerSide() < limit) path.RemoveSegment(i);
    }
    path.InvalidateBounds();
}
