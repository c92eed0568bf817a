#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "scene/shading/ShadingShape.h"

// The inside of an outline of (u, v) points by the crossing rule. Edges join consecutive
// points only: an outline is closed when its last point repeats its first. Fewer than
// three points cover nothing.
class TPolygonShape : public TOutlinedShape {
public:
    TPolygonShape();

    uint32_t GetTag() const override;
    TShadingShape* Clone(int32_t mode) override { return CloneAs<TPolygonShape>(mode); }
    bool Contains(const FixedVector2& point) override;
    // Maps every point from the old placement rectangle to the new one first.
    void SetBox(FixedNumber top, FixedNumber left, FixedNumber bottom, FixedNumber right,
                bool keepMap) override;
    // The polyline through the points.
    void DrawOutline(RGDPort* port, const TTiledImage* image) override;
    int32_t GetOutline(FixedVector2* points, int32_t capacity) override;
    void UpdateCache(const TTiledImage* image) override;

    // Appends the point; the placement and map rectangles become the points' bounds.
    void AddPoint(FixedNumber u, FixedNumber v);
    // False without points.
    bool GetLastPoint(FixedVector2* point) const;
    int32_t GetPointCount() const { return points_.Count(); }
    // From 1.
    FixedVector2 GetPoint(int32_t i) const;

    void ReadTag(uint32_t tag, RStream& stream) override;
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void WriteFields(RStream& stream) override;

protected:
    void CopyShapeTo(TShadingShape* target, int32_t mode) override;
    int16_t GetDisplayNameIndex() const override { return 2; }

private:
    struct Edge {
        int32_t index;  // the edge runs from this point to the next
        FixedNumber slope;  // du / dv, saturated for a horizontal edge
    };

    void RebuildEdges();

    ElementArray points_{sizeof(FixedVector2)};
    ElementArray edges_{sizeof(Edge)};
};
