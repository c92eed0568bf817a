#pragma once
#include <cstdint>

#include "platform/ports/ROffscreenBitmap.h"

inline constexpr int16_t kFailImageResourceMissing = static_cast<int16_t>(45513 - 65536);

// ROffscreenBitmap::LoadImageResource reads an icon resource ('ICN#', 'ICON', 'SICN',
// 'icl8', 'ics8', 'cicn') into the bitmap, which allocates pixels of the icon's size and
// depth. The resource comes from the file and those behind it when a file is given, else
// from the current resource chain; a missing one raises kFailImageResourceMissing.
// A picture ('PICT') gives the bitmap its first pixel map (PictReader.h); other types
// read nothing. Data that ends early raises -39, as the resource stream does; a 'cicn'
// whose rows are too short for its width, or whose rows would need more bytes than the
// resource holds, raises -1 before any pixels are taken.
