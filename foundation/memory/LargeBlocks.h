#pragma once
#include <cstddef>

// Blocks above the pooled sizes: platform blocks behind a 16-byte header slot (tag 0xA1,
// class 0, offset 0). The live ones are remembered, so that freeing or resizing checks
// an address against that record before reading anything in front of it.

// Raises -108 when the platform refuses.
void* AllocateLargeBlock(size_t size);
// Whether the address is the user area of a live large block with an undamaged header.
bool IsLargeBlock(void* address);
// The usable size: the platform block's size less the header slot.
size_t LargeBlockSize(void* address);
// Marks the header freed (0xF1) and keeps the block for reuse (LargeBlockCache.h).
void FreeLargeBlock(void* address);
