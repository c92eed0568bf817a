// Hit testing a path: its points, its outline and its fill, in that order; the first hit
// found ends the search.
#include <cstdlib>

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DPath.h"

namespace {

constexpr int32_t kPointTolerance = 3;
constexpr int64_t kPixel = int64_t{1} << 16;
constexpr int64_t kOutlineTolerance = 3 * kPixel;
constexpr int64_t kSmallestPiece = 2 * kPixel;

bool Within(int32_t a, int32_t b, int32_t tolerance) {
    return std::abs(a - b) <= tolerance;
}

// The outline search over a curve in device units shifted left by 16, which fill the
// whole 32-bit range near +-32767: every difference is taken in 64 bits, and the
// midpoint splits of FixedBezier do not overflow.
struct OutlineSearch {
    int64_t h, v;  // the hit position, shifted like the curve

    bool Near(const FixedVector2& p) const {
        // The tolerance holds for each axis separately, so the zone around the position is a
        // square and not a circle.
        return std::llabs(p.x - h) <= kOutlineTolerance && std::llabs(p.y - v) <= kOutlineTolerance;
    }

    // Whether the curve can come within the tolerance at all: it lies in its control box.
    bool BoxReaches(FixedNumber minX, FixedNumber maxX, FixedNumber minY, FixedNumber maxY) const {
        return minX - kOutlineTolerance <= h && h <= maxX + kOutlineTolerance &&
               minY - kOutlineTolerance <= v && v <= maxY + kOutlineTolerance;
    }

    // The parameter of the first split point near the hit position, or -1.
    int32_t Find(const FixedBezier& piece, int32_t t0, int32_t t1) const {
        FixedNumber minX, maxX, minY, maxY;
        GetBezierBounds(&piece, &minX, &maxX, &minY, &maxY);
        if (!BoxReaches(minX, maxX, minY, maxY)) return -1;
        FixedBezier first, second;
        // Only midpoints are compared with the hit position. On a level line from 0 to 100 pixels
        // with a hit at 25, the first midpoint, 50, is too far off; the first half's midpoint is
        // 25, and the answer is a quarter of the parameter range.
        SplitBezier(&piece, &first, &second);
        const int32_t middle = t0 + (t1 - t0) / 2;
        if (Near(first.points[first.degree])) return middle;
        const int64_t larger = std::max(int64_t{maxX} - minX, int64_t{maxY} - minY);
        // The size check comes after the midpoint test, so even a curve smaller than 2 pixels gets
        // one comparison.
        if (larger < kSmallestPiece) return -1;
        // The earlier half goes first and its result wins, so the answer is the first match in
        // search order and not necessarily the nearest point.
        const int32_t found = Find(first, t0, middle);
        return found >= 0 ? found : Find(second, middle, t1);
    }
};

}  // namespace

void T2DPath::DevicePosition(TDrawingPort& port, const ShapeHitRecord& record,
                             const PathPoint* point, int16_t& h, int16_t& v) const {
    FixedVector2 view = point->MappedPosition();
    // A point without a mapper of its own is mapped here through the record's mapper, with its z
    // as the depth. Otherwise its stored mapped position serves.
    if (point->mapper == nullptr && record.mapper != nullptr)
        view = MapThrough(record.mapper, point->x, point->y, point->z);
    port.DrawingToDevice(h, v, view);
}

bool T2DPath::HitPoints(TDrawingPort& port, const ShapeHitRecord& record, int32_t flags,
                        ShapeHit& hit) {
    auto test = [&](PathPoint* point, int16_t part, int32_t segment) {
        // Callers pass controls and handles without checking them: a line has no control and a
        // quadratic no second one.
        if (point == nullptr) return false;
        int16_t h, v;
        DevicePosition(port, record, point, h, v);
        if (!Within(h, record.deviceH, kPointTolerance) ||
            !Within(v, record.deviceV, kPointTolerance))
            return false;
        hit.part = part;
        hit.point = point;
        // The point index is filled in for anchors; a control hit has 0 there and is identified by
        // its point and segment.
        hit.first = part == kHitAnchor ? IndexOfPoint(point) : 0;
        hit.second = segment;
        return true;
    };
    if (CountSegments() == 0) return test(startPoint_, kHitAnchor, 0);
    if (flags & kHitAnchor) {
        for (int32_t i = 1; i <= CountSegments(); ++i) {
            const T2DSegment* segment = SegmentAtIndex(i);
            // An anchor shared by segments 1 and 2 is found as the end of segment 1, so that is
            // the segment reported. Both anchors are tried before the segment's controls, so an
            // anchor wins where they overlap.
            if (test(segment->GetStart(), kHitAnchor, i) || test(segment->GetEnd(), kHitAnchor, i))
                return true;
            if (!(flags & kHitControl)) continue;
            if (test(segment->GetControl(1), kHitControl, i) ||
                test(segment->GetControl(2), kHitControl, i))
                return true;
        }
    }
    if (!(flags & kHitControl) || closed_) return false;
    // The end handles belong to no segment, so they report segment 0.
    return test(startHandle_, kHitControl, 0) || test(endHandle_, kHitControl, 0);
}

bool T2DPath::HitOutline(TDrawingPort& port, const ShapeHitRecord& record, ShapeHit& hit) {
    const OutlineSearch search{int64_t{record.deviceH} * kPixel, int64_t{record.deviceV} * kPixel};
    for (int32_t i = 1; i <= CountSegments(); ++i) {
        const T2DSegment* segment = SegmentAtIndex(i);
        FixedBezier curve;
        // A straight cubic is searched as a line between its ends; other segments have one degree
        // more than they have controls.
        curve.degree = segment->IsStraight() && segment->Kind() == T2DSegment::kCubic
                           ? 1
                           : segment->Kind() + 1;
        const PathPoint* ends[4] = {segment->GetStart(), segment->GetControl(1),
                                    segment->GetControl(2), segment->GetEnd()};
        // Packs the points needed for the degree to the front: start and end for 1, start, control
        // and end for 2, and all four for 3. The loop below does not read the remaining entries.
        const PathPoint* order[4] = {ends[0], curve.degree >= 2 ? ends[1] : ends[3],
                                     curve.degree == 3 ? ends[2] : ends[3], ends[3]};
        for (int32_t p = 0; p <= curve.degree; ++p) {
            int16_t h, v;
            DevicePosition(port, record, order[p], h, v);
            curve.points[p].Set(WrapShiftLeft(h, 16), WrapShiftLeft(v, 16));
        }
        const int32_t t = search.Find(curve, 0, kFixedOne);
        if (t < 0) continue;
        hit.part = kHitOutline;
        hit.first = i;
        // The second field holds the curve parameter here, where a point hit holds a segment
        // index.
        hit.second = t;
        return true;
    }
    return false;
}

bool T2DPath::HitTest(TDrawingPort& port, const ShapeHitRecord& record, bool, int32_t flags,
                      ShapeHit& hit) {
    hit = ShapeHit{};
    bool found = (flags & (kHitAnchor | kHitControl)) && HitPoints(port, record, flags, hit);
    if (!found && (flags & kHitOutline)) found = HitOutline(port, record, hit);
    // The bounds are checked first, in drawing coordinates, to spare the drawing below when the
    // position lies outside them.
    if (!found && (flags & kHitFill) && closed_ && HitsBounds(record.drawingPosition)) {
        // The port decides the fill: the path is drawn between the two calls and EndHitTest
        // answers whether the device position was hit.
        port.BeginHitTest(record.deviceH, record.deviceV);
        DrawMapped(port);
        found = port.EndHitTest();
        if (found) hit.part = kHitFill;
    }
    if (found) hit.shape = this;
    return found;
}
