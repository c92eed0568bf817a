#pragma once
#include <cstdint>
#include <vector>

#include "foundation/geometry/ShortRect.h"

class TImage;

// Pixels as the enhancement engine works on them: rows of 0x00RRGGBB colours, or three
// float channels (0 to 255) a pixel.

// The colours of the rectangle, row by row, through the image's own colour table.
std::vector<uint32_t> ReadRGB(TImage& image, const ShortRect& rect);
// The stored pixel values of the rectangle, row by row, as PixelToRGB takes them.
std::vector<uint32_t> ReadValues(TImage& image, const ShortRect& rect);
// Writes a value as ReadValues gives it at the pixel.
void WriteValueAt(TImage& image, int32_t x, int32_t y, uint32_t value);
// Of a 1-bit selection mask, row by row over the rectangle: 1 where the mask selects.
std::vector<uint8_t> ReadMask(TImage& mask, const ShortRect& rect);
// The colour table's entries (empty above 8 bits or without one).
std::vector<uint32_t> ColourTable(TImage& image);
std::vector<float> ToChannels(const std::vector<uint32_t>& colours);
// Rounded and clamped to 0 to 255.
std::vector<uint32_t> FromChannels(const std::vector<float>& channels);

// A new white image of the size and depth on the image's cache, with the depth's colour
// table.
TImage* NewImageLike(TImage& image, int32_t width, int32_t height, int16_t depth);

// The pixel value of a colour in an image: the nearest entry of its colour table (by
// luminance-weighted distance with NTSC), else the colour at the image's depth.
class Quantizer {
public:
    Quantizer(TImage& image, bool ntsc);
    uint32_t PixelOf(uint32_t colour) const;
    // The colour a pixel value stands for.
    uint32_t ColourOf(uint32_t pixel) const;

private:
    TImage& image_;
    std::vector<uint32_t> table_;
    int32_t weights_[3];
};

// Writes the colours (row by row, the image's size) as the quantizer's pixels; with
// dither each pixel's error is spread to its neighbours (7/16 right, 3/16, 5/16 and 1/16
// on the next row).
void WriteQuantized(TImage& image, const std::vector<uint32_t>& colours, const Quantizer& quantizer,
                    bool dither);
