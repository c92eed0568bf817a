/*
 * Maps a shading channel bit to the place of its result in a channel block and to the kind of
 * result it takes. The slot functions return pointers into the caller's block, so writes through
 * them change it directly.
 */
#include "scene/shading/ChannelSlots.h"

ColorValue* ChannelColorSlot(ShadingChannels& channels, uint32_t channel) {
    // Only a single bit matches: a combined mask such as 1 | 2 = 3 finds no case and gives null.
    switch (channel) {
        case ShadingChannelColor:
            return &channels.color;
        case ShadingChannelSpecular:
            return &channels.specular;
        case ShadingChannelReflection:
            return &channels.reflection;
        case ShadingChannelTransparency:
            return &channels.transparency;
        case ShadingChannelGlow:
            return &channels.glow;
        default:
            return nullptr;
    }
}

FixedNumber* ChannelValueSlot(ShadingChannels& channels, uint32_t channel) {
    switch (channel) {
        case ShadingChannelDiffuse:
            return &channels.diffuse;
        case ShadingChannelRefraction:
            return &channels.refraction;
        default:
            return nullptr;
    }
}

int32_t DataKindOfChannel(uint32_t channel, bool colourOnly) {
    switch (channel) {
        case ShadingChannelSpecular:
        case ShadingChannelReflection:
        case ShadingChannelTransparency:
            return colourOnly ? kDataKindColor : kDataKindValueOrColor;
        case ShadingChannelDiffuse:
        case ShadingChannelRefraction:
            return kDataKindValue;
        case ShadingChannelNormal:
            return kDataKindVector;
        // Colour and glow end here, and so does any bit not named above.
        default:
            return kDataKindColor;
    }
}
