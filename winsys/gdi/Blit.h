#pragma once
#include "winsys/gdi/Raster.h"

// Copying pixels between pixel maps with stretching and ternary raster operations.

struct BlitSource {
    const PixelMap* map = nullptr;
    POINT origin{0, 0};       // where the source's (0, 0) lies in the map
    COLORREF background = 0;  // the source DC's background colour (colour-to-mono blits)
};

// Draws the source rectangle into the destination rectangle (device coordinates of each
// side). A negative width or height on one side mirrors the image. Source pixels outside
// the source map leave their destination pixels alone. SRCCOPY at the same size between
// maps of one format copies each clipped span's row whole; everything else goes pixel by
// pixel (StretchEachPixel), with the same result.
bool StretchPixels(DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                   const BlitSource& source, int32_t xSrc, int32_t ySrc, int32_t srcWidth,
                   int32_t srcHeight, DWORD rop);
bool StretchEachPixel(DrawTarget& target, int32_t x, int32_t y, int32_t width, int32_t height,
                      const BlitSource& source, int32_t xSrc, int32_t ySrc, int32_t srcWidth,
                      int32_t srcHeight, DWORD rop);
