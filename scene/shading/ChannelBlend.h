#pragma once

#include "hostapi/ShadingRecords.h"

// Blending of channel results by a weight w (a coverage or a mix factor, 1.0 full):
// w * fresh + (1.0 - w) * old, with truncating products added without a check.

inline FixedNumber BlendChannelValue(FixedNumber old, FixedNumber fresh, FixedNumber weight) {
    return WrapAdd(FixedProductUnchecked(weight, fresh),
                   FixedProductUnchecked(WrapSubtract(kFixedOne, weight), old));
}

// A weight of 1.0 takes the fresh colour whole (its model too) and 0 keeps the old one;
// in between, components 1 to 3 blend and the model and the fourth component stay.
inline void BlendChannelColor(ColorValue* slot, const ColorValue& fresh, FixedNumber weight) {
    if (weight == kFixedOne) {
        *slot = fresh;
        return;
    }
    if (weight == 0) return;
    slot->c1 = BlendChannelValue(slot->c1, fresh.c1, weight);
    slot->c2 = BlendChannelValue(slot->c2, fresh.c2, weight);
    slot->c3 = BlendChannelValue(slot->c3, fresh.c3, weight);
}

inline void BlendChannelVector(FixedVector3* slot, const FixedVector3& fresh, FixedNumber weight) {
    slot->x = BlendChannelValue(slot->x, fresh.x, weight);
    slot->y = BlendChannelValue(slot->y, fresh.y, weight);
    slot->z = BlendChannelValue(slot->z, fresh.z, weight);
}
