#pragma once
#include <cstdint>

class RDocument;

// The parameters of one enhancement: a new size and resolution, a target depth and how
// colours are reduced to it.
struct EnhanceSettings {
    RDocument* document = nullptr;
    int16_t newWidth = 0;
    int16_t newHeight = 0;
    int16_t targetDepth = 32;
    int16_t threshold = 32;
    int32_t targetResolution = 300 << 16;  // 16.16 dots per inch
    uint8_t resample = 0;
    uint8_t addColors = 1;
    uint8_t rmlp = 0;
    uint8_t ntsc = 0;
    uint8_t systemPalette = 0;
    uint8_t dither = 1;
};
