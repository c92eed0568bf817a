#pragma once
#include <cstddef>

// The scratch block of pixel conversions: one 64 KB block made on first use and kept for
// the program's life, so that drawing does not allocate per call. A caller holds it until
// it releases it; a larger request, or one made while the block is held, gets a block of
// its own from the memory manager. Main thread only.
inline constexpr size_t kConversionBufferSize = 65536;

void* GetConversionBuffer(size_t size);
// Frees a block of its own; the shared block is only given back.
void ReleaseConversionBuffer(void* block);
// Answers whether the block is the shared one.
bool IsSharedConversionBuffer(const void* block);
