#pragma once
#include <cstddef>

// Freed large blocks kept for reuse. The C library returns the top of its heap to the
// system as soon as enough of it is free, so a program that frees and makes again a few
// megabytes of large blocks (a mesh's hash tables, say) would fault every page in anew
// each time. The cache keeps the most recently freed platform blocks, at most
// kCachedLargeBlocks of them and kCachedLargeBlockBytes in all, each no larger than
// kLargestCachedBlock; a block that would pass the bounds pushes out the oldest ones.
// Cached blocks are unaddressable under AddressSanitizer.

inline constexpr size_t kCachedLargeBlocks = 64;
inline constexpr size_t kCachedLargeBlockBytes = size_t{16} << 20;
inline constexpr size_t kLargestCachedBlock = size_t{4} << 20;

// The most recently freed cached platform block whose usable size is at least `size` and
// wastes at most an eighth of it; null when none.
void* TakeCachedLargeBlock(size_t size);
// Keeps a live platform block, or returns it to the platform when it is too large.
void CacheLargeBlock(void* block);
// Returns every cached block to the platform (also done before the platform is asked again
// after refusing).
void ReleaseCachedLargeBlocks();
// The usable bytes of the cached blocks.
size_t CachedLargeBlockBytes();
