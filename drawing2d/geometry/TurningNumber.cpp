/*
 * Adds up the changes of angle from each usable chord of a path to the next, closes the round back
 * to the first chord, and returns the whole turns of the sum.
 */
#include "drawing2d/geometry/TurningNumber.h"

#include <cstdlib>

#include "drawing2d/shapes/T2DPath.h"
#include "foundation/geometry/FixedAngle.h"

namespace {

constexpr int64_t kShortestChord = 32;

// The direction of the segment's chord, or false when the chord is too short to have one.
bool ChordAngle(const T2DSegment& segment, FixedAngle* angle) {
    const PathPoint* s = segment.GetStart();
    const PathPoint* e = segment.GetEnd();
    const int64_t dx = int64_t{e->x} - s->x, dy = int64_t{e->y} - s->y;
    if (std::abs(dx) + std::abs(dy) <= kShortestChord) return false;
    const FixedVector2 chord{WrapSubtract(e->x, s->x), WrapSubtract(e->y, s->y)};
    FixedNumber length;
    FixedVector2 unit;
    chord.Normalized(&length, &unit);
    if (length == 0) return false;
    angle->SetSinCos(&unit.y, &unit.x);
    return true;
}

}  // namespace

int32_t PathTurningNumber(const T2DPath& path) {
    FixedAngle total, first, previous, angle, turn;
    bool started = false;
    for (int32_t i = 1; i <= path.CountSegments(); ++i) {
        // A skipped chord leaves previous alone, so the turn is measured across the gap between
        // its usable neighbours.
        if (!ChordAngle(*path.SegmentAtIndex(i), &angle)) continue;
        if (!started) {
            first = previous = angle;
            started = true;
            continue;
        }
        total.AddInPlace(FixedAngleSubtract(&turn, &angle, &previous));
        previous = angle;
    }
    if (!started) return 0;
    // The chords of a counter-clockwise square give only three quarter turns in the loop; this
    // closing one completes the full turn. With a single usable chord it is zero.
    total.AddInPlace(FixedAngleSubtract(&turn, &first, &previous));
    return total.turns;
}
