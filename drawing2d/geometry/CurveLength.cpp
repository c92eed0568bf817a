/*
 * Measures a curve by walking its flattened pieces from start to end, with one recursive walk
 * serving both public functions. Each accepted piece adds its chord to a running length; when a
 * distance is sought, the first piece whose stretch of that length holds it ends the walk and
 * gives the parameter. Pieces have to be visited in curve order, because the length before a piece
 * is the sum of the chords that precede it.
 */
#include "drawing2d/geometry/CurveLength.h"

namespace {

constexpr int64_t kFlatPiece = 5;

// The running length of a walk over the pieces, and what it looks for.
struct LengthWalk {
    FixedNumber target = 0;
    bool seeking = false;
    FixedNumber length = 0;
    bool found = false;
    FixedNumber parameter = 0;

    // False once the walk may stop.
    bool Visit(const FixedBezier& piece, FixedNumber t0, FixedNumber t1) {
        const FixedVector2 chord{WrapSubtract(piece.points[piece.degree].x, piece.points[0].x),
                                 WrapSubtract(piece.points[piece.degree].y, piece.points[0].y)};
        FixedNumber chordLength;
        chord.Length(&chordLength);
        const FixedNumber before = length;
        length = WrapAdd(length, chordLength);
        // The stretch is half open, so a piece without length never matches and the division below
        // gets a nonzero divisor.
        if (!seeking || target < before || target >= length) return true;
        FixedNumber span = WrapSubtract(t1, t0), along = WrapSubtract(target, before);
        FixedNumber pieceLength = WrapSubtract(length, before), scaled;
        FixedMultiply(&scaled, &span, &along);
        FixedNumber offset;
        FixedDivide(&offset, &scaled, &pieceLength);
        // With t0 = 0.5, t1 = 0.75, a stretch from 100 to 140 and a target of 110, the offset is
        // 0.25 * 10 / 40 = 0.0625 and the parameter 0.5625.
        parameter = WrapAdd(t0, offset);
        found = true;
        return false;
    }

    bool Walk(const FixedBezier& curve, FixedNumber t0, FixedNumber t1) {
        FixedNumber minX, maxX, minY, maxY;
        GetBezierBounds(&curve, &minX, &maxX, &minY, &maxY);
        const bool small = int64_t{maxX} - minX < kFlatPiece && int64_t{maxY} - minY < kFlatPiece;
        if (small || IsBezierNearlyStraight(&curve)) return Visit(curve, t0, t1);
        FixedBezier first, second;
        SplitBezier(&curve, &first, &second);
        const FixedNumber middle = static_cast<int32_t>((int64_t{t0} + t1) >> 1);
        // A find in the first half skips the second.
        return Walk(first, t0, middle) && Walk(second, middle, t1);
    }
};

}  // namespace

FixedNumber FlattenedLength(const FixedBezier& curve) {
    LengthWalk walk;
    walk.Walk(curve, 0, kFixedOne);
    return walk.length;
}

FixedNumber FlattenedParameterAtLength(const FixedBezier& curve, FixedNumber distance) {
    LengthWalk walk;
    walk.target = distance;
    walk.seeking = true;
    walk.Walk(curve, 0, kFixedOne);
    return walk.found ? walk.parameter : kFixedZero;
}
