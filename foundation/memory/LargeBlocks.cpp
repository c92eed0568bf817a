/*
 * Serves large requests from the cache or the platform, placing a header slot before the user area
 * and recording each live address. Freeing reverses this: the header is marked, the address
 * forgotten and the whole block passed to the cache.
 */
#include "foundation/memory/LargeBlocks.h"

#include <cstdint>
#include <unordered_set>

#include "foundation/failure/Failure.h"
#include "foundation/memory/BlockHeader.h"
#include "foundation/memory/LargeBlockCache.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/SystemBlocks.h"

namespace {

// Never destroyed: blocks may still be freed while static objects are torn down.
std::unordered_set<void*>& LiveBlocks() {
    static auto* blocks = new std::unordered_set<void*>;
    return *blocks;
}

uint8_t* BaseOf(void* address) {
    return static_cast<uint8_t*>(address) - kHeaderSlotSize;
}

// One attempt of the callback protocol: a cached block if one fits, else the platform's.
void* AttemptLargeBlock(size_t size) {
    if (InjectedFailureDue()) return nullptr;
    void* block = TakeCachedLargeBlock(size);
    return block != nullptr ? block : PlatformAllocateBlock(size);
}

}  // namespace

void* AllocateLargeBlock(size_t size) {
    // Without this check, adding the header slot could wrap round to a tiny request.
    if (size > SIZE_MAX - kHeaderSlotSize) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    auto* base = static_cast<uint8_t*>(
        AcquireWithCallback(size + kHeaderSlotSize, AttemptLargeBlock, PlatformFree));
    if (base == nullptr) return nullptr;
    void* address = base + kHeaderSlotSize;
    *HeaderOf(address) = BlockHeader{kTagLargeBlock, 0, 0};
    LiveBlocks().insert(address);
    return address;
}

bool IsLargeBlock(void* address) {
    // The set is consulted first, so the header of an unknown address is never read.
    return LiveBlocks().contains(address) && HeaderOf(address)->tag == kTagLargeBlock;
}

size_t LargeBlockSize(void* address) {
    // This can exceed the size asked for, since a reused cached block may be somewhat larger.
    return PlatformBlockSize(BaseOf(address)) - kHeaderSlotSize;
}

// The caller must have checked the address with IsLargeBlock. The header is written before the
// block is cached, because caching may poison it or return it to the platform.
void FreeLargeBlock(void* address) {
    HeaderOf(address)->tag = kTagFreedLargeBlock;
    LiveBlocks().erase(address);
    CacheLargeBlock(BaseOf(address));
}
