#pragma once
#include <map>
#include <utility>
#include <vector>

#include "winsys/gdi/DeviceContext.h"

// Raster operations and the span painter every drawing call ends in. A ternary raster
// operation is the 8-bit truth table in bits 16-23 of its code: bit (4p + 2s + d) is the
// result for pattern bit p, source bit s and destination bit d. Binary ones (SetROP2)
// are the same table with the source left out.

inline uint8_t Rop3Index(DWORD rop) {
    return static_cast<uint8_t>(rop >> 16);
}
uint8_t Rop2Index(int rop2);
uint32_t ApplyRop(uint8_t index, uint32_t pattern, uint32_t source, uint32_t destination);
inline bool RopUsesDestination(uint8_t index) {
    return ((index >> 1) & 0x55) != (index & 0x55);
}
inline bool RopUsesSource(uint8_t index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}
inline bool RopUsesPattern(uint8_t index) {
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}

// The pattern of a drawing operation in device values: a solid value, or a brush's tile
// aligned on device (0, 0). A hatch drawn in transparent mode leaves its
// background pixels alone.
class Paint {
public:
    static Paint Solid(uint32_t value);
    // False for the null brush or a handle that is not a brush.
    static bool FromBrush(const DrawTarget& target, HBRUSH brush, Paint* paint);
    bool At(int32_t x, int32_t y, uint32_t* value) const;
    // The one value of a solid paint; false for tiles.
    bool SolidValue(uint32_t* value) const;

private:
    int32_t width_ = 1;
    int32_t height_ = 1;
    std::vector<uint32_t> values_;
    std::vector<uint8_t> opaque_;
};

// Spans [x0, x1) on row y, clipped. The source of rop is taken as 0. A solid paint under
// an operation that ignores the destination fills each clipped part whole; everything
// else goes pixel by pixel (FillSpanPixels).
void FillSpan(DrawTarget& target, int32_t y, int32_t x0, int32_t x1, const Paint& paint,
              uint8_t rop);
void FillSpanPixels(DrawTarget& target, int32_t y, int32_t x0, int32_t x1, const Paint& paint,
                    uint8_t rop);
void FillDeviceRect(DrawTarget& target, const RECT& rect, const Paint& paint, uint8_t rop);

// A set of pixels kept as sorted, merged spans per row, so that a shape made of several
// parts (a wide line, a ring and its radii) is painted once per pixel.
class PixelSet {
public:
    void Add(int32_t y, int32_t x0, int32_t x1);
    void AddPixel(int32_t x, int32_t y) { Add(y, x, x + 1); }
    void Subtract(const PixelSet& other);
    bool Contains(int32_t x, int32_t y) const;
    // Calls paint(y, x0, x1) for each merged span, top to bottom.
    template <typename F>
    void ForEach(F paint) const {
        Normalize();
        for (const auto& [y, spans] : rows_) {
            for (const auto& [x0, x1] : spans) paint(y, x0, x1);
        }
    }
    void Fill(DrawTarget& target, const Paint& paint, uint8_t rop) const;

private:
    void Normalize() const;
    mutable std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows_;
    mutable bool normal_ = true;
};
