/*
 * Keeps freed platform blocks in a small array ordered by age, so that a later request of similar
 * size can reuse one. Blocks enter at the end, are searched from the end and are evicted from the
 * front. The count and byte total must change together with the array.
 */
#include "foundation/memory/LargeBlockCache.h"

#include <algorithm>

#include "foundation/memory/Poisoning.h"
#include "foundation/memory/SystemBlocks.h"

namespace {

struct CachedBlock {
    void* block;
    size_t size;
};

// Oldest first.
CachedBlock gCached[kCachedLargeBlocks];
size_t gCount = 0;
size_t gBytes = 0;

void ReleaseOldest() {
    // The range must be addressable again before the platform gets it back.
    UnpoisonRange(gCached[0].block, gCached[0].size);
    PlatformFree(gCached[0].block);
    gBytes -= gCached[0].size;
    std::copy(gCached + 1, gCached + gCount, gCached);
    --gCount;
}

}  // namespace

void* TakeCachedLargeBlock(size_t size) {
    for (size_t i = gCount; i-- > 0;) {
        const size_t cached = gCached[i].size;
        // For a request of 800 bytes, a cached block of 900 is accepted and one of 901 refused.
        if (cached < size || cached - size > size / 8) continue;
        void* block = gCached[i].block;
        std::copy(gCached + i + 1, gCached + gCount, gCached + i);
        --gCount;
        gBytes -= cached;
        UnpoisonRange(block, cached);
        return block;
    }
    return nullptr;
}

void CacheLargeBlock(void* block) {
    const size_t size = PlatformBlockSize(block);
    // This limit also guarantees that the eviction below ends, because an empty cache has room for
    // any block that passes.
    if (size > kLargestCachedBlock) {
        PlatformFree(block);
        return;
    }
    while (gCount == kCachedLargeBlocks || gBytes + size > kCachedLargeBlockBytes) ReleaseOldest();
    PoisonRange(block, size);
    gCached[gCount++] = {block, size};
    gBytes += size;
}

void ReleaseCachedLargeBlocks() {
    while (gCount > 0) ReleaseOldest();
}

size_t CachedLargeBlockBytes() {
    return gBytes;
}
