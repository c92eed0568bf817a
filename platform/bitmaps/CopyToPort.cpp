// Drawing a bitmap into a port: a plain bitmap through its device form, a pixel map by
// converting it for the device at the same size, magnified or reduced.

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "platform/bitmaps/ConversionBuffer.h"
#include "platform/bitmaps/DibLayout.h"
#include "platform/bitmaps/PaletteIndexDIB.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr uint32_t kHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr uint32_t kColorTableBytes = 4 * 256;
// Upper limit on the pixels of one band in DrawMagnified, which draws nothing when a band would
// exceed it. At 24 bits per pixel this is 180 KB of rows.
constexpr int64_t kLargestBandPixels = 61440;

int32_t Width(const ShortRect& r) {
    return int32_t{r.right} - r.left;
}

int32_t Height(const ShortRect& r) {
    return int32_t{r.bottom} - r.top;
}

// Returns false when nothing is to be drawn, and then leaves rop unset. Modes 0 and 5 share
// SRCCOPY; CopyToPort tells them apart by dithering and by asking for an indexed device form.
// Unknown modes paint the destination black.
bool RasterOperationOf(int32_t mode, DWORD* rop) {
    switch (mode) {
        case 0:
        case 5:
            *rop = SRCCOPY;
            return true;
        case 1:
            *rop = SRCPAINT;
            return true;
        case 2:
            *rop = SRCAND;
            return true;
        case 3:
            *rop = 0xB8074A;
            return true;
        case 4:
            *rop = 0x990066;
            return true;
        case 6:
            RaiseFailure(kFailPortNotImplemented, 0);
            return false;
        default:
            *rop = BLACKNESS;
            return true;
    }
}

// Indices of 2 bits, high bits first, as indices of 4 bits; the last byte's unused half
// stays 0.
void WidenTwoBitRow(const uint8_t* from, int32_t width, uint8_t* to) {
    for (int32_t x = 0; x < width; x++) {
        // Pixel 0 sits in bits 6 and 7, pixel 3 in bits 0 and 1. A byte 0x1B holds the indices 0,
        // 1, 2, 3 and becomes the two bytes 0x01 and 0x23.
        const uint8_t index = (from[x / 4] >> (6 - 2 * (x % 4))) & 3;
        if (x % 2 == 0)
            to[x / 2] = static_cast<uint8_t>(index << 4);
        else
            to[x / 2] |= index;
    }
}

}  // namespace

// One of three routes draws the bitmap: converted from the pixel map for this device, from the DIB
// in pixel map mode, or from the memory context of the device form. The palette is selected before
// them, because DIB_PAL_COLORS indices refer to the palette selected in dc.
void RWinOffscreenBitmap::CopyToPort(RGDPort* port, const ShortRect& source,
                                     const ShortRect& destination, int32_t mode) {
    DWORD rop = 0;
    if (!RasterOperationOf(mode, &rop)) return;
    HDC dc = GetPortContext(port);
    if (!dc) return;
    // Must come before MakeDeviceForm, which builds the device bitmap from the colour table; a
    // later change of entry 0 would not reach those pixels.
    if (flags_ & kTransparent) UpdateTransparentColor(dc);
    bool dither = mode == 5 && DeviceBits(dc) <= 8;
    SelectScreenPalette(dc, true);
    if (displayConversion_) {
        DrawConverted(dc, source, destination, rop, dither);
        return;
    }
    if (flags_ & kPixelMapMode) {
        DrawPixelMapMode(dc, source, destination, rop, dither);
        return;
    }
    MakeDeviceForm(dc, mode == 5);
    if (!memoryDC_) return;
    if (Width(source) == Width(destination) && Height(source) == Height(destination)) {
        BitBlt(dc, destination.left, destination.top, Width(destination), Height(destination),
               memoryDC_, source.left, source.top, rop);
        return;
    }
    StretchBlt(dc, destination.left, destination.top, Width(destination), Height(destination),
               memoryDC_, source.left, source.top, Width(source), Height(source), rop);
}

// Keeps entry 0 of a 4-bit or 8-bit table in step with the port's background colour. Once
// MakeDeviceForm has given up the DIB there is no table to change, and the method returns.
void RWinOffscreenBitmap::UpdateTransparentColor(HDC dc) {
    if (!dib_ || (Depth() != 4 && Depth() != 8)) return;
    COLORREF background = GetBkColor(dc) & 0xFFFFFF;
    if (background == transparentColor_) return;
    SetColorEntry(0,
                  RGB16{uint16_t(GetRValue(background) << 8), uint16_t(GetGValue(background) << 8),
                        uint16_t(GetBValue(background) << 8)});
    // A device form made from the old table would draw the old colour.
    if (!(flags_ & kPixelMapMode)) ReleaseDeviceForm();
}

// Lays out one block as header, colour table for the indexed form, then rows, and returns where
// the rows start, or null when no buffer is available. For 100 by 50 pixels the indexed form needs
// 40 + 1024 + 5000 bytes, true colour 40 + 15000. The positive height makes the DIB bottom-up, as
// the converters expect.
uint8_t* RWinOffscreenBitmap::PrepareConversionDIB(int32_t width, int32_t height,
                                                   ConvertedForm form) {
    uint16_t bitCount = ConvertedBitCount(form);
    bool indices = form == ConvertedForm::kIndexed;
    uint32_t tableBytes = indices ? kColorTableBytes : 0;
    uint32_t imageSize = DibRowSize(width, bitCount) * static_cast<uint32_t>(height);
    size_t needed = size_t{kHeaderBytes} + tableBytes + imageSize;
    if (needed > dibCapacity_) {
        // The context of the old block would draw into freed memory.
        ReleaseDeviceForm();
        ReleaseConversionBuffer(dib_);
        dib_ = static_cast<uint8_t*>(GetConversionBuffer(needed));
        // A shared buffer counts with its full size, so later requests up to that size need no new
        // block; 0 after a failure makes the next call try again.
        dibCapacity_ = !dib_ ? 0 : IsSharedConversionBuffer(dib_) ? kConversionBufferSize : needed;
        if (!dib_) {
            bits_ = nullptr;
            return nullptr;
        }
    }
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderBytes;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biSizeImage = imageSize;
    CopyBytesForward(dib_, &header, kHeaderBytes);
    // The block's own table holds colours, while StretchDIB draws the same pixels through a
    // separate header of indices; paletteIndices_ tells it to.
    if (indices) WriteScreenPaletteColors(dib_ + kHeaderBytes);
    paletteIndices_ = indices;
    headerSize_ = kHeaderBytes + tableBytes;
    bitsSize_ = imageSize;
    bits_ = dib_ + headerSize_;
    return bits_;
}

// Magnifying needs both sides to grow and reducing needs both to shrink: 32 by 32 goes to
// DrawMagnified for 64 by 64 and to DrawReduced for 16 by 16.
void RWinOffscreenBitmap::DrawConverted(HDC dc, const ShortRect& source,
                                        const ShortRect& destination, DWORD rop, bool dither) {
    ConvertedForm form = FormForDeviceDepth(DeviceBits(dc));
    if (form == ConvertedForm::kNone || !IsReadablePixelMap(pixelMap_)) return;
    int32_t sw = Width(source), sh = Height(source);
    int32_t dw = Width(destination), dh = Height(destination);
    if (sw == dw && sh == dh) {
        DrawSameSize(dc, source, destination, rop, form, dither);
    } else if (sw < dw && sh < dh) {
        DrawMagnified(dc, source, destination, rop, form, dither);
    } else if (dw < sw && dh < sh) {
        DrawReduced(dc, source, destination, rop, form, dither);
    }
}

// Converts the whole pixel map and leaves the choice of columns, and any scaling, to
// StretchDIBits. That is why DrawMagnified can hand it one-bit maps with unequal rectangles.
void RWinOffscreenBitmap::DrawSameSize(HDC dc, const ShortRect& source,
                                       const ShortRect& destination, DWORD rop, ConvertedForm form,
                                       bool dither) {
    uint8_t* bits = PrepareConversionDIB(pixelMap_.width, pixelMap_.height, form);
    if (!bits) return;
    ConvertSameSize(pixelMap_, form, dither, bits);
    StretchDIB(dc, destination, source.left, Width(source), Height(source), rop);
}

void RWinOffscreenBitmap::StretchDIB(HDC dc, const ShortRect& destination, int32_t sourceLeft,
                                     int32_t sourceWidth, int32_t sourceHeight, DWORD rop) {
    if (!paletteIndices_) {
        StretchDIBits(dc, destination.left, destination.top, Width(destination),
                      Height(destination), sourceLeft, 0, sourceWidth, sourceHeight, bits_, Info(),
                      DIB_RGB_COLORS, rop);
        return;
    }
    // The temporary header has to live until StretchDIBits returns. Its table maps pixel value n
    // to entry n of the palette selected in dc, while the pixels still come from bits_.
    PaletteIndexInfo indices = IndexInfoOf(*Header());
    StretchDIBits(dc, destination.left, destination.top, Width(destination), Height(destination),
                  sourceLeft, 0, sourceWidth, sourceHeight, bits_,
                  reinterpret_cast<const BITMAPINFO*>(&indices), DIB_PAL_COLORS, rop);
}

void RWinOffscreenBitmap::DrawMagnified(HDC dc, const ShortRect& source,
                                        const ShortRect& destination, DWORD rop, ConvertedForm form,
                                        bool dither) {
    if (Width(source) <= 0 || Height(source) <= 0) return;
    RECT clip{};
    // Pixels outside the clip box are not converted. If the call fills nothing in, the zeroed
    // rectangle makes the test below return.
    GetClipBox(dc, &clip);
    int32_t left = std::max<int32_t>(destination.left, clip.left);
    int32_t top = std::max<int32_t>(destination.top, clip.top);
    int32_t right = std::min<int32_t>(destination.right, clip.right);
    int32_t bottom = std::min<int32_t>(destination.bottom, clip.bottom);
    if (left >= right || top >= bottom) return;
    if (pixelMap_.depth == 1) {
        // GDI stretches one-bit maps well enough itself.
        DrawSameSize(dc, source, destination, rop, form, dither);
        return;
    }
    int32_t shift =
        MagnificationShift(Width(source), Height(source), Width(destination), Height(destination));
    if (shift == 0) return;
    int32_t width = right - left, height = bottom - top;
    int64_t area = int64_t{width} * height;
    // Bands aim at 16384 true-colour or 32768 indexed pixels; the + 1 keeps the divisor below from
    // being 0 for small areas. For 640 by 480 in true colour, 307200 >> 14 is 18, which gives 19
    // bands: 18 of 26 rows and a last one of 12.
    int64_t bands = (form == ConvertedForm::kTrueColor ? area >> 14 : area >> 15) + 1;
    int32_t bandHeight = static_cast<int32_t>((height + bands - 1) / bands);
    if (int64_t{bandHeight} * width > kLargestBandPixels) return;
    for (int32_t drawn = 0; drawn < height; drawn += bandHeight) {
        MagnifiedBand band;
        band.left = left;
        band.top = top + drawn;
        band.width = width;
        band.height = std::min(bandHeight, height - drawn);
        // The unclipped origin goes along with the clipped position, so a partly hidden drawing
        // still maps each pixel to the same source pixel, and neighbouring bands fit together.
        band.destinationLeft = destination.left;
        band.destinationTop = destination.top;
        band.sourceLeft = source.left;
        band.shift = shift;
        uint8_t* bits = PrepareConversionDIB(band.width, band.height, form);
        if (!bits) return;
        ConvertMagnifiedBand(pixelMap_, form, dither, band, bits);
        const ShortRect to{static_cast<int16_t>(band.top), static_cast<int16_t>(band.left),
                           static_cast<int16_t>(band.top + band.height),
                           static_cast<int16_t>(band.left + band.width)};
        StretchDIB(dc, to, 0, band.width, band.height, rop);
    }
}

// The converter does the scaling and applies source.left, so the DIB already has the destination's
// size and StretchDIB starts at column 0.
void RWinOffscreenBitmap::DrawReduced(HDC dc, const ShortRect& source, const ShortRect& destination,
                                      DWORD rop, ConvertedForm form, bool dither) {
    int32_t width = Width(destination), height = Height(destination);
    if (width <= 0 || height <= 0) return;
    uint8_t* bits = PrepareConversionDIB(width, height, form);
    if (!bits) return;
    ConvertReduced(pixelMap_, source.left, Width(source), width, height, form, dither, bits);
    StretchDIB(dc, destination, 0, width, height, rop);
}

// A display of at most 8 bits gets a temporary copy in palette indices where the DIB can be
// converted. A device that is not a raster display first has the pixel map copied into the DIB,
// which is then drawn directly.
void RWinOffscreenBitmap::DrawPixelMapMode(HDC dc, const ShortRect& source,
                                           const ShortRect& destination, DWORD rop, bool dither) {
    if (!dib_) return;
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        // A DIB of palette indices is already in the device's form.
        uint8_t* indices = paletteIndices_ ? nullptr
                                           : ConvertToPaletteIndices(Info(), dc, dither,
                                                                     (flags_ & kTransparent) != 0);
        if (indices) {
            StretchDIBits(dc, destination.left, destination.top, Width(destination),
                          Height(destination), source.left, 0, Width(source), Height(source),
                          indices + kHeaderBytes + kIndexTableBytes,
                          reinterpret_cast<const BITMAPINFO*>(indices), DIB_PAL_COLORS, rop);
            ReleaseConversionBuffer(indices);
            return;
        }
    } else {
        CopyPixelMapIntoDIB();
    }
    StretchDIB(dc, destination, source.left, Width(source), Height(source), rop);
}

// Refreshes the DIB from the pixel map. An early return leaves the DIB as it was, and
// DrawPixelMapMode still draws it. The DIB keeps its depth and colour table, so a 32-bit map needs
// a 24-bit DIB and a 2-bit map a 4-bit one.
void RWinOffscreenBitmap::CopyPixelMapIntoDIB() {
    const PixelMapDesc& map = pixelMap_;
    int32_t depth = Depth();
    int32_t mapDepth = PrintedDibDepth(map.depth);
    // IsReadablePixelMap turns down depth 24, so its rows are checked here at 3 bytes a pixel.
    bool readable = map.depth == 24 ? map.baseAddress && map.width > 0 && map.height > 0 &&
                                          map.rowBytes >= 3 * int32_t{map.width}
                                    : IsReadablePixelMap(map);
    if (!readable) return;
    if (mapDepth != depth) return;
    uint32_t row = DibRowSize(map.width, depth);
    size_t needed = size_t{headerSize_} + size_t{row} * size_t(map.height);
    if (needed > dibCapacity_) {
        // The new block is obtained before the old one goes, because header and colour table are
        // copied across; on failure the old block stays in use.
        auto* grown = static_cast<uint8_t*>(GetConversionBuffer(needed));
        if (!grown) return;
        CopyBytesForward(grown, dib_, headerSize_);
        ReleaseDeviceForm();
        ReleaseConversionBuffer(dib_);
        dib_ = grown;
        dibCapacity_ = IsSharedConversionBuffer(dib_) ? kConversionBufferSize : needed;
        bits_ = dib_ + headerSize_;
    }
    Header()->biWidth = map.width;
    Header()->biHeight = map.height;
    Header()->biSizeImage = row * static_cast<uint32_t>(map.height);
    bitsSize_ = Header()->biSizeImage;
    const auto* base = static_cast<const uint8_t*>(map.baseAddress);
    for (int32_t s = 0; s < map.height; s++) {
        // The DIB is bottom-up: with 4 rows, s = 0 takes map row 3 and s = 3 takes map row 0.
        const uint8_t* from = base + size_t{map.rowBytes} * size_t(map.height - 1 - s);
        uint8_t* to = bits_ + size_t{row} * size_t(s);
        if (depth > 16) {
            int32_t step = map.depth == 24 ? 3 : 4;
            for (int32_t x = 0; x < map.width; x++)
                CopyBytesForward(to + 3 * x, from + step * x, 3);
        } else if (depth == 8 && map.pixelStep == 4) {
            for (int32_t x = 0; x < map.width; x++) to[x] = from[4 * x];
        } else if (map.depth == 2) {
            WidenTwoBitRow(from, map.width, to);
        } else {
            // The shorter length stops the copy at the end of either row: 10 pixels of 8 bits with
            // 10 map bytes fill 10 of the 12 bytes of a DIB row.
            CopyBytesForward(to, from, std::min<int64_t>(map.rowBytes, row));
        }
    }
}
