#pragma once
#include <cstdint>
#include <memory>

#include "components/TimeBased.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/text/RStreamable.h"
#include "hostapi/ShadingRecords.h"

class RGDPort;
class RObject;
class TShElement;
class TTiledImage;
class TTransform2D;

// One shader placed on an area of an object's (u, v) space: a layer of a shading domain.
// Rectangles are (top, left, bottom, right): least v, least u, greatest v, greatest u.
//
// The shape's public part (placement rectangle, map rectangle, coverage) is what the
// elements receive as the third argument of the shading calls. The coverage is the
// working value of one point: containment sets it from the opacity (a region from its
// mask), and an element may set it to 0 to let the layer below show through.
//
// Pixel scales are image pixels per unit of (u, v) over the map rectangle. A map
// rectangle without width or height maps no pixel, so a shape of zero size (files may
// hold one) covers nothing rather than dividing by zero.
class TShadingShape : public RStreamable, public TTimeBased {
public:
    // Parameter indices of the animation tree.
    static constexpr int16_t kShaderParam = 1;
    static constexpr int16_t kPlacementParam = 2;
    static constexpr int16_t kMapParam = 3;
    static constexpr int16_t kOpacityParam = 4;
    // Half the side of a corner handle.
    static constexpr FixedNumber kHandleSize{175 << 16};

    ~TShadingShape() override;

    uint32_t GetTag() const override;
    // A new shape of the kind with this one's data; the base raises -3.
    virtual TShadingShape* Clone(int32_t mode);
    // The animation tree's copy: Clone (1).
    TTimeBased* Clone() override { return Clone(1); }
    // The kind's test at a shape-local point inside the placement rectangle; sets the
    // coverage.
    virtual bool Contains(const FixedVector2& point);
    virtual void Shade(ShadingRequest* request, uint32_t mask);
    virtual ShadingFlags* GetShadingFlags(ShadingFlags* flags);
    // The corner handle (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right) under
    // the point, or 0.
    virtual int32_t HitHandle(const FixedVector2& point);
    virtual void Offset(const FixedVector2& by);
    virtual void SetBox(FixedNumber top, FixedNumber left, FixedNumber bottom, FixedNumber right,
                        bool keepMap);
    virtual void WrapIntoUVSpace(const ShadingUVInfo& space);
    virtual bool DependsOnShElem() { return true; }
    // False when the shape has nothing left to cover and may be discarded.
    virtual bool FinishEditing() { return true; }
    virtual bool BeginEditing(const ShadingUVInfo&) { return false; }
    virtual bool TestElement(TShElement* element);
    // With the flag, the shader opens its map in the editor, in the map view's mode.
    virtual void OpenEditor(RObject* editor, int32_t mapView, bool openMap);
    // The mask's differences to the right and below, without the opacity.
    virtual bool GetMaskGradient(const FixedVector2&, FixedVector2*) { return false; }
    virtual bool IsExpanded() { return true; }
    // Frames the map rectangle in pixels of the image; nothing where it maps no pixel. The
    // oval draws its own outline inscribed in the placement rectangle.
    virtual void DrawOutline(RGDPort* port, const TTiledImage* image);
    // The corner points, or the outline of the kind; answers the count written into
    // points (at most kMaxOutlinePoints, or the polygon's own count when points is null).
    virtual int32_t GetOutline(FixedVector2* points, int32_t capacity);
    // Recomputes the pixel scales for the image; clears cache dirty.
    virtual void UpdateCache(const TTiledImage* image);

    static constexpr int32_t kMaxOutlinePoints = 33;

    void SetShader(TShElement* shader);
    TShElement* GetShader() const { return shader_; }
    void SetOpacity(FixedNumber opacity);
    FixedNumber GetOpacity() const { return opacity_; }
    void SetSelected(bool selected) { selected_ = selected ? 1 : 0; }
    bool IsSelected() const { return selected_ != 0; }
    void SetExpand(bool expand) { expand_ = expand ? 1 : 0; }
    bool GetExpand() const { return expand_ != 0; }
    void Invalidate();
    // The layering's test: the UV space, the transform, the expand flag, the placement
    // rectangle (across a wrapping space) and the kind's test. Writes the shape-local
    // point.
    bool ContainsPoint(const ShadingRequest* request, FixedVector2* local);
    // Pixel (column, row) of the image under a (u, v) point; row 0 lies at the map
    // rectangle's bottom. False when the map rectangle maps no pixel.
    bool UVToImage(const TTiledImage* image, const FixedVector2& uv, int32_t* column,
                   int32_t* row);
    // The (u, v) point of a pixel corner; false when the map rectangle maps no pixel.
    bool ImageToUV(const TTiledImage* image, int32_t column, int32_t row, FixedVector2* uv);

    int32_t GetUVSpace() const { return uvSpace_; }
    void SetUVSpace(int32_t index) { uvSpace_ = index; }
    // Owned; none for the identity.
    TTransform2D* GetTransform() const { return transform_; }
    void SetTransform(const TTransform2D* transform);
    const ShadingUVRect& GetPlacement() const { return public_.placement; }
    const ShadingUVRect& GetMapRect() const { return public_.mapRect; }
    FixedNumber GetCoverage() const { return public_.coverage; }
    ShadingShapePublic* GetPublic() { return &public_; }
    bool IsCacheDirty() const { return cacheDirty_ != 0; }
    FixedNumber GetPixelScaleU() const { return pixelScaleU_; }
    FixedNumber GetPixelScaleV() const { return pixelScaleV_; }

    void DescribeParams() override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

protected:
    TShadingShape();

    // The data of the base shape, for Clone; kinds add theirs.
    virtual void CopyShapeTo(TShadingShape* target, int32_t mode);
    template <typename Kind>
    TShadingShape* CloneAs(int32_t mode) {
        std::unique_ptr<Kind> copy(new Kind);
        CopyShapeTo(copy.get(), mode);
        return copy.release();
    }
    void SetPlacement(const ShadingUVRect& rect);
    void SetMapRect(const ShadingUVRect& rect) { public_.mapRect = rect; }
    // A (u, v) rectangle in pixels of the image over the map rectangle; false where the map
    // rectangle maps no pixel.
    bool GetPixelRect(const TTiledImage* image, const ShadingUVRect& rect, ShortRect* pixels);
    // The pixel of a (u, v) point, held within 16-bit device coordinates.
    bool UVToDevice(const TTiledImage* image, const FixedVector2& uv, int16_t* h, int16_t* v);
    // The rectangle of a UV space: (v origin, u origin, v extent, u extent).
    static ShadingUVRect SpaceRect(const ShadingUVInfo& space);
    // The test of a shape stretched over the whole UV space: true.
    virtual bool ContainsExpanded(const FixedVector2& point) { return TShadingShape::Contains(point); }
    // The display name of the kind in the animation tree ('STR#' 9851).
    virtual int16_t GetDisplayNameIndex() const { return 1; }
    // Brings the animated parameters (only the shader group) up to date through the
    // animation module.
    void ReadAnimatedParams();
    void ReadAnimatedShader();
    void MarkChanged(int16_t param) {
        if (reportChanges_ != 0) MarkModified(param);
    }

    uint8_t cacheDirty_ = 1;
    uint8_t reportChanges_ = 0;
    ShadingShapePublic public_;

private:
    // The cache is for this image (compared, never used).
    const TTiledImage* pixelCacheOwner_ = nullptr;
    int32_t uvSpace_ = 0;
    TTransform2D* transform_ = nullptr;
    uint8_t selected_ = 0;
    uint8_t expand_ = 0;
    FixedNumber pixelScaleU_;
    FixedNumber pixelScaleV_;
    FixedNumber opacity_ = kFixedOne;
    TShElement* shader_ = nullptr;
};

// A rectangle, an oval or a polygon; these report parameter changes.
class TOutlinedShape : public TShadingShape {
protected:
    TOutlinedShape() { reportChanges_ = 1; }
};

class TRectShape : public TOutlinedShape {
public:
    TShadingShape* Clone(int32_t mode) override { return CloneAs<TRectShape>(mode); }
    bool DependsOnShElem() override;
};

// The ellipse inscribed in the placement rectangle.
class TOvalShape : public TOutlinedShape {
public:
    uint32_t GetTag() const override;
    TShadingShape* Clone(int32_t mode) override { return CloneAs<TOvalShape>(mode); }
    bool Contains(const FixedVector2& point) override;
    void DrawOutline(RGDPort* port, const TTiledImage* image) override;
    int32_t GetOutline(FixedVector2* points, int32_t capacity) override;
    void UpdateCache(const TTiledImage* image) override;

protected:
    void CopyShapeTo(TShadingShape* target, int32_t mode) override;
    int16_t GetDisplayNameIndex() const override { return 3; }

private:
    FixedNumber radiusU_;
    FixedNumber radiusV_;
    FixedVector2 centre_{};
};

// The main shader's shape: covers the whole UV space of the hit.
class TPrimerShape : public TShadingShape {
public:
    TPrimerShape();
    uint32_t GetTag() const override;
    TShadingShape* Clone(int32_t mode) override { return CloneAs<TPrimerShape>(mode); }
    void Shade(ShadingRequest* request, uint32_t mask) override;
    int32_t GetOutline(FixedVector2*, int32_t) override { return 0; }
    void DescribeParams() override;
};
