#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// One-pixel-wide polylines drawn straight into a caller's buffer of 8, 16 or 32 bits per
// pixel, without the operating system.
//
// Which pixels a segment covers is fixed exactly: walked from its left end, at major
// offset i the minor offset is i * s / M rounded to nearest, exact halves rounded down,
// or up on segments that rise (v decreasing). A segment covers its first point and leaves
// out its last, so the shared corners of a closed figure are written once. Clipping
// narrows the range of offsets and never moves a pixel: a clipped segment writes exactly
// the unclipped pixels inside the rectangle.
//
// The row offset v * rowBytes is taken modulo 65536, so callers keep every v they pass,
// times the row bytes, below 65536 (a tall buffer is drawn in bands).

struct LineBufferDesc {
    // Width and height are not read: the clip rectangle bounds the drawing.
    int16_t width = 0;
    int16_t height = 0;
    uint16_t rowBytes = 0;
    // 8: one byte per pixel, 16: two bytes, any other value: four bytes.
    int16_t depth = 0;
    uint8_t* baseAddress = nullptr;
};

// Draws the segments P0-P1, P1-P2, ... P(n-2)-P(n-1) with the copy operation. 8-bit
// buffers take the low byte of the pixel value, 16-bit buffers its low 16 bits. The clip
// rectangle is half-open; null draws unclipped. A count below 2 draws nothing.
void RasterizePolyline(const LineBufferDesc& buffer, int32_t count, const ShortPoint* points,
                       uint32_t pixelValue, int32_t reserved, const ShortRect* clip);
