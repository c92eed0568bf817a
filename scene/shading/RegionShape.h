#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "scene/shading/ShadingShape.h"

class TExpandableImage;

// The painted pixels of a mask image of 1 or 8 bits placed over the map rectangle: a
// 1-bit pixel covers when its bit is set, an 8-bit pixel b covers b / 256 of the opacity
// (255 the whole). A mask of another depth fails with -1. The mask is shared with the
// region's copies, each a user of it.
//
// A region is full while it is painted and shrunk after: finishing the edit cuts the
// placement rectangle down to the painted pixels; beginning again gives it the whole mask
// back. The mask keeps its pixels either way, so nothing painted is lost. The mask
// decides containment also while the shape is stretched over the whole UV space.
class TRegionShape : public TShadingShape {
public:
    TRegionShape();
    ~TRegionShape() override;

    uint32_t GetTag() const override;
    TShadingShape* Clone(int32_t mode) override { return CloneAs<TRegionShape>(mode); }
    bool Contains(const FixedVector2& point) override;
    // False without a mask or without a painted pixel.
    bool FinishEditing() override;
    bool BeginEditing(const ShadingUVInfo& space) override;
    bool TestElement(TShElement* element) override;
    bool GetMaskGradient(const FixedVector2& point, FixedVector2* gradient) override;
    bool IsExpanded() override { return full_ != 0; }

    // Becomes a user of the mask (none allowed) and leaves the old one.
    void SetMask(TExpandableImage* mask);
    TExpandableImage* GetMask() const { return mask_; }
    // A new square mask of the side, 8 bits, all 255, unless the region has one.
    void EnsureMask(int32_t side);

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

protected:
    bool ContainsExpanded(const FixedVector2& point) override { return Contains(point); }
    void CopyShapeTo(TShadingShape* target, int32_t mode) override;
    int16_t GetDisplayNameIndex() const override { return 4; }

private:
    // The mask's level (0 to 1.0) of a pixel value, and at a pixel: 0 outside the mask.
    FixedNumber LevelOf(uint8_t b) const;
    FixedNumber LevelAt(int32_t column, int32_t row);
    // The pixels around the paint; false when nothing is painted.
    bool GetPaintedBounds(ShortRect* bounds);
    // Raises -1 unless the mask is 1 or 8 bits deep.
    void CheckMaskDepth() const;

    TExpandableImage* mask_ = nullptr;
    uint8_t full_ = 1;
};
