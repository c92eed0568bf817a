#pragma once
#include <cstdint>

#include "winsys/api/WinGDI.h"

// 8-bit DIBs whose pixels are indices of the screen palette. Drawn with DIB_PAL_COLORS,
// such a DIB's table is 256 16-bit indices 0..255. The "DIB" driver reads only colour
// tables, so a block that a memory context may draw into keeps the colours those
// indices name in its table instead, and is drawn through a separate index header.

inline constexpr uint32_t kIndexTableBytes = 2 * 256;

struct PaletteIndexInfo {
    BITMAPINFOHEADER header;
    uint8_t indices[kIndexTableBytes];
};
static_assert(sizeof(PaletteIndexInfo) == sizeof(BITMAPINFOHEADER) + kIndexTableBytes);

// Indices 0..255, two bytes each, low byte first.
void WriteIdentityIndices(uint8_t* table);
// The header of a DIB with its table replaced by the identity indices.
PaletteIndexInfo IndexInfoOf(const BITMAPINFOHEADER& header);
// 256 colour entries (blue, green, red, 0) of what indices 0..255 name: the screen
// palette's entries while it is in force, else the default palette's; black beyond them.
void WriteScreenPaletteColors(uint8_t* table);
