#include "foundation/memory/SystemBlocks.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/BlockHeader.h"
#include "foundation/memory/LargeBlockCache.h"
#include "foundation/memory/Memory.h"

namespace {

AllocationCallback gCallback = nullptr;
void* gCallbackData = nullptr;
int32_t gInjectedFailures = 0;

enum CallbackAnswer : int32_t { kRetry = 1, kGiveUp = 2 };

// The platform blocks handed out and not yet freed. Global blocks are sized and freed by
// address alone, so an address that is no block must be told apart before the platform
// sees it. Never destroyed: blocks may still be freed while static objects are torn down.
std::unordered_set<void*>& LivePlatformBlocks() {
    static auto* blocks = new std::unordered_set<void*>;
    return *blocks;
}

}  // namespace

bool InjectedFailureDue() {
    if (gInjectedFailures == 0) return false;
    if (gInjectedFailures > 0) --gInjectedFailures;
    return true;
}

void SetPlatformAllocationFailures(int32_t count) {
    gInjectedFailures = count;
}

void* PlatformAllocate(size_t size) {
    if (InjectedFailureDue()) return nullptr;
    return PlatformAllocateBlock(size);
}

void* PlatformAllocateBlock(size_t size) {
    if (size == 0 || size > SIZE_MAX - kBlockAlignment) return nullptr;
    void* block = std::aligned_alloc(kBlockAlignment, RoundUpToAlignment(size));
    // Freed large blocks kept for reuse go back before the platform is asked again.
    if (block == nullptr && CachedLargeBlockBytes() != 0) {
        ReleaseCachedLargeBlocks();
        block = std::aligned_alloc(kBlockAlignment, RoundUpToAlignment(size));
    }
    if (block != nullptr) LivePlatformBlocks().insert(block);
    return block;
}

void PlatformFree(void* block) {
    if (block != nullptr && LivePlatformBlocks().erase(block) != 0) std::free(block);
}

size_t PlatformBlockSize(void* block) {
    return block != nullptr && LivePlatformBlocks().contains(block) ? malloc_usable_size(block) : 0;
}

void* AcquireWithCallback(size_t size, BlockAttempt attempt, BlockRelease release) {
    void* block = attempt(size);
    while (gCallback != nullptr) {
        const int32_t answer = gCallback(block, size, gCallbackData);
        if (answer != kRetry && answer != kGiveUp) break;
        if (block != nullptr) release(block);
        block = nullptr;
        if (answer == kGiveUp) break;
        block = attempt(size);
    }
    if (block == nullptr && size != 0) RaiseFailure(kFailOutOfMemory, 0);
    return block;
}

void SetAllocationCallback(AllocationCallback callback, void* userData) {
    gCallback = callback;
    gCallbackData = userData;
}

void GetAllocationCallback(AllocationCallback* callback, void** userData) {
    *callback = gCallback;
    *userData = gCallbackData;
}

void* AllocateSystemBlock(size_t size) {
    return AcquireWithCallback(size, PlatformAllocate, PlatformFree);
}

void* AllocateSystemBlockOrFail(size_t size) {
    return FailIfNull(AllocateSystemBlock(size));
}

// Global blocks come from the platform's table (the hooks); a block made before the
// hooks changed is still sized and freed as the allocator's own.
void* AllocateGlobalBlock(size_t size) {
    if (size == 0 || InjectedFailureDue()) return nullptr;
    return GetFoundationHooks().globalBlocks.allocate(size);
}

size_t GetGlobalBlockSize(void* address) {
    size_t size = GetFoundationHooks().globalBlocks.size(address);
    return size != 0 ? size : PlatformBlockSize(address);
}

void FreeGlobalBlock(void* address) {
    if (address == nullptr) return;
    GetFoundationHooks().globalBlocks.free(address);
    PlatformFree(address);
}

void* AllocateLockedGlobal(size_t size) {
    void* block = AllocateGlobalBlock(size);
    if (block == nullptr && size != 0) RaiseFailure(kFailOutOfMemory, 0);
    return block;
}

void FreeLockedGlobal(void* address) {
    FreeGlobalBlock(address);
}
