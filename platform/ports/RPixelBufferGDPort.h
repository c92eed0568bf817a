#pragma once
#include <cstdint>

#include "platform/ports/PixelMap.h"
#include "platform/ports/RGDPort.h"

// A port that draws lines straight into a caller's pixel buffer (image memory, for
// example) through the line rasteriser. Only a solid copy pen of
// width 1 is drawn; other pens, indexed buffers and every operation besides pens and
// lines raise kFailPortNotImplemented.
//
// The rasteriser computes row offsets in 16 bits, so a tall buffer is drawn in bands of
// at most 32767 bytes of rows, each clipped to itself.
class RPixelBufferGDPort : public RGDPort {
public:
    // Coordinates given to the port are shifted by minus the origin.
    RPixelBufferGDPort(const PixelMapDesc& descriptor, int16_t originH, int16_t originV);

    void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                uint16_t blue) override;
    void ResetPen() override;
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override;
    void MoveTo(int16_t h, int16_t v) override;
    void LineTo(int16_t h, int16_t v) override;

    // The pen colour in the buffer's pixel format.
    uint32_t PixelValueForColor(const RGB16& color) const;

    int32_t GetBandRows() const { return bandRows_; }
    int32_t GetBandCount() const { return bandCount_; }
    uint32_t GetPenPixel() const { return penPixel_; }

private:
    // Stores the colour and its pixel value when it differs from the pen's.
    void TakePenColor(const RGB16& color);

    PixelMapDesc descriptor_;
    int16_t originH_;
    int16_t originV_;
    int16_t penH_ = 0;
    int16_t penV_ = 0;
    uint32_t penPixel_ = 0;
    int32_t bandRows_ = 0;
    int32_t bandCount_ = 0;
    int32_t bandBytes_ = 0;
    ShortRect bandClip_;
};
