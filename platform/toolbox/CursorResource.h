#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/resources/ResourceHandle.h"

inline constexpr uint32_t kCursorType = FourCharCode("CURS");

// A 'CURS' resource: a 16 x 16 one-bit image (32 bytes, 2 bytes a row, most significant bit
// first), a mask of the same layout, then the hot spot as two big-endian 16-bit words, v
// then h: 68 bytes.
inline constexpr int32_t kCursorResourceSize = 68;

// Bytes of one plane of a width x height cursor: rows of whole 16-bit words.
int32_t CursorPlaneBytes(int width, int height);

// Fills the AND and XOR planes (CursorPlaneBytes each) of a width x height cursor from a
// 'CURS' resource: image and mask set give black, mask alone white, neither transparent,
// image alone inverts the screen; pixels beyond the 16 x 16 stay transparent. False, with
// the planes untouched, when the data is too short to be a cursor.
bool ConvertCursorResource(const uint8_t* data, int32_t size, int width, int height,
                           uint8_t* andPlane, uint8_t* xorPlane, ShortPoint* hotSpot);
