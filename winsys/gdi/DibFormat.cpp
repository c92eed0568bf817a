/*
 * Checks a caller's bitmap header, reads its colour table and builds a PixelMap over its pixels.
 * ReadDibLayout has to succeed first, because the other two readers take sizes and offsets from
 * its DibLayout without checking them again. The pixels stay in the caller's memory, while the
 * colours are copied into the map.
 */
#include "winsys/gdi/DibFormat.h"

#include "winsys/gdi/GdiObjects.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

constexpr int64_t kMaxDibBytes = int64_t{1} << 30;

RGBQUAD Quad(const PALETTEENTRY& e) {
    return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
}

}  // namespace

// Headers longer than BITMAPINFOHEADER are accepted, and biSize then tells where the table starts.
// The layout may be partly filled on failure, so use it only after a true result.
bool ReadDibLayout(const BITMAPINFOHEADER* header, UINT usage, DibLayout* layout) {
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (header->biCompression != BI_RGB || header->biPlanes != 1) return false;
    int bits = header->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    // INT32_MIN is excluded because its negation below does not fit in 32 bits.
    if (header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) {
        return false;
    }
    layout->width = header->biWidth;
    layout->topDown = header->biHeight < 0;
    layout->height = layout->topDown ? -header->biHeight : header->biHeight;
    layout->bitsPerPixel = bits;
    layout->rowBytes = DibRowBytes(layout->width, bits);
    // rowBytes is 64-bit, so the product is formed without 32-bit overflow before it is compared.
    if (layout->rowBytes * layout->height > kMaxDibBytes) return false;
    size_t full = bits <= 8 ? size_t{1} << bits : 0;
    size_t used = header->biClrUsed;
    // A biClrUsed of 0 or beyond the depth's maximum means a full table. At 4 bits, 0 gives 16
    // entries and 10 gives 10, stored in 40 bytes as colours or 20 as palette indices.
    layout->colorCount = (used > 0 && used < full) ? used : full;
    if (bits > 8) layout->colorCount = 0;
    layout->tableBytes = layout->colorCount * (usage == DIB_PAL_COLORS ? 2 : 4);
    return true;
}

std::vector<RGBQUAD> ReadDibColors(const BITMAPINFO* info, const DibLayout& layout, UINT usage,
                                   HPALETTE palette) {
    std::vector<RGBQUAD> colors(layout.colorCount);
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
    if (usage != DIB_PAL_COLORS) {
        for (size_t i = 0; i < colors.size(); i++) {
            colors[i] = RGBQUAD{table[4 * i], table[4 * i + 1], table[4 * i + 2], 0};
        }
        return colors;
    }
    PaletteObject* object = FindPalette(palette);
    // Entries start out black and stay so when the palette is not found or the index lies outside
    // it.
    for (size_t i = 0; i < colors.size(); i++) {
        // Indices are put together from bytes, low one first, so the table needs no alignment: 5
        // followed by 1 is 261.
        size_t index = table[2 * i] | (size_t{table[2 * i + 1]} << 8);
        if (object && index < object->entries.size()) colors[i] = Quad(object->entries[index]);
    }
    return colors;
}

PixelMap DibMap(const DibLayout& layout, std::vector<RGBQUAD> colors, const void* bits) {
    PixelMap map;
    map.width = layout.width;
    map.height = layout.height;
    map.bitsPerPixel = layout.bitsPerPixel;
    uint8_t* base = static_cast<uint8_t*>(const_cast<void*>(bits));
    // Bottom-up bitmaps store their last row first, so the map starts at the end and steps
    // backwards. With 3 rows of 8 bytes, top is base + 16 and the stride is -8, which puts row 2
    // at base.
    map.stride = layout.topDown ? layout.rowBytes : -layout.rowBytes;
    map.top = layout.topDown ? base : base + layout.rowBytes * (layout.height - 1);
    map.colors = std::move(colors);
    return map;
}

std::vector<RGBQUAD> DefaultDibColors(int bitsPerPixel) {
    std::vector<RGBQUAD> colors;
    if (bitsPerPixel == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    if (bitsPerPixel == 4) {
        static const BYTE levels[16][3] = {
            {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        // The levels are listed red, green, blue, while RGBQUAD starts with blue.
        for (const auto& c : levels) colors.push_back(RGBQUAD{c[2], c[1], c[0], 0});
        return colors;
    }
    if (bitsPerPixel != 8) return colors;
    if (ScreenUsesPalette()) {
        for (const PALETTEENTRY& e : SystemPaletteEntries()) colors.push_back(Quad(e));
        return colors;
    }
    // The static colours take both ends: 10, then 216 cube colours, then black up to 246, then the
    // other 10 for 256 in all. A cube colour sits at 10 + 36r + 6g + b, so pure red is entry 190.
    const auto& statics = StaticColors();
    for (int i = 0; i < 10; i++) colors.push_back(Quad(statics[i]));
    for (int r = 0; r < 6; r++) {
        for (int g = 0; g < 6; g++) {
            for (int b = 0; b < 6; b++) {
                colors.push_back(RGBQUAD{BYTE(51 * b), BYTE(51 * g), BYTE(51 * r), 0});
            }
        }
    }
    while (colors.size() < 246) colors.push_back(RGBQUAD{0, 0, 0, 0});
    for (int i = 10; i < 20; i++) colors.push_back(Quad(statics[i]));
    return colors;
}
