#pragma once
#include <cstdint>

// The pool size classes of the image layer: one for tile records and one of 1024 bytes
// for the gray ramp that channels are drawn through. The start-up registers them once
// (RegisterImagePools); registering again keeps the classes already made. Until then the
// indices are -1 and tile records come from the general pools.
void RegisterTilePool();
void RegisterGrayRampPool();
void RegisterImagePools();

int16_t TilePoolIndex();
int16_t GrayRampPoolIndex();

inline constexpr int32_t kGrayRampBytes = 1024;
