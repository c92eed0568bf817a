/*
 * Cuts a path segment in two at a parameter and tests two segments for crossing. The cut works on
 * plain x and y values by repeated interpolation, then turns the results into new points cloned
 * from one of the segment's ends. The halves come back through the out parameters and the source
 * segment is left as it was.
 */
#include "drawing2d/shapes/PathGeometry.h"

#include "drawing2d/geometry/BezierIntersection.h"

namespace {

struct Splitter {
    FixedNumber t, u;
    bool select;

    // Weights t and u must add up to one. With t 0.25, a at 0 and b at 8, the result is 0.25 * 8 +
    // 0.75 * 0 = 2.
    FixedVector2 Between(const FixedVector2& a, const FixedVector2& b) const {
        return {WrapAdd(FixedProduct(t, b.x), FixedProduct(u, a.x)),
                WrapAdd(FixedProduct(t, b.y), FixedProduct(u, a.y))};
    }

    // A clone of model placed at position.
    PathPoint* At(const PathPoint* model, const FixedVector2& position) const {
        PathPoint* point = model->Clone();
        point->x = position.x;
        point->y = position.y;
        // The clone still carries the model's mapped position, so it has to be mapped again after
        // the move.
        point->UpdateMapped();
        if (select) point->selected = 1;
        return point;
    }
};

}  // namespace

void SplitSegmentAt(const T2DSegment* segment, FixedNumber t, bool select, T2DSegment** first,
                    T2DSegment** second) {
    const Splitter split{t, WrapSubtract(kFixedOne, t), select};
    // The halves hold these same end points and both hold m, so calling DeletePoints on each half
    // would free m twice.
    PathPoint* s = segment->GetStart();
    PathPoint* e = segment->GetEnd();
    const FixedVector2 S = s->Position(), E = e->Position();
    switch (segment->Kind()) {
        case T2DSegment::kLine: {
            PathPoint* m = split.At(s, split.Between(S, E));
            *first = new T2DLineSegment(s, m);
            *second = new T2DLineSegment(m, e);
            return;
        }
        case T2DSegment::kQuadratic: {
            const FixedVector2 K = segment->GetControl(1)->Position();
            const FixedVector2 A = split.Between(S, K), B = split.Between(K, E);
            PathPoint* a = split.At(s, A);
            PathPoint* b = split.At(e, B);
            PathPoint* m = split.At(s, split.Between(A, B));
            *first = new T2DQuadSegment(s, m, a);
            *second = new T2DQuadSegment(m, e, b);
            return;
        }
        default: {
            const FixedVector2 K1 = segment->GetControl(1)->Position();
            const FixedVector2 K2 = segment->GetControl(2)->Position();
            const FixedVector2 A = split.Between(S, K1), H = split.Between(K1, K2);
            const FixedVector2 B = split.Between(K2, E);
            // D and F become the inner controls, and the meeting point lies between them.
            const FixedVector2 D = split.Between(A, H), F = split.Between(H, B);
            PathPoint* a = split.At(s, A);
            PathPoint* d = split.At(s, D);
            PathPoint* m = split.At(s, split.Between(D, F));
            PathPoint* f = split.At(e, F);
            PathPoint* b = split.At(e, B);
            *first = new T2DCubicSegment(s, m, a, d);
            *second = new T2DCubicSegment(m, e, f, b);
        }
    }
}

bool SegmentsIntersect(const T2DSegment* a, const T2DSegment* b, bool ignoreSharedEnds) {
    FixedBezier first, second;
    a->ToBezier(&first, true);
    b->ToBezier(&second, true);
    return BeziersIntersect(first, second, ignoreSharedEnds);
}
