// Structural edits of a path: splitting, removing and inserting segments, and its end
// handles.
#include <memory>

#include "drawing2d/shapes/PathGeometry.h"
#include "drawing2d/shapes/T2DPath.h"

namespace {

// 2P - C in x and y; the other fields are C's.
void Mirror(PathPoint* handle, const PathPoint* anchor, const PathPoint* control) {
    static const FixedNumber kTwo = 2 * kFixedOne;
    *handle = *control;
    // With the anchor at 10 and the control at 7 the handle lands at 20 - 7 = 13, as far beyond
    // the anchor as the control is before it. Results outside 32 bits wrap.
    handle->x = WrapSubtract(FixedProduct(anchor->x, kTwo), control->x);
    handle->y = WrapSubtract(FixedProduct(anchor->y, kTwo), control->y);
    // The assignment above also copied the control's mapped position, which no longer fits the new
    // x and y.
    handle->UpdateMapped();
}

// Kind doubles as the number of controls: 0 for a line, 1 for a quadratic, 2 for a cubic. Clearing
// the slots keeps the segment from pointing at deleted points.
void DeleteControls(T2DSegment* segment) {
    for (int32_t i = 1; i <= segment->Kind(); ++i) {
        delete segment->GetControl(i);
        segment->SetControl(i, nullptr);
    }
}

}  // namespace

T2DSegment* T2DPath::SplitSegment(int32_t index, FixedNumber t, bool select) {
    T2DSegment* segment = SegmentAtIndex(index);
    if (segment == nullptr) return nullptr;
    T2DSegment *first, *second;
    // The halves are built before anything is deleted, because the split reads the old segment's
    // points.
    SplitSegmentAt(segment, t, select, &first, &second);
    segments_.SetAt(index, first);
    // The second half lands at index + 1, so later segments move up by one and indexes held by a
    // caller must be adjusted.
    segments_.InsertAfter(index, second);
    // Only the controls go with the old segment; its start and end live on as the outer ends of
    // the two halves, still shared with the neighbours.
    DeleteControls(segment);
    delete segment;
    InvalidateBounds();
    return second;
}

void T2DPath::RemoveSegment(int32_t index) {
    T2DSegment* segment = SegmentAtIndex(index);
    if (segment == nullptr) return;
    T2DSegment* previous = SegmentBefore(index);
    T2DSegment* next = SegmentAfter(index);
    DeleteControls(segment);
    // Between two different neighbours the gap is closed by dropping the segment's end: in A-B,
    // B-C, C-D, removing B-C deletes C and leaves A-B, B-D. At either end of an open path the
    // outer point goes instead.
    if (previous != nullptr && next != nullptr && previous != next) {
        delete next->GetStart();
        next->SetStart(previous->GetEnd());
    } else if (next != nullptr && previous == nullptr) {
        delete segment->GetStart();
    } else if (next == nullptr) {
        delete segment->GetEnd();
    } else if (next == segment && segment->GetEnd() != segment->GetStart()) {
        delete segment->GetEnd();  // the only segment of a closed path that no longer closes
    }
    // If the start was deleted above, a next segment remains, so the count is not 0 below and this
    // pointer goes unused.
    PathPoint* start = segment->GetStart();
    segments_.RemoveAt(index);
    delete segment;
    if (CountSegments() == 0) {
        // What remains is one point: the start of the removed segment. A closed path of
        // one segment keeps it too, as the lone point of an open path.
        startPoint_ = start;
        closed_ = 0;
    } else if (!closed_) {
        // The old first point may have been deleted, so the field is read again from the remaining
        // segments.
        startPoint_ = GetFirstPoint();
    }
    InvalidateBounds();
}

void T2DPath::ConvertLineToCubic(int32_t index) {
    T2DSegment* line = SegmentAtIndex(index);
    if (line == nullptr || line->Kind() != T2DSegment::kLine) return;
    // The copies stay owned here until the cubic exists, so a failed allocation frees them and
    // leaves the line in place. The end points are passed on uncopied because the neighbours share
    // them.
    std::unique_ptr<PathPoint> control1(line->GetStart()->Clone());
    std::unique_ptr<PathPoint> control2(line->GetEnd()->Clone());
    auto* cubic =
        new T2DCubicSegment(line->GetStart(), line->GetEnd(), control1.get(), control2.get());
    control1.release();
    control2.release();
    segments_.SetAt(index, cubic);
    delete line;
    InvalidateBounds();
}

T2DSegment* T2DPath::InsertCubic(const FixedVector2& p1, const FixedVector2& p2,
                                 const FixedVector2& p3, bool atEnd, bool close) {
    PathPoint* first = GetFirstPoint();
    PathPoint* last = GetLastPoint();
    if (first == nullptr) return nullptr;
    TPointMapper* mapper = first->mapper;
    auto make = [&](const FixedVector2& at) {
        auto point = std::make_unique<PathPoint>(at.x, at.y);
        point->z = first->z;
        point->SetMapper(mapper, true);
        return point;
    };
    // At the end p1 and p2 are the controls and p3 the new last point; at the front p2 and p3 are
    // the controls and p1 the new first point. When closing, the outer point is not made, since
    // the path's existing first or last point takes its place.
    std::unique_ptr<PathPoint> a = make(atEnd ? p1 : p2), b = make(atEnd ? p2 : p3);
    std::unique_ptr<PathPoint> lone = close ? nullptr : make(atEnd ? p3 : p1);
    T2DSegment* cubic;
    if (atEnd) {
        cubic = new T2DCubicSegment(last, close ? first : lone.get(), a.get(), b.get());
        segments_.Append(cubic);
    } else {
        cubic = new T2DCubicSegment(close ? last : lone.get(), first, a.get(), b.get());
        segments_.InsertAt(1, cubic);
    }
    a.release();
    b.release();
    lone.release();
    closed_ = close;
    // This must follow the insertion: after an insertion at the front the first point is the new
    // one.
    startPoint_ = close ? nullptr : GetFirstPoint();
    UpdateEndHandles();
    InvalidateBounds();
    return cubic;
}

bool T2DPath::IsSameShape(const T2DPath* other, bool exact) const {
    if (closed_ != other->closed_ || CountSegments() != other->CountSegments()) return false;
    // An inexact comparison stops at the closed flag and the segment count, so a line and a cubic
    // can match. An exact one adds kinds and x, y positions, but not depth, selection, style or
    // end handles.
    if (!exact) return true;
    for (int32_t i = 1; i <= CountSegments(); ++i) {
        const T2DSegment* a = SegmentAtIndex(i);
        const T2DSegment* b = other->SegmentAtIndex(i);
        if (a->Kind() != b->Kind()) return false;
        for (int32_t p = 0; p < a->PointCount(); ++p)
            if (!a->StoredPoint(p)->SameXY(b->StoredPoint(p))) return false;
    }
    return true;
}

void T2DPath::TotalApproxLength(FixedNumber* out) const {
    int32_t sum = 0;
    for (int32_t i = 1; i <= CountSegments(); ++i) {
        FixedNumber length;
        SegmentAtIndex(i)->ApproxLength(&length);
        sum = WrapAdd(sum, length);
    }
    *out = sum;
}

void T2DPath::UpdateEndHandles() {
    if (closed_) return;
    PathPoint* first = GetFirstPoint();
    PathPoint* last = GetLastPoint();
    startPoint_ = first;
    if (first == nullptr) return;
    // A missing handle begins as a copy of its end point. It moves off that point only if there is
    // a control to mirror, so beside a line an existing handle stays where it was.
    if (startHandle_ == nullptr) startHandle_ = first->Clone();
    if (endHandle_ == nullptr) endHandle_ = last->Clone();
    if (CountSegments() == 0) return;
    PathPoint *before, *after;
    AdjacentControls(first, &before, &after);
    // The whole control is copied first, so the handle also takes over its selected flag.
    if (after != nullptr) Mirror(startHandle_, first, after);
    AdjacentControls(last, &before, &after);
    if (before != nullptr) Mirror(endHandle_, last, before);
}
