/*
 * Cuts a segment to the part inside an axis-aligned box by narrowing one parameter range, 0 to 1,
 * against the box's three pairs of planes. Segment and box must be in the same frame; the points
 * found are in it too.
 */
#include "render/environment/VolumeClip.h"

#include <algorithm>
#include <utility>

#include "foundation/geometry/FixedMath.h"

namespace {

constexpr double kOne = 65536.0;

double Real(FixedNumber value) {
    return value.raw / kOne;
}

FixedVector3 PointAt(const double a[3], const double d[3], double t) {
    FixedVector3 point;
    point.x = FixedFromDoubleUnchecked(a[0] + d[0] * t);
    point.y = FixedFromDoubleUnchecked(a[1] + d[1] * t);
    point.z = FixedFromDoubleUnchecked(a[2] + d[2] * t);
    return point;
}

}  // namespace

bool ClipSegmentToBox(const FixedVector3& a, const FixedVector3& b, const FixedBBox3& box,
                      ClippedPiece* piece) {
    const double from[3] = {Real(a.x), Real(a.y), Real(a.z)};
    const double d[3] = {Real(b.x) - from[0], Real(b.y) - from[1], Real(b.z) - from[2]};
    const double low[3] = {Real(box.min.x), Real(box.min.y), Real(box.min.z)};
    const double high[3] = {Real(box.max.x), Real(box.max.y), Real(box.max.z)};
    double entry = 0.0, exit = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0) {
            // Parallel to the slab: inside it all along, or never.
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        // For x from -1 to 3 and a box from 0 to 2, d is 4 and the crossings are 0.25 and 0.75,
        // giving a key of 1.0.
        double nearT = (low[axis] - from[axis]) / d[axis];
        double farT = (high[axis] - from[axis]) / d[axis];
        // A segment running towards smaller values meets the high plane first: from 3 to -1 the
        // two come out as 0.75 and 0.25.
        if (nearT > farT) std::swap(nearT, farT);
        entry = std::max(entry, nearT);
        exit = std::min(exit, farT);
    }
    if (exit <= entry) return false;
    piece->entry = PointAt(from, d, entry);
    piece->exit = PointAt(from, d, exit);
    piece->key = FixedFromDoubleUnchecked(entry + exit);
    return true;
}
