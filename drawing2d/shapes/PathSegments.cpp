/*
 * Implements the line, quadratic and cubic pieces of a path: copying, splitting, measuring,
 * bounding and sending them into a drawing port. Shared operations sit in the base and work from
 * the control count, walking the points either in stored order (start, end, controls) or in curve
 * order (start, controls, end). When the base needs a new segment it builds the points first and
 * hands them to MakeLike, which picks the class. Measuring and bounding the curve go through a
 * FixedBezier copy. Segments hold bare pointers, so destroying one leaves its points alive.
 */
#include "drawing2d/shapes/PathSegments.h"

#include <utility>

#include "drawing2d/geometry/CurveLength.h"
#include "drawing2d/geometry/Inflections.h"
#include "drawing2d/geometry/SegmentOffset.h"
#include "drawing2d/ports/TDrawingPort.h"
#include "foundation/memory/Memory.h"

namespace {

constexpr int32_t kControlMark = 2;
constexpr int32_t kSelectedAnchorMark = 0;
constexpr int32_t kAnchorMark = 1;

// Gives to minus from, so the order of the arguments sets the direction of a tangent.
void Difference(const PathPoint* to, const PathPoint* from, FixedVector3* out) {
    out->Set(WrapSubtract(to->x, from->x), WrapSubtract(to->y, from->y),
             WrapSubtract(to->z, from->z));
}

bool SameXYZ(const PathPoint* a, const PathPoint* b) {
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

// Measures in x and y only; depth doesn't count towards a length.
FixedNumber Distance(const PathPoint* a, const PathPoint* b) {
    const FixedVector2 d{WrapSubtract(b->x, a->x), WrapSubtract(b->y, a->y)};
    FixedNumber length;
    d.Length(&length);
    return length;
}

// Adds only the end of each final piece, since that is also the start of the next one. The caller
// must add the curve's very first point itself.
void UnionCurvePieces(const FixedBezier& curve, int32_t halvings, ShapeRect* rect) {
    if (halvings == 0) {
        rect->Add(curve.points[curve.degree].x, curve.points[curve.degree].y);
        return;
    }
    FixedBezier first, second;
    SplitBezier(&curve, &first, &second);
    UnionCurvePieces(first, halvings - 1, rect);
    UnionCurvePieces(second, halvings - 1, rect);
}

}  // namespace

// With a mapper the position is worked out afresh from x, y and z; without one the point's cached
// view position is used, which must be up to date.
FixedVector2 MarkPosition(const PathPoint* point, TPointMapper* mapper) {
    if (mapper == nullptr) return point->MappedPosition();
    return MapThrough(mapper, point->x, point->y, point->z);
}

void DrawPointMark(TDrawingPort& port, const PathPoint* point, TPointMapper* mapper, int32_t kind) {
    HandleMark mark;
    mark.SetKind(kind);
    port.DrawHandle(MarkPosition(point, mapper), mark);
}

void* T2DSegment::operator new(size_t size) {
    return AllocateZeroed(size);
}

void T2DSegment::operator delete(void* address) {
    FreeObjectMemory(address);
}

// Takes the pointers as they are. Unused control slots are null, and the count decides which slots
// the loops may touch.
T2DSegment::T2DSegment(int32_t controlCount, PathPoint* start, PathPoint* end, PathPoint* control1,
                       PathPoint* control2)
    : points_{start, end, control1, control2}, controlCount_(controlCount) {}

// Converts curve order to stored order. For a cubic, 0 is the start, 1 and 2 are the controls and
// 3 is the end, although the end is stored in slot 1.
PathPoint* T2DSegment::CurvePoint(int32_t i) const {
    if (i == 0) return GetStart();
    if (i == controlCount_ + 1) return GetEnd();
    return GetControl(i);
}

// Each copy gets its own end points, so copies of two neighbouring segments no longer share the
// point where they meet.
T2DSegment* T2DSegment::Clone() const {
    PathPoint* points[4] = {};
    for (int32_t i = 0; i < PointCount(); ++i) points[i] = points_[i]->Clone();
    return MakeLike(points);
}

// A neighbour that shares an end point would be left with a dangling pointer. After this call the
// segment's own slots are null, so it can't be drawn or measured until new points are set.
void T2DSegment::DeletePoints() {
    for (int32_t i = 0; i < PointCount(); ++i) {
        delete points_[i];
        points_[i] = nullptr;
    }
}

void T2DSegment::MidPoint(FixedVector3* out) const {
    // Binomial weights 1 1, 1 2 1 or 1 3 3 1 over 2, 4 or 8.
    static constexpr int32_t kWeights[3][4] = {{1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
    const int32_t degree = controlCount_ + 1;
    // The sums are 64-bit because eight times a 32-bit coordinate would overflow. For a cubic with
    // x values 0, 0, 8, 8 the sum is 0 + 0 + 24 + 8 = 32, and 32 / 8 = 4.
    int64_t x = 0, y = 0, z = 0;
    for (int32_t i = 0; i <= degree; ++i) {
        const PathPoint* p = CurvePoint(i);
        const int32_t w = kWeights[controlCount_][i];
        x += int64_t{w} * p->x;
        y += int64_t{w} * p->y;
        z += int64_t{w} * p->z;
    }
    const int64_t divisor = int64_t{1} << degree;
    out->Set(static_cast<int32_t>(x / divisor), static_cast<int32_t>(y / divisor),
             static_cast<int32_t>(z / divisor));
}

void T2DSegment::SplitAt(T2DSegment** first, T2DSegment** second, FixedNumber t) const {
    // De Casteljau's rows over the curve points; the last row's point is where they meet.
    const int32_t degree = controlCount_ + 1;
    // Row 0 borrows this segment's own points, while the later rows are freshly allocated. A cubic
    // makes 3 + 2 + 1 = 6 new points.
    PathPoint* rows[4][4] = {};
    for (int32_t i = 0; i <= degree; ++i) rows[0][i] = CurvePoint(i);
    for (int32_t r = 1; r <= degree; ++r)
        for (int32_t i = 0; i + r <= degree; ++i)
            rows[r][i] = PathPoint::Interpolate(rows[r - 1][i], t, rows[r - 1][i + 1]);
    // First half: the first point of every row; second half: the last of every row, back.
    PathPoint* firstCurve[4];
    PathPoint* secondCurve[4];
    // For a cubic the first half takes rows[0][0], rows[1][0], rows[2][0], rows[3][0], and the
    // second takes rows[3][0], rows[2][1], rows[1][2], rows[0][3]. The last row's point ends up in
    // both.
    for (int32_t r = 0; r <= degree; ++r) {
        firstCurve[r] = rows[r][0];
        secondCurve[degree - r] = rows[r][degree - r];
    }
    // The outer ends are still this segment's points, so they are cloned to make each half the
    // sole holder of its points.
    firstCurve[0] = firstCurve[0]->Clone();
    secondCurve[degree] = secondCurve[degree]->Clone();
    secondCurve[0] = secondCurve[0]->Clone();  // the meeting point, once more
    if (degree == 3) delete rows[1][1];        // between the two controls
    // Reorders from curve to stored order. In a quadratic curve[2] is the end, which already sits
    // in slot 1, so slot 3 is cleared; a line clears both control slots.
    auto make = [&](PathPoint* curve[4]) {
        PathPoint* stored[4] = {curve[0], curve[degree], curve[1], curve[2]};
        if (degree < 3) stored[3] = nullptr;
        if (degree < 2) stored[2] = nullptr;
        return MakeLike(stored);
    };
    *first = make(firstCurve);
    *second = make(secondCurve);
}

// The chord from start to end serves as the tangent; curves override this where their controls
// give a better direction.
void T2DSegment::StartTangent(FixedVector3* out) const {
    Difference(GetEnd(), GetStart(), out);
}

// Exact in direction for a quadratic as well: its derivative at t = 0.5 is end minus start,
// whatever the control.
void T2DSegment::MiddleTangent(FixedVector3* out) const {
    Difference(GetEnd(), GetStart(), out);
}

void T2DSegment::EndTangent(FixedVector3* out) const {
    Difference(GetEnd(), GetStart(), out);
}

// The end point gets no mark here, so that a joint isn't marked twice when consecutive segments
// are drawn. The last end of an open path is therefore up to the caller.
void T2DSegment::DrawPointMarks(TDrawingPort& port, TPointMapper* mapper) const {
    if (controlCount_ == 1 && GetControl(1)->selected) {
        const FixedVector2 control = MarkPosition(GetControl(1), mapper);
        port.DrawLine(MarkPosition(GetStart(), mapper), control);
        port.DrawLine(control, MarkPosition(GetEnd(), mapper));
        DrawPointMark(port, GetControl(1), mapper, kControlMark);
    } else if (controlCount_ == 2) {
        const PathPoint* anchors[2] = {GetStart(), GetEnd()};
        for (int32_t i = 1; i <= 2; ++i) {
            const PathPoint* control = GetControl(i);
            // Control 1 belongs to the start and control 2 to the end. One that lies on its anchor
            // has no visible handle, so its line and mark are skipped.
            if (!control->selected || control->Coincides(anchors[i - 1])) continue;
            port.DrawLine(MarkPosition(anchors[i - 1], mapper), MarkPosition(control, mapper));
            DrawPointMark(port, control, mapper, kControlMark);
        }
    }
    DrawPointMark(port, GetStart(), mapper,
                  GetStart()->selected ? kSelectedAnchorMark : kAnchorMark);
}

void T2DSegment::EmitTransformed(TDrawingPort& port, const TTransform2D& transform,
                                 TPointMapper* mapper, FixedNumber depth, bool backwards) const {
    // The transform comes first and the mapper second. The depth argument replaces each point's
    // own z, and the cached mapped positions are neither read nor changed.
    auto map = [&](const PathPoint* p) {
        const FixedVector2 position = p->Position();
        const FixedVector2 moved = ApplyTransform2D(&transform, &position);
        return MapThrough(mapper, moved.x, moved.y, depth);
    };
    const FixedVector2 far = map(backwards ? GetStart() : GetEnd());
    switch (controlCount_) {
        case kLine:
            return port.LineTo(far);
        case kQuadratic:
            return port.QuadraticTo(map(GetControl(1)), far);
        default:
            // Travelling backwards meets control 2 first, so the controls swap places.
            if (backwards) return port.CubicTo(map(GetControl(2)), map(GetControl(1)), far);
            port.CubicTo(map(GetControl(1)), map(GetControl(2)), far);
    }
}

// Either out pointer may be null. A control that the kind lacks comes back as null, so a line
// gives two nulls and returns 0.
int32_t T2DSegment::GetControlPoints(PathPoint** first, PathPoint** second) const {
    if (first != nullptr) *first = GetControl(1);
    if (second != nullptr) *second = GetControl(2);
    return controlCount_;
}

// The result has this segment's kind, and further points of other are ignored. A quadratic blended
// towards a line moves its two ends, while its control is blended with itself and stays put.
T2DSegment* T2DSegment::Blend(const T2DSegment* other, FixedNumber t) const {
    PathPoint* points[4] = {};
    for (int32_t i = 0; i < PointCount(); ++i) {
        const PathPoint* towards = i < other->PointCount() ? other->points_[i] : points_[i];
        points[i] = PathPoint::Interpolate(points_[i], t, towards);
    }
    return MakeLike(points);
}

void T2DSegment::UnionMappedBounds(ShapeRect* rect) const {
    for (int32_t i = 0; i < PointCount(); ++i) rect->Add(points_[i]->mappedX, points_[i]->mappedY);
}

// Covers the controls too, so the box can be larger than the curve itself; UnionCurveBounds
// follows the curve more closely.
void T2DSegment::UnionPointBounds(ShapeRect* rect) const {
    for (int32_t i = 0; i < PointCount(); ++i) rect->Add(points_[i]->x, points_[i]->y);
}

void T2DSegment::ToBezierFrom(FixedBezier* out, bool mapped) const {
    out->degree = controlCount_ + 1;
    for (int32_t i = 0; i <= out->degree; ++i) {
        const PathPoint* p = CurvePoint(i);
        out->points[i] = mapped ? p->MappedPosition() : p->Position();
    }
}

void T2DSegment::ToMappedBezier(FixedBezier* out) const {
    ToBezierFrom(out, true);
}

void T2DSegment::ToBezier(FixedBezier* out, bool collapse) const {
    ToBezierFrom(out, false);
    if (collapse && controlCount_ == kCubic && IsStraight()) {
        // The end of a Bezier is read at index degree, so lowering the degree to 1 means moving
        // the end from index 3 to index 1.
        out->degree = 1;
        out->points[1] = out->points[3];
    }
}

// Only pointers are exchanged, so the points and any neighbours holding them are unaffected. A
// quadratic's single control serves both directions.
void T2DSegment::Reverse() {
    std::swap(points_[0], points_[1]);
    if (controlCount_ == kCubic) std::swap(points_[2], points_[3]);
}

void T2DSegment::Length(FixedNumber* out) const {
    if (controlCount_ == kLine) {
        *out = Distance(GetStart(), GetEnd());
        return;
    }
    FixedBezier curve;
    ToBezier(&curve, false);
    *out = FlattenedLength(curve);
}

// Adds up the sides of the control polygon, which is never shorter than the curve apart from
// rounding. Points (0,0), (3,4), (6,0) give 5 + 5 = 10. For a line it equals Length.
void T2DSegment::ApproxLength(FixedNumber* out) const {
    int32_t sum = 0;
    for (int32_t i = 0; i <= controlCount_; ++i)
        sum = WrapAdd(sum, Distance(CurvePoint(i), CurvePoint(i + 1)));
    *out = sum;
}

void T2DSegment::ParameterAtLength(FixedNumber* out, FixedNumber distance) const {
    *out = 0;
    if (controlCount_ != kLine) {
        FixedBezier curve;
        ToBezier(&curve, false);
        *out = FlattenedParameterAtLength(curve, distance);
        return;
    }
    // On a line the parameter is simply the share of the length: 2.5 along a length of 10 gives
    // 0.25. Nothing is clamped, so a distance beyond the end gives more than one. A zero length
    // leaves the 0 set above.
    FixedNumber length;
    Length(&length);
    if (length != 0) FixedDivide(out, &distance, &length);
}

// Treats the parameter as growing evenly with the polygon length, which a curve with uneven
// controls doesn't do. It's quicker than flattening but less exact.
void T2DSegment::ApproxParameterAtLength(FixedNumber* out, FixedNumber distance) const {
    *out = 0;
    FixedNumber length;
    ApproxLength(&length);
    if (length != 0) FixedDivide(out, &distance, &length);
}

void T2DSegment::UnionCurveBounds(ShapeRect* rect) const {
    FixedBezier curve;
    ToBezier(&curve, false);
    rect->Add(curve.points[0].x, curve.points[0].y);
    if (controlCount_ == kLine) return rect->Add(curve.points[1].x, curve.points[1].y);
    // Four halvings make 2 * 2 * 2 * 2 = 16 pieces. An extreme that falls between two sampled
    // points can lie slightly outside the box.
    UnionCurvePieces(curve, 4, rect);
}

bool T2DSegment::HasInflection() const {
    return controlCount_ == kCubic && CubicHasInflection(*this);
}

// Looks only for controls that sit exactly on an anchor in x and y. A cubic with its controls
// elsewhere on the chord is drawn straight but still gives false.
bool T2DSegment::IsStraight() const {
    switch (controlCount_) {
        case kLine:
            return true;
        case kQuadratic:
            return GetControl(1)->SameXY(GetStart()) || GetControl(1)->SameXY(GetEnd());
        default:
            return GetControl(1)->SameXY(GetStart()) && GetControl(2)->SameXY(GetEnd());
    }
}

T2DSegment* T2DSegment::OffsetCopy(const T2DSegment* previous, const T2DSegment* next,
                                   FixedNumber distance) const {
    return OffsetSegmentCopy(*this, previous, next, distance);
}

T2DLineSegment::T2DLineSegment(PathPoint* start, PathPoint* end)
    : T2DSegment(kLine, start, end, nullptr, nullptr) {}

// Lets Clone, SplitAt and Blend in the base create the right class; the new segment takes over the
// given pointers without copying them.
T2DSegment* T2DLineSegment::MakeLike(PathPoint* const points[4]) const {
    return new T2DLineSegment(points[0], points[1]);
}

// Sends just the far end, so the port must already stand at the start point. The backward forms
// likewise expect it to stand at the end.
void T2DLineSegment::EmitForward(TDrawingPort& port) const {
    port.LineTo(points_[1]->Position());
}

void T2DLineSegment::EmitBackward(TDrawingPort& port) const {
    port.LineTo(points_[0]->Position());
}

void T2DLineSegment::EmitMappedForward(TDrawingPort& port) const {
    port.LineTo(points_[1]->MappedPosition());
}

void T2DLineSegment::EmitMappedBackward(TDrawingPort& port) const {
    port.LineTo(points_[0]->MappedPosition());
}

T2DQuadSegment::T2DQuadSegment(PathPoint* start, PathPoint* end, PathPoint* control)
    : T2DSegment(kQuadratic, start, end, control, nullptr) {}

T2DSegment* T2DQuadSegment::MakeLike(PathPoint* const points[4]) const {
    return new T2DQuadSegment(points[0], points[1], points[2]);
}

void T2DQuadSegment::EmitForward(TDrawingPort& port) const {
    port.QuadraticTo(points_[2]->Position(), points_[1]->Position());
}

void T2DQuadSegment::EmitBackward(TDrawingPort& port) const {
    port.QuadraticTo(points_[2]->Position(), points_[0]->Position());
}

void T2DQuadSegment::EmitMappedForward(TDrawingPort& port) const {
    port.QuadraticTo(points_[2]->MappedPosition(), points_[1]->MappedPosition());
}

void T2DQuadSegment::EmitMappedBackward(TDrawingPort& port) const {
    port.QuadraticTo(points_[2]->MappedPosition(), points_[0]->MappedPosition());
}

void T2DQuadSegment::StartTangent(FixedVector3* out) const {
    // A control on top of its anchor gives no usable direction, so the chord to the other end is
    // used instead.
    const PathPoint* from = GetControl(1)->Coincides(GetStart()) ? GetEnd() : GetControl(1);
    Difference(from, GetStart(), out);
}

void T2DQuadSegment::EndTangent(FixedVector3* out) const {
    const PathPoint* from = GetControl(1)->Coincides(GetEnd()) ? GetStart() : GetControl(1);
    Difference(GetEnd(), from, out);
}

T2DCubicSegment::T2DCubicSegment(PathPoint* start, PathPoint* end, PathPoint* control1,
                                 PathPoint* control2)
    : T2DSegment(kCubic, start, end, control1, control2) {}

T2DSegment* T2DCubicSegment::MakeLike(PathPoint* const points[4]) const {
    return new T2DCubicSegment(points[0], points[1], points[2], points[3]);
}

void T2DCubicSegment::EmitForward(TDrawingPort& port) const {
    port.CubicTo(points_[2]->Position(), points_[3]->Position(), points_[1]->Position());
}

// Both the controls and the ends are exchanged, which traces the same curve from its end to its
// start.
void T2DCubicSegment::EmitBackward(TDrawingPort& port) const {
    port.CubicTo(points_[3]->Position(), points_[2]->Position(), points_[0]->Position());
}

void T2DCubicSegment::EmitMappedForward(TDrawingPort& port) const {
    port.CubicTo(points_[2]->MappedPosition(), points_[3]->MappedPosition(),
                 points_[1]->MappedPosition());
}

void T2DCubicSegment::EmitMappedBackward(TDrawingPort& port) const {
    port.CubicTo(points_[3]->MappedPosition(), points_[2]->MappedPosition(),
                 points_[0]->MappedPosition());
}

void T2DCubicSegment::StartTangent(FixedVector3* out) const {
    // Tries control 1, then control 2, then the end, stopping at the first that lies clear of the
    // start. If none does, the tangent is zero or a few units long.
    const PathPoint* towards = GetControl(1);
    if (towards->Coincides(GetStart())) towards = GetControl(2);
    if (towards->Coincides(GetStart())) towards = GetEnd();
    Difference(towards, GetStart(), out);
}

// Uses the line between the controls as the middle direction. The true derivative at 0.5 also
// depends on the two ends, so this is an approximation. Controls that coincide fall back to the
// chord.
void T2DCubicSegment::MiddleTangent(FixedVector3* out) const {
    if (GetControl(1)->Coincides(GetControl(2))) return Difference(GetEnd(), GetStart(), out);
    Difference(GetControl(2), GetControl(1), out);
}

void T2DCubicSegment::EndTangent(FixedVector3* out) const {
    const PathPoint* from = GetControl(2);
    // Falls back from control 2 to control 1 and then, when both controls equal the end, to the
    // start. The comparison is exact and includes depth.
    if (SameXYZ(from, GetEnd())) from = GetControl(1);
    if (SameXYZ(GetControl(2), GetEnd()) && SameXYZ(GetControl(1), GetControl(2)))
        from = GetStart();
    Difference(GetEnd(), from, out);
}
