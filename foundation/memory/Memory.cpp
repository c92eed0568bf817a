/*
 * Routes each allocation by size, to the size-class table or to the large blocks, and each free by
 * looking at what the address belongs to. Resizing and zeroed allocation are built on these two
 * paths. An address that neither side recognises raises kFailBadBlockHeader.
 */
#include "foundation/memory/Memory.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/LargeBlocks.h"
#include "foundation/memory/SizeClassTable.h"

namespace {

// The user size of a block of this allocator; false for any other address.
bool FindBlockSize(void* address, size_t* size) {
    if (PoolPage* page = PageOfUsedBlock(HeaderOf(address))) {
        *size = page->blockSize;
        return true;
    }
    // An arena address that is not a used pool block is rejected at once, without a search among
    // the large blocks.
    if (PageArena::Contains(address) || !IsLargeBlock(address)) return false;
    *size = LargeBlockSize(address);
    return true;
}

}  // namespace

void* AllocateMemory(size_t size) {
    // Null for a zero size is a normal answer and raises nothing, so callers that may pass zero
    // must tell it from a refusal.
    if (size == 0) return nullptr;
    if (size > kLargestPooledRequest) return AllocateLargeBlock(size);
    SizeClassTable* table = GetSizeClassTable();
    if (table == nullptr) return nullptr;
    return table->AllocateBlock(SizeClassForRequest(size));
}

void FreeMemory(void* address) {
    if (address == nullptr) return;
    BlockHeader* header = HeaderOf(address);
    if (PageOfUsedBlock(header) != nullptr) {
        GetSizeClassTable()->FreeBlock(header);
    } else if (!PageArena::Contains(address) && IsLargeBlock(address)) {
        FreeLargeBlock(address);
    } else {
        RaiseFailure(kFailBadBlockHeader, 0);
    }
}

void* AllocateClearedArray(size_t count, size_t size) {
    size_t total = 0;
    // A wrapped product would yield a block far smaller than the array the caller expects.
    if (__builtin_mul_overflow(count, size, &total)) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    return AllocateZeroed(total);
}

void* ResizeMemory(void* address, size_t newSize) {
    if (address == nullptr) return AllocateMemory(newSize);
    // The old block is checked before the new one is made, so a bad address leaks nothing.
    size_t oldSize = 0;
    if (!FindBlockSize(address, &oldSize)) {
        RaiseFailure(kFailBadBlockHeader, 0);
        return nullptr;
    }
    void* block = AllocateMemory(newSize);
    // A refusal leaves the old block intact and still owned by the caller. A new size of zero goes
    // on instead, frees the old block and returns null.
    if (block == nullptr && newSize != 0) return nullptr;
    // The old size is the block's capacity, so the copy may include bytes beyond the original
    // request; shrinking copies only the new size.
    if (block != nullptr) std::memcpy(block, address, std::min(oldSize, newSize));
    FreeMemory(address);
    return block;
}

void* AllocateZeroed(size_t size) {
    void* block = AllocateMemory(size);
    // Only the requested bytes are cleared, not the rest of a larger block.
    if (block != nullptr) std::memset(block, 0, size);
    return block;
}

void FreeObjectMemory(void* address) {
    FreeMemory(address);
}

int16_t RegisterSizeClass(int32_t size) {
    SizeClassTable* table = GetSizeClassTable();
    if (table == nullptr) return kFailGeneral;
    return table->AddClass(size);
}

void* AllocateFromSizeClass(int16_t classIndex) {
    SizeClassTable* table = GetSizeClassTable();
    if (table == nullptr) return nullptr;
    // The index range is tested first, so IsAllocatable only sees an index within the table.
    if (classIndex < 0 || classIndex >= kSizeClassCount || !table->IsAllocatable(classIndex)) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    return table->AllocateBlock(classIndex);
}
