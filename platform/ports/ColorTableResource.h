#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"

inline constexpr uint32_t kColorTableType = 0x636C7574;  // 'clut'

// Reads the 'clut' resource of the ID from the current resource chain. With an array in
// *colors, *count is its capacity and must hold every entry (else -2); with null, an
// array of the right size is allocated for the caller to free (FreeMemory). *count
// becomes the number of colours. A missing resource raises -5; on any failure an array
// allocated here is freed again and *colors stays as it was.
void ReadColorTableResource(int16_t id, RGB16** colors, int32_t* count);
