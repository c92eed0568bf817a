#pragma once
#include <cstdint>

#include "drawing2d/shapes/PathSegments.h"
#include "drawing2d/shapes/T2DShape.h"
#include "foundation/containers/PointerList.h"

// The leaf shape that carries geometry: a chain of line, quadratic and cubic segments,
// open or closed, painted with a paint style.
//
// Consecutive segments share one point object. In a closed path the last segment ends on
// the first one's start and there is no start point field; an open path owns its first
// and last points through its segments, a start point field equal to its first point,
// and two end handles once it is finished. The anchors are the segments' starts, plus
// the last end when open. Indexes of points and segments count from 1; 0 is none.
//
// The building and inserting operations keep what was appended before a failure.
class T2DPath : public T2DShape {
public:
    T2DPath() = default;
    ~T2DPath() override;

    T2DShape* Clone() const override;
    T2DShape* CloneWith(bool convertLines) const override;
    void Draw(TDrawingPort& port) override;
    void DrawMapped(TDrawingPort& port) override;
    void DrawTransformed(TDrawingPort& port, const ShapeDrawContext& context) override;
    bool HitTest(TDrawingPort& port, const ShapeHitRecord& record, bool deep, int32_t flags,
                 ShapeHit& hit) override;
    void Select(int16_t part, const ShapeHit& hit, PointerList* list,
                const uint8_t* clickFlags) override;
    void DrawHandles(TDrawingPort& port, bool deep, TPointMapper* mapper) override;
    // Whether any point is selected.
    bool IsSelected() const override;
    void SetSelected(bool value, bool deep, const T2DShape* except) override;
    int32_t CountMatching(bool deep, const ShapeMatch& match) const override;
    void CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) override;
    void CollectOutlineCopies(PointerList* list) const override;
    void MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all) override;
    void ForEachLeaf(LeafFunction function, void* data) override { function(this, data); }
    void ForEachClipLeaf(LeafFunction function, void* data) override { function(this, data); }
    // The first point once, then per segment its controls and its end, then the end
    // handles of an open path.
    void ForEachPoint(PointFunction function, void* data) override;
    void SetPointMapper(TPointMapper* mapper, FixedNumber depth) override;
    TPointMapper* GetPointMapper() const override;
    void GetPaintStyle(TPaintStyle* out) const override { *out = style_; }
    void SetPaintStyle(const TPaintStyle& style) override { style_ = style; }
    int32_t CountSegments() const override { return segments_.Count(); }
    // The segments' curve bounds, without the shape transform.
    void UnionBounds(ShapeRect* out) const override;
    // Every point moved in x and y; the mapped positions are left alone.
    void SetTransform(const TTransform2D& transform) override;
    void ApplyTransform(const TTransform2D& transform, bool relayout) override;
    int16_t GetKind() const override { return kPathKind; }
    // Every point's position through the shape transform; controls included.
    void ComputeBounds() override;

    // Building: BeginPath clears the path and makes its start; each append runs from the
    // current point; FinishPath closes the path when its last point equals its start in
    // x, y and z exactly, then makes the end handles of an open path.
    void BeginPath(const FixedVector2& start);
    void AppendLine(const FixedVector2& end);
    void AppendQuadratic(const FixedVector2& control, const FixedVector2& end);
    void AppendCubic(const FixedVector2& control1, const FixedVector2& control2,
                     const FixedVector2& end);
    void FinishPath();

    PathPoint* GetFirstPoint() const;
    PathPoint* GetLastPoint() const;
    PathPoint* GetPointAt(int32_t index) const;
    int32_t CountPoints() const;
    int32_t IndexOfPoint(const PathPoint* point) const;
    PathPoint* FirstSelectedPoint() const;
    // Anchors only.
    int32_t CountSelectedPoints() const;
    // The end of the segment that starts at the point, or none.
    PathPoint* PointAfter(const PathPoint* point) const;
    // The start of the segment that ends at the point, or none.
    PathPoint* PointBefore(const PathPoint* point) const;
    // The index of the last segment starting (or ending) at the point, 0 for none.
    int32_t SegmentAt(const PathPoint* point, bool starting) const;
    // The controls on either side of an anchor; an open path's ends have their handles.
    void AdjacentControls(const PathPoint* point, PathPoint** before, PathPoint** after) const;
    // The first anchor, walking the path, that the control belongs to.
    PathPoint* AnchorOfControl(const PathPoint* control) const;
    T2DSegment* SegmentAtIndex(int32_t index) const;

    // Splits segment index at t; answers the second half (none for a bad index).
    T2DSegment* SplitSegment(int32_t index, FixedNumber t, bool select);
    void RemoveSegment(int32_t index);
    // A line becomes a cubic whose controls lie on its ends.
    void ConvertLineToCubic(int32_t index);
    // A cubic at the end (from the last point through p1, p2 to p3, or to the first point
    // when close) or at the front (from p1, or from the last point when close, through p2,
    // p3 to the first point). New points take the path's mapper and depth.
    T2DSegment* InsertCubic(const FixedVector2& p1, const FixedVector2& p2, const FixedVector2& p3,
                            bool atEnd, bool close);
    bool IsSameShape(const T2DPath* other, bool exact) const;
    void TotalApproxLength(FixedNumber* out) const;
    // Mirrors the end handles of an open path in its end points.
    void UpdateEndHandles();

    // Every anchor takes anchors, every control and end handle takes controls.
    void SelectAllPoints(bool anchors, bool controls);
    // Moves the anchor selection one place along the path.
    void ShiftSelection(bool forward);

    // The segments in the opposite order, each turned round; the end handles swap and the
    // reversed flag flips.
    void Reverse();
    int32_t TurningNumber() const;
    // Whether the path runs in the outer direction its reversed flag asks for.
    bool RunsForward() const;
    // Replaces the path by its parallel outline, to the left of its direction (to the
    // right when the reversed flag is set).
    void Offset(FixedNumber distance) override;
    // A closed path notes in its reversed flag whether it runs against the direction (0
    // counter-clockwise) and, when reverse is set, turns round instead.
    void OrientPaths(bool direction, bool reverse) override;
    void SplitAtInflections() override;
    void RemoveSmallSegments(FixedNumber fraction) override;
    // Bridges the hole in at this path's segment outlineIndex: a line from its start to
    // the start of the hole's segment holeIndex, the hole's segments from there round,
    // and a line back over copies of the two points. Takes the hole's segments and
    // deletes the hole.
    void SpliceHole(T2DPath* hole, int32_t holeIndex, int32_t outlineIndex);

    bool IsClosed() const { return closed_; }
    bool IsReversed() const { return reversed_; }
    void SetReversed(bool reversed) { reversed_ = reversed; }
    bool GetSelectedFlag() const { return selected_; }
    PathPoint* GetStartHandle() const { return startHandle_; }
    PathPoint* GetEndHandle() const { return endHandle_; }
    PathPoint* GetStartPointField() const { return startPoint_; }

    // An iterator over the anchors in index order.
    class AnchorIterator {
    public:
        explicit AnchorIterator(const T2DPath* path) : path_(path) {}
        // The next anchor, or none after the last.
        PathPoint* Next() { return path_->GetPointAt(++index_); }

    private:
        const T2DPath* path_;
        int32_t index_ = 0;
    };

private:
    // The points of ForEachPoint, in its order.
    template <typename Visit>
    void EachPoint(Visit visit) const;
    void Clear();
    void Append(T2DSegment* segment);
    T2DSegment* SegmentBefore(int32_t index) const;
    T2DSegment* SegmentAfter(int32_t index) const;
    template <typename Copy>
    T2DPath* CopyWith(Copy copySegment) const;
    PathPoint* NewPoint(const FixedVector2& at) const;
    void SelectAnchor(PathPoint* anchor, bool toggle, bool whole);
    void SelectSegmentEnds(int32_t index);
    void SetControlsAround(PathPoint* anchor);
    // Where a point shows on the device for a hit test.
    void DevicePosition(TDrawingPort& port, const ShapeHitRecord& record, const PathPoint* point,
                        int16_t& h, int16_t& v) const;
    bool HitPoints(TDrawingPort& port, const ShapeHitRecord& record, int32_t flags, ShapeHit& hit);
    bool HitOutline(TDrawingPort& port, const ShapeHitRecord& record, ShapeHit& hit);

    uint8_t reversed_ = 0;
    PathPoint* startHandle_ = nullptr;
    PathPoint* endHandle_ = nullptr;
    uint8_t selected_ = 0;
    PointerList segments_;
    uint8_t closed_ = 0;
    TPaintStyle style_;
    PathPoint* startPoint_ = nullptr;
    PathPoint* currentPoint_ = nullptr;
};

template <typename Visit>
void T2DPath::EachPoint(Visit visit) const {
    if (CountSegments() == 0) {
        if (startPoint_ != nullptr) visit(startPoint_);
    } else {
        PathPoint* first = SegmentAtIndex(1)->GetStart();
        visit(first);
        for (int32_t i = 1; i <= CountSegments(); ++i) {
            const T2DSegment* segment = SegmentAtIndex(i);
            for (int32_t c = 1; c <= segment->Kind(); ++c) visit(segment->GetControl(c));
            if (segment->GetEnd() != first) visit(segment->GetEnd());
        }
    }
    if (closed_) return;
    if (startHandle_ != nullptr) visit(startHandle_);
    if (endHandle_ != nullptr) visit(endHandle_);
}
