#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "foundation/text/RStreamable.h"

// The affine 2D map p' = R * p + T of drawings and shapes.
//
// The flags say which parts count and are never derived from the values: isTr clear is the
// identity whatever the fields hold; isTr without isRo is a pure translation (R unused);
// both set is the full map. Products are checked fixed-point multiplies (32000 when one
// overflows); sums wrap.
//
// Stored as a block of 'isTr' (always), 'T   ' (h, v) and 'isRo' when isTr, and 'R11 ',
// 'R12 ', 'R21 ', 'R22 ' when isRo too; reading sets the fields as the tags come.
class TTransform2D : public RStreamable {
public:
    TTransform2D();

    void Apply(const FixedVector2* in, FixedVector2* out) const;
    // p - T, then (R11 dx - R21 dy, R22 dy - R12 dx) when there is a linear part. This is
    // the inverse map only for some matrices: the identity, mirrors in an axis and half
    // turns; not for other rotations or for scales. 3D paint relies on exactly this map.
    void ApplyInverse(const FixedVector2* in, FixedVector2* out) const;
    // A pure translation; a zero translation is the identity.
    void SetTranslation(const FixedVector2* t);
    // The translation, then R unless it is the identity matrix.
    void SetMatrix(const FixedNumber* r11, const FixedNumber* r12, const FixedNumber* r21,
                   const FixedNumber* r22, const FixedVector2* t);
    void CopyFrom(const TTransform2D* other);

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    uint8_t isTr;
    uint8_t isRo;
    FixedNumber R11, R12, R21, R22;
    FixedVector2 translation;  // h, v
};

FixedVector2 ApplyTransform2D(const TTransform2D* transform, const FixedVector2* point);
// The map p -> a(b(p)). The flags are those of the parts combined, not recomputed from the
// result's values: opposite translations compose to isTr set with a zero translation.
void ComposeTransforms2D(TTransform2D* result, const TTransform2D* a, const TTransform2D* b);
