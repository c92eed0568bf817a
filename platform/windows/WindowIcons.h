#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/WinDef.h"

class ROffscreenBitmap;

// The 1-bit mask of an icon image, rows from the top, bits from the most significant: an
// 8-bit image marks its pixels of value 0 transparent (and sets them to 255), width / 8
// bytes a row; any other depth gives an opaque mask of four bytes a row.
void MakeIconMask(ROffscreenBitmap* offscreen, std::vector<uint8_t>* mask);
// Gives a window its big and small icons from the 8-bit icon resources of the picture
// number ('icl8' and 'ics8'); a window whose icons cannot be made stays without them.
void SetWindowIcons(HWND window, int16_t pictureID);
