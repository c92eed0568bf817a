#pragma once
#include <cstdint>

#include "drawing2d/shapes/T2DShape.h"
#include "drawing2d/values/DrawingRecords.h"
#include "foundation/containers/PointerList.h"

// The shape that holds other shapes, in drawing order, and owns them: the root of every
// drawing, compound paths (type 1) and clipping groups (type 2, whose first child clips
// the rest). Its point mapper and depth go to every shape added to it.
//
// Drawing through the mapper or a transform lets cooperative threads run, at most every
// 15 ticks, before each child; nothing else here yields.
class T2DGroup : public T2DShape {
public:
    using ChildFunction = void (*)(T2DShape* child, void* data);
    static constexpr int32_t kYieldInterval = 15;

    T2DGroup() = default;
    ~T2DGroup() override;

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
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool value, bool deep, const T2DShape* except) override;
    int32_t CountMatching(bool deep, const ShapeMatch& match) const override;
    void CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) override;
    void CollectOutlineCopies(PointerList* list) const override;
    void MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all) override;
    void ForEachLeaf(LeafFunction function, void* data) override;
    void ForEachClipLeaf(LeafFunction function, void* data) override;
    void ForEachPoint(PointFunction function, void* data) override;
    void SetPointMapper(TPointMapper* mapper, FixedNumber depth) override;
    TPointMapper* GetPointMapper() const override { return mapper_; }
    // The first child's; without children a black hairline stroke.
    void GetPaintStyle(TPaintStyle* out) const override;
    void SetPaintStyle(const TPaintStyle& style) override;
    int32_t CountSegments() const override;
    void Offset(FixedNumber distance) override;
    void UnionBounds(ShapeRect* out) const override;
    void ApplyTransform(const TTransform2D& transform, bool relayout) override;
    void OrientPaths(bool direction, bool reverse) override;
    void SplitAtInflections() override;
    void RemoveSmallSegments(FixedNumber fraction) override;
    bool ContainsText() const override;
    // Texts are rebuilt and moved to the end of the list, in their old order.
    bool SetTextVerticalSpacing(FixedNumber value) override;
    int16_t GetKind() const override { return kGroupKind; }
    void ComputeBounds() override;

    // Each composes the group's shape transform into the child's, hands it the group's
    // mapper and depth and makes it a child.
    void AddShape(T2DShape* shape);
    void InsertShapeAtFront(T2DShape* shape);
    // After the child at the index, from 1 (0 is the front).
    void InsertShapeAfter(int32_t index, T2DShape* shape);
    // 1013 when the shape is not a child; the shape is not deleted.
    void RemoveShape(T2DShape* shape);
    // 1013 when old is not a child or replacement is none; the transform is not composed.
    void ReplaceShape(T2DShape* old, T2DShape* replacement);
    // Children removed without deleting keep their parent pointers.
    void RemoveAll(bool deleteChildren);
    void ForEachChild(ChildFunction function, void* data);
    // The children without the group's own BeginGroup and EndGroup.
    void DrawChildren(TDrawingPort& port);

    int32_t CountChildren() const { return children_.Count(); }
    T2DShape* ChildAt(int32_t index) const { return static_cast<T2DShape*>(children_.At(index)); }
    const TShapeAttributes& GetAttributes() const { return attributes_; }
    void SetAttributes(const TShapeAttributes& attributes);
    // Appends to out the simple outlines of a compound path, each outer contour a clone
    // with its holes bridged in; nothing for another type of group or without out. What
    // was appended before a failure stays.
    void BridgeCompoundPaths(PointerList* out, bool alreadyOriented);
    FixedNumber GetDepth() const { return depth_; }

protected:
    // The selected flag, the attributes, the mapper and the depth; the children stay.
    void CopyInto(T2DGroup* copy) const;

private:
    void Insert(int32_t after, T2DShape* shape);
    // The children, one by one, with the group's cooperative yield before each.
    template <typename Action>
    void ForChildrenYielding(Action action);

    uint8_t selected_ = 0;
    TShapeAttributes attributes_;
    PointerList children_;
    TPointMapper* mapper_ = nullptr;
    FixedNumber depth_ = 0;
};
