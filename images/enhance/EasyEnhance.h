#pragma once
#include <cstdint>

struct EnhanceSettings;

// The settings that suit an image without asking the user: an image of 8 bits or less is
// resampled to a printing resolution (300 dpi for resolutions outside 50..100, four
// times the resolution inside), a deeper one keeps its size and gets in-between colours.
// The target depth stays the image's; the document field is left alone.
void EasyEnhanceSettings(int16_t width, int16_t height, int16_t depth, int32_t resolution,
                         EnhanceSettings& settings);

// The resolution of a resampled image: 300 dpi below 50 or above 100 dpi, otherwise four
// times the image's, 16.16.
int32_t EasyEnhanceResolution(int32_t resolution);

// A pixel count carried from one 16.16 resolution to another: the ratio is taken first,
// in 16.16, and the product rounded to the nearest pixel, halves up.
int16_t ScaleToResolution(int16_t size, int32_t from, int32_t to);
