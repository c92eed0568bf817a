/*
 * Supplies the tables that go with 8-bit DIBs of screen palette indices: the identity indices for
 * drawing with DIB_PAL_COLORS, and the matching colours for readers that need a colour table.
 */
#include "platform/bitmaps/PaletteIndexDIB.h"

#include "foundation/memory/Memory.h"
#include "platform/palette/ScreenPalette.h"

void WriteIdentityIndices(uint8_t* table) {
    for (int i = 0; i < 256; i++) {
        table[2 * i] = static_cast<uint8_t>(i);
        table[2 * i + 1] = 0;
    }
}

PaletteIndexInfo IndexInfoOf(const BITMAPINFOHEADER& header) {
    PaletteIndexInfo info{};
    info.header = header;
    // For 8-bit pixels a count of 0 means the full 256 entries.
    info.header.biClrUsed = 0;
    WriteIdentityIndices(info.indices);
    return info;
}

void WriteScreenPaletteColors(uint8_t* table) {
    HPALETTE palette = IsScreenPaletteActive()
                           ? gScreenPalette->palette
                           : reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY entries[256] = {};
    UINT count = GetPaletteEntries(palette, 0, 256, entries);
    // Clearing first covers a palette with fewer than 256 entries.
    FillBytes(0, table, 4 * 256);
    for (UINT i = 0; i < count; i++) {
        table[4 * i] = entries[i].peBlue;
        table[4 * i + 1] = entries[i].peGreen;
        table[4 * i + 2] = entries[i].peRed;
    }
}
