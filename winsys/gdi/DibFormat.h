#pragma once
#include "winsys/api/WinGDI.h"
#include "winsys/gdi/PixelMap.h"

// Reading the header and colour table of a device-independent bitmap supplied by a
// caller. Only uncompressed bitmaps of 1, 4, 8, 16, 24 or 32 bits are taken; anything
// else (or a size whose rows would not fit in memory) is refused.

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;  // always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    size_t colorCount = 0;  // entries in the table
    size_t tableBytes = 0;  // bytes of the table as stored (2 per entry for DIB_PAL_COLORS)
    int64_t rowBytes = 0;
};

bool ReadDibLayout(const BITMAPINFOHEADER* header, UINT usage, DibLayout* layout);
// The table as colours; DIB_PAL_COLORS tables hold indices into the palette.
std::vector<RGBQUAD> ReadDibColors(const BITMAPINFO* info, const DibLayout& layout, UINT usage,
                                   HPALETTE palette);
// A map over bits laid out as the header says.
PixelMap DibMap(const DibLayout& layout, std::vector<RGBQUAD> colors, const void* bits);
// The default table of a bitmap of the given depth: black and white for 1 bit, the 16
// standard colours for 4 bits, the system palette (or the static colours and a colour
// cube) for 8 bits.
std::vector<RGBQUAD> DefaultDibColors(int bitsPerPixel);
