/*
 * Draws one-pixel lines into a memory buffer by handing them to RasterizePolyline one band of rows
 * at a time. The constructor works out the bands once; SetPen and ResetPen convert the pen colour
 * to a pixel value, which DrawLine then uses for each band. LineTo draws from the stored pen
 * position and moves it afterwards, so a refused line leaves the position alone.
 */
#include "platform/ports/RPixelBufferGDPort.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "platform/raster/LineRaster.h"

namespace {

constexpr int32_t kLargestRowOffset = 32767;

// The shift is taken modulo 32 because shifting a 32-bit value by 32 or more is undefined.
uint32_t MaskAndShift(uint16_t component, uint16_t mask, uint16_t shift) {
    return uint32_t{static_cast<uint16_t>(component & mask)} << (shift % 32);
}

}  // namespace

// A buffer without rows (no height, width or row bytes) gets no bands and draws nothing.
// Rows longer than the largest offset are drawn one to a band, where the offset is 0.
RPixelBufferGDPort::RPixelBufferGDPort(const PixelMapDesc& descriptor, int16_t originH,
                                       int16_t originV)
    : descriptor_(descriptor), originH_(originH), originV_(originV) {
    if (descriptor.rowBytes == 0 || descriptor.height <= 0 || descriptor.width <= 0) return;
    // With 1000 bytes a row and 100 rows, a band holds 32 rows and 32000 bytes, and 99 / 32 + 1
    // gives 4 bands, the last with 4 rows.
    bandRows_ = std::min<int32_t>(kLargestRowOffset / descriptor.rowBytes, descriptor.height);
    bandRows_ = std::max(bandRows_, 1);
    bandCount_ = (descriptor.height - 1) / bandRows_ + 1;
    bandBytes_ = descriptor.rowBytes * bandRows_;
    bandClip_ = {0, 0, static_cast<int16_t>(bandRows_), descriptor.width};
}

uint32_t RPixelBufferGDPort::PixelValueForColor(const RGB16& color) const {
    if (descriptor_.colorTable != nullptr) {
        RaiseFailure(kFailPortNotImplemented, 0);
        return 0;
    }
    if (descriptor_.depth == 16) {
        const PixelMapDesc& d = descriptor_;
        const uint32_t value = MaskAndShift(color.red, d.redMask, d.redShift) |
                               MaskAndShift(color.green, d.greenMask, d.greenShift) |
                               MaskAndShift(color.blue, d.blueMask, d.blueShift);
        // Fields shifted into the upper half are folded onto the lower 16 bits. If green is
        // 0xFFFF, its mask 0xFC00 and its shift 11, the field is 0x07E00000 and the fold adds
        // 0x07E0.
        return value | (value >> 16);
    }
    return uint32_t{static_cast<uint8_t>(color.red >> 8)} << 16 |
           uint32_t{static_cast<uint8_t>(color.green >> 8)} << 8 |
           static_cast<uint8_t>(color.blue >> 8);
}

void RPixelBufferGDPort::TakePenColor(const RGB16& color) {
    if (color == penColor_) return;
    // Converting comes first because it can raise; the old colour and its pixel value then still
    // belong together.
    penPixel_ = PixelValueForColor(color);
    penColor_ = color;
}

void RPixelBufferGDPort::SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red,
                                uint16_t green, uint16_t blue) {
    // Refused before anything is stored, so the previous pen stays in force.
    if (width > 1 || kind != kPenSolid || mode == kPenInverting)
        return RaiseFailure(kFailPortNotImplemented, 0);
    TakePenColor({red, green, blue});
    SetPenState(mode, kind, width, penColor_.red, penColor_.green, penColor_.blue);
}

void RPixelBufferGDPort::ResetPen() {
    SetForeColor(kBlackRGB16);
    TakePenColor(kBlackRGB16);
    // Kind and width need no reset, since SetPen lets through only solid pens of width 1 or less.
    penMode_ = kPenCopy;
}

void RPixelBufferGDPort::MoveTo(int16_t h, int16_t v) {
    penH_ = h;
    penV_ = v;
}

void RPixelBufferGDPort::LineTo(int16_t h, int16_t v) {
    DrawLine(penH_, penV_, h, v);
    MoveTo(h, v);
}

// Indexed buffers are refused here too: a pen that was never converted would otherwise
// draw colour index 0.
void RPixelBufferGDPort::DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
    if (descriptor_.colorTable != nullptr) return RaiseFailure(kFailPortNotImplemented, 0);
    auto* base = static_cast<uint8_t*>(descriptor_.baseAddress);
    LineBufferDesc line{descriptor_.width, static_cast<int16_t>(bandRows_), descriptor_.rowBytes,
                        static_cast<int16_t>(descriptor_.depth), base};
    ShortPoint points[2] = {{WrapShort(h1 - originH_), WrapShort(v1 - originV_)},
                            {WrapShort(h2 - originH_), WrapShort(v2 - originV_)}};
    ShortRect clip = bandClip_;
    int32_t rowsLeft = descriptor_.height;
    for (int32_t band = 0; band < bandCount_; ++band) {
        line.baseAddress = base + static_cast<ptrdiff_t>(band) * bandBytes_;
        RasterizePolyline(line, 2, points, penPixel_, 0, &clip);
        // Both points move up by one band so that the line keeps its course: with 32-row bands, v
        // 40 becomes 8 in the second band. Points outside the band are left to the clip.
        for (ShortPoint& point : points) point.v = WrapShort(point.v - bandRows_);
        rowsLeft -= bandRows_;
        // The last band may be shorter than the others; the clip shrinks to the rows left, which
        // keeps drawing inside the buffer.
        if (rowsLeft < clip.bottom) clip.bottom = static_cast<int16_t>(rowsLeft);
    }
}
