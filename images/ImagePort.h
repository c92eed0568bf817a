#pragma once
#include <cstdint>

#include "platform/ports/RGDPort.h"
#include "platform/raster/LineRaster.h"

class TImage;

// A port whose drawing lands in its image's resident tiles: solid copy pens of width 1
// only (others raise kFailPortNotImplemented), lines and filled rectangles, both clipped
// to the image's bounds (which narrow to the tile being filled while a content provider
// draws). Tiles that are not resident are left alone, and nothing marks a tile changed.
// Lines are drawn for tiles of at most 128 x 128 pixels of 8 bits or more.
class TImagePort : public RGDPort {
public:
    explicit TImagePort(TImage& image);

    void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                uint16_t blue) override;
    void ResetPen() override;
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override;
    void MoveTo(int16_t h, int16_t v) override;
    void LineTo(int16_t h, int16_t v) override;
    void PaintRect(const ShortRect& rect) override;

    // The pen colour's pixel value in the image as it is now, so that a colour table set
    // after the pen was chosen is honoured.
    uint32_t GetPenPixel() const;

private:
    // The pen's pixel as the image's cursor writes it.
    void PenPixelBytes(uint8_t* pixel) const;

    TImage& image_;
    LineBufferDesc tileMap_;
    ShortRect tileClip_;
    int16_t penH_ = 0;
    int16_t penV_ = 0;
};
