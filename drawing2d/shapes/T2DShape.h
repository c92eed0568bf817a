#pragma once
#include <cstddef>
#include <cstdint>

#include "drawing2d/shapes/ShapeTypes.h"
#include "drawing2d/values/PaintStyle.h"

class PointerList;
class T2DGroup;
class T2DPath;

using LeafFunction = void (*)(T2DPath* path, void* data);
using PointFunction = void (*)(PathPoint* point, void* data);

// The base of every shape of a drawing's tree. Coordinates are 16.16 fixed point with v
// upward; shapes draw themselves only into drawing ports.
//
// Operations that a kind does not provide fail with -3. The stored bounds are recomputed
// by every GetBounds: the editor's trackers move points directly, and nothing would tell
// a cache.
class T2DShape {
public:
    static constexpr int16_t kGroupKind = 0;
    static constexpr int16_t kPathKind = 1;
    static constexpr int16_t kTextKind = 2;
    static constexpr int16_t kTextRunKind = 3;
    static constexpr int16_t kGlyphKind = 4;

    static void* operator new(size_t size);
    static void operator delete(void* address);

    T2DShape() = default;
    T2DShape(const T2DShape&) = delete;
    T2DShape& operator=(const T2DShape&) = delete;

    // Deletes the shape's own points, segments and children.
    virtual ~T2DShape() = default;
    virtual T2DShape* Clone() const;
    // A copy whose quadratics are cubics, and lines too when convertLines is set.
    virtual T2DShape* CloneWith(bool convertLines) const;
    virtual void Draw(TDrawingPort& port);
    // Through the mapped positions of the points: the editor's view.
    virtual void DrawMapped(TDrawingPort& port);
    virtual void DrawTransformed(TDrawingPort& port, const ShapeDrawContext& context);
    // Looks for the parts whose bits are set in flags; the answer goes into hit.
    virtual bool HitTest(TDrawingPort& port, const ShapeHitRecord& record, bool deep, int32_t flags,
                         ShapeHit& hit);
    // Applies a click on the part to the selection; clickFlags are the editor's bytes.
    virtual void Select(int16_t part, const ShapeHit& hit, PointerList* list,
                        const uint8_t* clickFlags);
    virtual void DrawHandles(TDrawingPort& port, bool deep, TPointMapper* mapper);
    virtual bool IsSelected() const;
    virtual void SetSelected(bool value, bool deep, const T2DShape* except);
    virtual int32_t CountMatching(bool deep, const ShapeMatch& match) const;
    virtual void CollectMatching(bool deep, const ShapeMatch& match, PointerList* list);
    // Appends a CloneWith(false) copy of every outline.
    virtual void CollectOutlineCopies(PointerList* list) const;
    virtual void MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all);
    virtual void ForEachLeaf(LeafFunction function, void* data);
    // As ForEachLeaf, but a clipping group gives only its first child.
    virtual void ForEachClipLeaf(LeafFunction function, void* data);
    virtual void ForEachPoint(PointFunction function, void* data);
    virtual void SetPointMapper(TPointMapper* mapper, FixedNumber depth);
    virtual TPointMapper* GetPointMapper() const;
    virtual void GetPaintStyle(TPaintStyle* out) const;
    virtual void SetPaintStyle(const TPaintStyle& style);
    virtual int32_t CountSegments() const;
    // Replaces every outline by its parallel outline at the distance.
    virtual void Offset(FixedNumber distance);
    // The exact bounds of the curves, without the shape transform.
    virtual void UnionBounds(ShapeRect* out) const;
    virtual void InvalidateBounds();
    virtual void SetTransform(const TTransform2D& transform);
    virtual void ApplyTransform(const TTransform2D& transform, bool relayout);
    virtual void OrientPaths(bool direction, bool reverse);
    virtual void SplitAtInflections();
    virtual void RemoveSmallSegments(FixedNumber fraction);
    virtual bool ContainsText() const { return false; }
    virtual bool SetTextVerticalSpacing(FixedNumber) { return false; }
    virtual T2DShape* RebuildWithVerticalSpacing(FixedNumber) { return nullptr; }
    virtual int16_t GetKind() const;
    virtual void ComputeBounds();

    ShapeRect GetBounds();
    // Edges included.
    bool HitsBounds(const FixedVector2& point);
    int32_t CountLeaves();
    // The n-th leaf from 1, or none.
    T2DPath* GetLeaf(int32_t n);

    T2DGroup* GetParent() const { return parent_; }
    void SetParent(T2DGroup* parent) { parent_ = parent; }
    const TTransform2D& GetTransform() const { return shapeTransform_; }

protected:
    TTransform2D shapeTransform_;
    ShapeRect bounds_ = ShapeRect::Empty();
    uint8_t boundsValid_ = 0;
    T2DGroup* parent_ = nullptr;
};
