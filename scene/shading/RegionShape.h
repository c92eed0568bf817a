#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "scene/shading/ShadingShape.h"

class TExpandableImage;
class TImageMap;
class TShMap;

// The painted pixels of a mask image of 1 or 8 bits placed over the map rectangle: a
// 1-bit pixel covers when its bit is set, an 8-bit pixel b covers b / 256 of the opacity
// (255 the whole). A mask of another depth fails with -1. The mask is shared with the
// region's copies, each a user of it; a region takes it for change (a private copy when
// shared) before it is painted, cropped or grown.
//
// A region is full while it is painted and shrunk after. Finishing the edit crops the mask
// to the whole tiles around its painted pixels, and with it the 'smap' image of a region
// that is not stretched over the UV space, when that image lies on the mask's pixels (the
// same size, laid without tiling, turns or a horizontal flip); the map rectangle becomes
// what the cropped images cover and the placement rectangle the painted pixels. Beginning
// again grows both back over the UV space. Every pixel keeps its (u, v), so nothing
// painted moves or is lost. Where the images cannot be cropped alike, or the shader
// depends on the map rectangle otherwise, the images stay whole and only the placement
// rectangle is cut down. The mask decides containment also while the shape is stretched
// over the whole UV space.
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
    // Makes sure of a mask (EnsureMask at the paint canvas size), takes it for change and
    // hands it to the editor through the shading hook, then opens as every shape does.
    void OpenEditor(RObject* editor, int32_t mapView, bool openMap) override;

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
    void TakeMaskForChange();
    // The 'smap' element whose image lies over the map rectangle on the mask's pixels and
    // is cropped and grown with it; none when there is no such image.
    // Before cropping, a whole image; before growing, one cropped with the mask.
    TShMap* MapAlongside(bool cropped);
    // Whether cropping the mask (and the map alongside) keeps every shaded pixel in place.
    bool CanCrop(TShMap* along);
    // Cuts the images down to whole tiles of both around the mask's pixel rectangle.
    void Crop(const ShortRect& pixels, TShMap* along);
    // Grows the images back over the UV space; the map rectangle follows.
    void Grow(const ShadingUVInfo& space);

    TExpandableImage* mask_ = nullptr;
    uint8_t full_ = 1;
};
