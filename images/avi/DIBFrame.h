#pragma once
#include <cstdint>

#include "winsys/api/WinGDI.h"

class TTiledImage;

// A packed device-independent bitmap (header, colours, rows bottom-up) as a frame getter
// answers it. Its parts are placed by its own header, which is checked first: a frame of
// 8, 16 or 24 uncompressed bits, 1 to 32767 pixels a side, at most 256 colours, whose
// declared image size holds every row. A colour count of 0 at 8 bits means 256.
struct DIBFrame {
    BITMAPINFOHEADER header{};
    const uint8_t* colors = nullptr;
    const uint8_t* bits = nullptr;
    int32_t rowBytes = 0;
    int16_t colorCount = 0;

    int32_t Width() const { return header.biWidth; }
    int32_t Height() const { return header.biHeight; }
    int16_t BitCount() const { return static_cast<int16_t>(header.biBitCount); }
    // Entry i as 0x00RRGGBB.
    uint32_t ColorAt(int32_t index) const;
};

// False when there is no frame or its header is not one described above.
bool ParseDIBFrame(const void* packed, DIBFrame* frame);

// Row bytes of a device-independent bitmap: whole 32-bit words.
inline int32_t DIBRowBytes(int32_t bitCount, int32_t width) {
    return static_cast<int32_t>((int64_t{bitCount} * width + 31) / 32 * 4);
}

// Writes the frame's pixels into the image from its top-left, as far as both reach: 24-bit
// frames as 0x00RRGGBB words, 16-bit ones through the 5-5-5 expansion, 8-bit ones as
// their colour indexes.
void WriteFrameIntoImage(const DIBFrame& frame, TTiledImage& image);
