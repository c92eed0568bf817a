// What a path sends into a port: its structure, its mapped or transformed geometry and
// its selection marks.
#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DPath.h"

namespace {

// DrawHandles picks among these for the marks it draws itself, which are an open path's last point
// and its end handles.
constexpr int32_t kSelectedAnchorMark = 0;
constexpr int32_t kAnchorMark = 1;
constexpr int32_t kHandleMark = 2;

}  // namespace

void T2DPath::Draw(TDrawingPort& port) {
    // Without segments, a lone start point goes out as a begin and an end with nothing between
    // them. DrawMapped and DrawTransformed send nothing in that case.
    if (CountSegments() == 0) {
        if (startPoint_ == nullptr) return;
        port.BeginPath(startPoint_->Position(), style_);
        port.EndPath();
        return;
    }
    // A reversed path is sent from its last point back: three segments go out as 3, 2, 1, each
    // emitted backward, so a piece begins where the one before it stopped.
    if (reversed_) {
        port.BeginPath(GetLastPoint()->Position(), style_);
        for (int32_t i = CountSegments(); i >= 1; --i) SegmentAtIndex(i)->EmitBackward(port);
    } else {
        port.BeginPath(GetFirstPoint()->Position(), style_);
        for (int32_t i = 1; i <= CountSegments(); ++i) SegmentAtIndex(i)->EmitForward(port);
    }
    port.EndPath();
}

void T2DPath::DrawMapped(TDrawingPort& port) {
    if (CountSegments() == 0) return;
    if (reversed_) {
        port.BeginPath(GetLastPoint()->MappedPosition(), style_);
        for (int32_t i = CountSegments(); i >= 1; --i) SegmentAtIndex(i)->EmitMappedBackward(port);
    } else {
        port.BeginPath(GetFirstPoint()->MappedPosition(), style_);
        for (int32_t i = 1; i <= CountSegments(); ++i) SegmentAtIndex(i)->EmitMappedForward(port);
    }
    port.EndPath();
}

void T2DPath::DrawTransformed(TDrawingPort& port, const ShapeDrawContext& context) {
    if (CountSegments() == 0) return;
    const PathPoint* from = reversed_ ? GetLastPoint() : GetFirstPoint();
    const FixedVector2 position = from->Position();
    const FixedVector2 moved = ApplyTransform2D(&context.transform, &position);
    TPaintStyle style;
    // Without its own style the path gets a stroke of width zero, and the other style fields keep
    // their defaults.
    if (context.ownStyle) {
        style = style_;
    } else {
        style.hasStroke = 1;
        style.strokeWidth = 0;
    }
    // The start goes through the context's transform first and its mapper second. The segments
    // receive the same transform, mapper and depth, so they join on to it.
    port.BeginPath(MapThrough(context.mapper, moved.x, moved.y, context.depth), style);
    for (int32_t n = 1; n <= CountSegments(); ++n) {
        const int32_t i = reversed_ ? CountSegments() + 1 - n : n;
        SegmentAtIndex(i)->EmitTransformed(port, context.transform, context.mapper, context.depth,
                                           reversed_);
    }
    port.EndPath();
}

void T2DPath::DrawHandles(TDrawingPort& port, bool, TPointMapper* mapper) {
    if (!IsSelected()) return;
    for (int32_t i = 1; i <= CountSegments(); ++i) SegmentAtIndex(i)->DrawPointMarks(port, mapper);
    // A closed path's last point is also its first, the start of segment 1. An open path's last
    // point starts no segment, so it is marked here.
    if (closed_) return;
    const PathPoint* last = GetLastPoint();
    if (last == nullptr) return;
    DrawPointMark(port, last, mapper, last->selected ? kSelectedAnchorMark : kAnchorMark);
    struct End {
        const PathPoint* handle;
        const PathPoint* point;
    };
    // The end handle belongs to the last point and the start handle to the first. A handle that is
    // missing or not selected gets neither line nor mark.
    const End ends[] = {{endHandle_, last}, {startHandle_, GetFirstPoint()}};
    for (const End& end : ends) {
        if (end.handle == nullptr || !end.handle->selected) continue;
        port.DrawLine(MarkPosition(end.point, mapper), MarkPosition(end.handle, mapper));
        DrawPointMark(port, end.handle, mapper, kHandleMark);
    }
}
