#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "winsys/api/WinGDI.h"

// A pixel map that drawing reads and writes, seen through "device values": the number a
// raster operation combines. 32-bit maps hold 0x00RRGGBB; 16-bit maps 5-5-5; 24-bit maps
// blue, green, red bytes; maps of 8 bits or fewer hold indices into their colour table. A
// 32-bit map on a palette screen stores colours of the system palette, and its device
// values are system palette indices, so that inverting and xor work on indices as a
// palette display does. A monochrome device bitmap has no table: 0 is black, 1 white.
struct PixelMap {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 32;
    uint8_t* top = nullptr;  // row 0, the top row
    ptrdiff_t stride = 0;    // from a row to the one below it; negative for bottom-up rows
    std::vector<RGBQUAD> colors;
    bool monochrome = false;
    bool systemPalette = false;

    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    uint8_t* Row(int32_t y) const { return top + stride * y; }
    uint32_t ValueMask() const;
    uint32_t Read(int32_t x, int32_t y) const;
    void Write(int32_t x, int32_t y, uint32_t value) const;
    // Writes the value into pixels [x0, x1) of row y, whole bytes at a time.
    void FillRow(int32_t y, int32_t x0, int32_t x1, uint32_t value) const;
    COLORREF ValueToColor(uint32_t value) const;
    // The nearest value that the map can hold.
    uint32_t ColorToValue(COLORREF color) const;
};

// Copies count pixels of a row of one map into a row of a map of the same format (the
// same depth, table and kind of values): the values are those Read and Write would copy.
// The two spans may overlap.
void CopyRowPixels(const PixelMap& from, int32_t fromX, int32_t fromY, const PixelMap& to,
                   int32_t toX, int32_t toY, int32_t count);

// Bytes in one row of a device-independent bitmap: rows are padded to 32 bits.
inline int64_t DibRowBytes(int64_t width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) & ~int64_t{31}) / 8;
}

// Index of the nearest entry by squared distance; the first of equals wins.
uint32_t NearestEntry(const RGBQUAD* entries, size_t count, COLORREF color);
uint32_t NearestEntry(const PALETTEENTRY* entries, size_t count, COLORREF color);

// Maps device values of one pixel map to those of another, caching conversions that need
// a nearest-colour search.
class ValueConverter {
public:
    ValueConverter(const PixelMap& from, const PixelMap& to);
    // Monochrome sources take these for 0 and 1 (the destination's text and background
    // colours, as blits of monochrome bitmaps do).
    void SetMonochromeColors(uint32_t zero, uint32_t one);
    // Colour sources into a monochrome destination: this colour becomes 1, all others 0.
    void SetMonochromeKey(COLORREF background);
    uint32_t Convert(uint32_t value);
    // Every value stays as it is: the two maps hold the same format.
    bool Identity() const { return identity_; }

private:
    const PixelMap& from_;
    const PixelMap& to_;
    bool identity_;
    bool keyed_ = false;
    COLORREF key_ = 0;
    std::vector<uint32_t> table_;
    std::vector<bool> known_;
};
