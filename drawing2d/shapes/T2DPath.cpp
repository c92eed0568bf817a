/*
 * Builds, copies and queries a path as a chain of segments in which neighbours share one
 * PathPoint: the object that ends one segment also starts the next. BeginPath sets the start, the
 * Append calls extend the chain from currentPoint_, and FinishPath closes it if the last point
 * meets the first, then ends the building. The path deletes the points, so copying and closing
 * must drop each duplicate and relink the segments to the one that stays.
 */
#include "drawing2d/shapes/T2DPath.h"

#include <memory>

namespace {

bool SameXYZ(const PathPoint* a, const PathPoint* b) {
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

// The control at (S + 2C) / 3 of a quadratic raised to a cubic: a copy of C moved there.
PathPoint* RaisedControl(const PathPoint* anchor, const PathPoint* control) {
    static const FixedNumber kThree = 3 * kFixedOne;
    PathPoint* point = control->Clone();
    FixedNumber x = WrapAdd(anchor->x, WrapAdd(control->x, control->x));
    FixedNumber y = WrapAdd(anchor->y, WrapAdd(control->y, control->y));
    FixedDivide(&point->x, &x, &kThree);
    FixedDivide(&point->y, &y, &kThree);
    return point;
}

// A copy of model at near * 2/3 + far * 1/3, with truncating products.
PathPoint* ThirdBetween(const PathPoint* model, const PathPoint* near, const PathPoint* far) {
    PathPoint* point = model->Clone();
    point->x =
        WrapAdd(FixedProduct(near->x, kFixedTwoThirds), FixedProduct(far->x, kFixedOneThird));
    point->y =
        WrapAdd(FixedProduct(near->y, kFixedTwoThirds), FixedProduct(far->y, kFixedOneThird));
    return point;
}

// A cubic raised from a quadratic, or from a line when lines are converted; the end
// points are clones, joined by the caller.
T2DSegment* CloneConverted(const T2DSegment* segment, bool convertLines) {
    const PathPoint* s = segment->GetStart();
    const PathPoint* e = segment->GetEnd();
    if (segment->Kind() == T2DSegment::kQuadratic) {
        // With x values S = 0, C = 3 and E = 6 the controls land at (0 + 6) / 3 = 2 and (6 + 6) /
        // 3 = 4; the cubic traces the same curve apart from rounding.
        const PathPoint* c = segment->GetControl(1);
        return new T2DCubicSegment(s->Clone(), e->Clone(), RaisedControl(s, c),
                                   RaisedControl(e, c));
    }
    // Controls at one and two thirds of the way keep the line straight: from x 0 to 3 they lie at
    // about 1 and 2.
    if (segment->Kind() == T2DSegment::kLine && convertLines)
        return new T2DCubicSegment(s->Clone(), e->Clone(), ThirdBetween(s, s, e),
                                   ThirdBetween(e, e, s));
    return segment->Clone();
}

}  // namespace

T2DPath::~T2DPath() {
    Clear();
}

void T2DPath::Clear() {
    // The points go first, while the segments that lead to them still exist.
    EachPoint([](PathPoint* point) { delete point; });
    if (closed_) {
        delete startHandle_;
        delete endHandle_;
    }
    while (auto* segment = static_cast<T2DSegment*>(segments_.PopLast())) delete segment;
    startHandle_ = endHandle_ = startPoint_ = currentPoint_ = nullptr;
    closed_ = 0;
}

template <typename Copy>
T2DPath* T2DPath::CopyWith(Copy copySegment) const {
    auto* copy = new T2DPath;
    copy->reversed_ = reversed_;
    copy->selected_ = selected_;
    copy->closed_ = closed_;
    copy->style_ = style_;
    for (int32_t i = 1; i <= CountSegments(); ++i) {
        T2DSegment* segment = copySegment(SegmentAtIndex(i));
        // A copied segment brings its own start, but the previous copy's end already stands there,
        // so the newcomer is deleted and the end shared. For the first segment, index 0 gives no
        // previous one and its start stays.
        if (T2DSegment* previous = copy->SegmentAtIndex(i - 1)) {
            delete segment->GetStart();
            segment->SetStart(previous->GetEnd());
        }
        copy->segments_.Append(segment);
    }
    if (closed_ && CountSegments() > 0) {
        T2DSegment* first = copy->SegmentAtIndex(1);
        // A closed path has one more duplicate: three copied segments bring 6 anchors, the loop
        // drops 2 and this drops 1, leaving 3. The test spares a start that already is the last
        // end, which must not be deleted.
        if (first->GetStart() != copy->SegmentAtIndex(CountSegments())->GetEnd()) {
            delete first->GetStart();
            first->SetStart(copy->SegmentAtIndex(CountSegments())->GetEnd());
        }
    }
    // With segments, startPoint_ is the same object as the first segment's start; only a path
    // without segments needs a separate clone.
    if (!closed_)
        copy->startPoint_ = CountSegments() > 0      ? copy->SegmentAtIndex(1)->GetStart()
                            : startPoint_ != nullptr ? startPoint_->Clone()
                                                     : nullptr;
    if (startHandle_ != nullptr) copy->startHandle_ = startHandle_->Clone();
    if (endHandle_ != nullptr) copy->endHandle_ = endHandle_->Clone();
    return copy;
}

T2DShape* T2DPath::Clone() const {
    return CopyWith([](const T2DSegment* segment) { return segment->Clone(); });
}

T2DShape* T2DPath::CloneWith(bool convertLines) const {
    return CopyWith([convertLines](const T2DSegment* segment) {
        return CloneConverted(segment, convertLines);
    });
}

PathPoint* T2DPath::NewPoint(const FixedVector2& at) const {
    return new PathPoint(at.x, at.y);
}

void T2DPath::BeginPath(const FixedVector2& start) {
    Clear();
    startPoint_ = currentPoint_ = NewPoint(start);
}

void T2DPath::Append(T2DSegment* segment) {
    // A failure leaves the segments appended before; the new segment and its new points go.
    try {
        segments_.Append(segment);
    } catch (...) {
        // Begins at 1 because stored point 0 is the start, which the path still uses as
        // currentPoint_.
        for (int32_t i = 1; i < segment->PointCount(); ++i) delete segment->StoredPoint(i);
        delete segment;
        throw;
    }
    currentPoint_ = segment->GetEnd();
}

void T2DPath::AppendLine(const FixedVector2& end) {
    if (currentPoint_ == nullptr) return RaiseFailure(kFailDrawingOrder, 0);
    // The smart pointer frees the new point if creating the segment throws; afterwards the segment
    // holds it and Append cleans up both on failure.
    std::unique_ptr<PathPoint> e(NewPoint(end));
    auto* segment = new T2DLineSegment(currentPoint_, e.get());
    e.release();
    Append(segment);
}

void T2DPath::AppendQuadratic(const FixedVector2& control, const FixedVector2& end) {
    if (currentPoint_ == nullptr) return RaiseFailure(kFailDrawingOrder, 0);
    std::unique_ptr<PathPoint> c(NewPoint(control)), e(NewPoint(end));
    auto* segment = new T2DQuadSegment(currentPoint_, e.get(), c.get());
    c.release();
    e.release();
    Append(segment);
}

void T2DPath::AppendCubic(const FixedVector2& control1, const FixedVector2& control2,
                          const FixedVector2& end) {
    if (currentPoint_ == nullptr) return RaiseFailure(kFailDrawingOrder, 0);
    std::unique_ptr<PathPoint> c1(NewPoint(control1)), c2(NewPoint(control2)), e(NewPoint(end));
    auto* segment = new T2DCubicSegment(currentPoint_, e.get(), c1.get(), c2.get());
    c1.release();
    c2.release();
    e.release();
    Append(segment);
}

void T2DPath::FinishPath() {
    // Closing needs exact equality in x, y and z. Four lines that return to their start hold 5
    // anchors; the first is deleted and the last end takes its place, leaving 4. startPoint_
    // referred to the deleted point, so it is cleared.
    if (startPoint_ != nullptr && currentPoint_ != nullptr && CountSegments() > 0 &&
        SameXYZ(currentPoint_, startPoint_)) {
        T2DSegment* first = SegmentAtIndex(1);
        delete first->GetStart();
        first->SetStart(SegmentAtIndex(CountSegments())->GetEnd());
        startPoint_ = nullptr;
        closed_ = 1;
    }
    UpdateEndHandles();
    // From here on the Append calls raise kFailDrawingOrder until BeginPath sets a current point
    // again.
    currentPoint_ = nullptr;
    InvalidateBounds();
}

T2DSegment* T2DPath::SegmentAtIndex(int32_t index) const {
    return static_cast<T2DSegment*>(segments_.At(index));
}

T2DSegment* T2DPath::SegmentBefore(int32_t index) const {
    if (index > 1) return SegmentAtIndex(index - 1);
    return closed_ ? SegmentAtIndex(CountSegments()) : nullptr;
}

T2DSegment* T2DPath::SegmentAfter(int32_t index) const {
    if (index < CountSegments()) return SegmentAtIndex(index + 1);
    return closed_ ? SegmentAtIndex(1) : nullptr;
}

PathPoint* T2DPath::GetFirstPoint() const {
    return CountSegments() == 0 ? startPoint_ : SegmentAtIndex(1)->GetStart();
}

PathPoint* T2DPath::GetLastPoint() const {
    return CountSegments() == 0 ? GetFirstPoint() : SegmentAtIndex(CountSegments())->GetEnd();
}

// Points are numbered from 1 by the segment they start. An open path has one more at its end, so
// three segments give 4 points when open and 3 when closed. A lone start point is number 1.
PathPoint* T2DPath::GetPointAt(int32_t index) const {
    if (index >= 1 && index <= CountSegments()) return SegmentAtIndex(index)->GetStart();
    if (!closed_ && index == CountSegments() + 1) return GetLastPoint();
    return nullptr;
}

int32_t T2DPath::CountPoints() const {
    if (GetFirstPoint() == nullptr) return 0;
    return closed_ ? CountSegments() : CountSegments() + 1;
}

int32_t T2DPath::IndexOfPoint(const PathPoint* point) const {
    for (int32_t i = 1; i <= CountPoints(); ++i)
        if (GetPointAt(i) == point) return i;
    return 0;
}

PathPoint* T2DPath::FirstSelectedPoint() const {
    for (int32_t i = 1; i <= CountPoints(); ++i)
        if (GetPointAt(i)->selected) return GetPointAt(i);
    return nullptr;
}

int32_t T2DPath::CountSelectedPoints() const {
    int32_t count = 0;
    for (int32_t i = 1; i <= CountPoints(); ++i) count += GetPointAt(i)->selected ? 1 : 0;
    return count;
}

PathPoint* T2DPath::PointAfter(const PathPoint* point) const {
    for (int32_t i = 1; i <= CountSegments(); ++i)
        if (SegmentAtIndex(i)->GetStart() == point) return SegmentAtIndex(i)->GetEnd();
    return nullptr;
}

PathPoint* T2DPath::PointBefore(const PathPoint* point) const {
    for (int32_t i = CountSegments(); i >= 1; --i)
        if (SegmentAtIndex(i)->GetEnd() == point) return SegmentAtIndex(i)->GetStart();
    return nullptr;
}

int32_t T2DPath::SegmentAt(const PathPoint* point, bool starting) const {
    for (int32_t i = CountSegments(); i >= 1; --i) {
        const T2DSegment* segment = SegmentAtIndex(i);
        if ((starting ? segment->GetStart() : segment->GetEnd()) == point) return i;
    }
    return 0;
}

// The controls come from the segments that start and end at the point, matched by address and not
// by position. At the ends of an open path, where one neighbour is absent, the end handles stand
// in; a lone start point gets both.
void T2DPath::AdjacentControls(const PathPoint* point, PathPoint** before,
                               PathPoint** after) const {
    *before = *after = nullptr;
    bool foundAfter = false;
    for (int32_t i = 1; i <= CountSegments() && !foundAfter; ++i) {
        if (SegmentAtIndex(i)->GetStart() != point) continue;
        *after = SegmentAtIndex(i)->GetControl(1);
        foundAfter = true;
    }
    if (!closed_ && point == GetLastPoint() && !foundAfter) *after = endHandle_;
    if (!closed_ && point == GetFirstPoint()) {
        *before = startHandle_;
        return;
    }
    for (int32_t i = CountSegments(); i >= 1; --i) {
        const T2DSegment* segment = SegmentAtIndex(i);
        if (segment->GetEnd() != point) continue;
        *before = segment->GetControl(segment->Kind());  // the one nearest the end
        return;
    }
}

PathPoint* T2DPath::AnchorOfControl(const PathPoint* control) const {
    PathPoint* first = GetFirstPoint();
    for (PathPoint* anchor = first; anchor != nullptr;) {
        PathPoint *before, *after;
        AdjacentControls(anchor, &before, &after);
        if (control == before || control == after) return anchor;
        anchor = PointAfter(anchor);
        // A closed path leads back to its first anchor; without this stop an unmatched control
        // would keep the walk going for ever.
        if (anchor == first) break;
    }
    return nullptr;
}

void T2DPath::ForEachPoint(PointFunction function, void* data) {
    EachPoint([&](PathPoint* point) { function(point, data); });
}

void T2DPath::SetPointMapper(TPointMapper* mapper, FixedNumber depth) {
    EachPoint([&](PathPoint* point) {
        // Set before SetMapper, so that anything it derives from the point sees the new depth.
        // Points created later are not reached.
        point->z = depth;
        point->SetMapper(mapper, true);
    });
}

TPointMapper* T2DPath::GetPointMapper() const {
    const PathPoint* first = GetFirstPoint();
    return first != nullptr ? first->mapper : nullptr;
}

void T2DPath::SetTransform(const TTransform2D& transform) {
    EachPoint([&](PathPoint* point) { point->Transform(&transform, false); });
    T2DShape::SetTransform(transform);
}

void T2DPath::ApplyTransform(const TTransform2D& transform, bool) {
    EachPoint([&](PathPoint* point) { point->Transform(&transform, true); });
    InvalidateBounds();
}

void T2DPath::ComputeBounds() {
    bounds_ = ShapeRect::Empty();
    // Controls count as well as anchors, so the box can exceed the curve. Under an identity
    // transform a quadratic from (0, 0) to (100, 0) with its control at (50, 100) rises only to y
    // 50, yet the bounds reach 100.
    EachPoint([&](const PathPoint* point) {
        const FixedVector2 position = point->Position();
        const FixedVector2 moved = ApplyTransform2D(&shapeTransform_, &position);
        bounds_.Add(moved.x, moved.y);
    });
}

// Asks the segments rather than the points, so a path with only a start point leaves the empty
// rectangle.
void T2DPath::UnionBounds(ShapeRect* out) const {
    *out = ShapeRect::Empty();
    for (int32_t i = 1; i <= CountSegments(); ++i) SegmentAtIndex(i)->UnionCurveBounds(out);
}
