#pragma once
#include <cstdint>

class TImage;

// What the runners share in turning a plug-in's description into an image and an image
// into a description.

// A resolution below 1.0 or at 10000.0 or above is taken as 72.0.
int32_t SanePlugInResolution(int32_t value);

// Greyscale: entry i is i's bits repeated; indexed: the three tables' bytes. Other modes
// keep the image's table.
void LoadPlugInColorTable(int16_t mode, const uint8_t* red, const uint8_t* green,
                          const uint8_t* blue, TImage& image);

// The image's colour table is the grey ramp: entry i has i in every high byte.
bool HasGreyRamp(const TImage& image);

// The image channels that a band plane may name.
int16_t PlugInChannelLimit(const TImage& image);
