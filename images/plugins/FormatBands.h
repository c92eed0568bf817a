#pragma once
#include <array>
#include <cstdint>

#include "hostapi/PlugInBlocks.h"

class TImage;

// Moves the band a format plug-in offers or asks for between its buffer and the image,
// plane p of the band being image channel map[p]. The band has been checked against the
// image (CheckPlugInBand). Bands of 8-bit samples go through the rectangle transfer;
// packed 1-, 2- and 4-bit samples, 16-bit images and bands of 5-5-5 words, pixel by pixel. Anything
// else raises -1.
void CopyBandToImage(const FormatBlock& block, const std::array<int16_t, 16>& map, TImage& image);
void CopyImageToBand(TImage& image, const std::array<int16_t, 16>& map, const FormatBlock& block);
