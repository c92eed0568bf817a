#pragma once
#include <cstdint>

#include "drawing2d/values/PaintStyle.h"

// The records of layers, groups and whole drawings, stored as tagged blocks under their
// owner's tag.

// A drawing layer: 'visi', 'lock', 'colo', 'name'.
class TLayer : public RStreamable {
public:
    TLayer();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    RString31 name;
    uint8_t visible;
    uint8_t locked;
    ColorValue colour;
};

// The attributes of a group or a text shape. Type: 0 plain group, 1 compound path, 2
// clipping group (its first child clips the rest). Mode: 0 no paint of its own, 1 the
// style paints the paths and the feedback, 2 the style paints only the feedback, 3 drawn
// inverted as editor feedback. Stored as 'mode' and 'type' when not 0, 'styl' for modes 1
// and 2, 'tran' when the transform is not the identity.
class TShapeAttributes : public RStreamable {
public:
    static constexpr int32_t kPlainGroup = 0;
    static constexpr int32_t kCompoundPath = 1;
    static constexpr int32_t kClippingGroup = 2;

    TShapeAttributes() = default;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    // Copies every field; the transform through TTransform2D::CopyFrom.
    void CopyFrom(const TShapeAttributes* other);

    TTransform2D transform;
    int32_t mode = 0;
    int32_t type = 0;
    TPaintStyle style;
};

// The header of a drawing: 'tran' when the transform is not the identity, and 'minH',
// 'minV', 'maxH', 'maxV' unless all four bounds are 0.
class TDrawingHeader : public RStreamable {
public:
    TDrawingHeader() = default;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    TTransform2D transform;
    FixedNumber minH = 0;
    FixedNumber minV = 0;
    FixedNumber maxH = 0;
    FixedNumber maxV = 0;
};
