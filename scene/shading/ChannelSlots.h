#pragma once
#include <cstdint>

#include "hostapi/ShadingRecords.h"

// Where each channel bit's result lives in a ShadingChannels block, and what kind of
// result a slot for the bit wants.

// The colour slot of a colour channel bit (1, 2, 16, 32, 128), else null.
ColorValue* ChannelColorSlot(ShadingChannels& channels, uint32_t channel);
// The value slot of a value channel bit (4, 64), else null.
FixedNumber* ChannelValueSlot(ShadingChannels& channels, uint32_t channel);

// The kind of result a child slot wants.
enum ShadingDataKind : int32_t {
    kDataKindValue = 1,
    kDataKindColor = 2,
    kDataKindValueOrColor = 3,
    kDataKindVector = 4,
    kDataKindOperand = 8,  // an operator's operands
    kDataKindShader = 16,  // the global mixer's operands: whole shaders
};

// The kind that a channel bit wants. Specular, reflection and transparency take a value
// or a colour unless colourOnly is set.
int32_t DataKindOfChannel(uint32_t channel, bool colourOnly);
