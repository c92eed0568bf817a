#include "foundation/memory/LargeBlocks.h"

#include <cstdint>
#include <unordered_set>

#include "foundation/failure/Failure.h"
#include "foundation/memory/BlockHeader.h"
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

}  // namespace

void* AllocateLargeBlock(size_t size) {
    if (size > SIZE_MAX - kHeaderSlotSize) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    auto* base = static_cast<uint8_t*>(AllocateSystemBlock(size + kHeaderSlotSize));
    if (base == nullptr) return nullptr;
    void* address = base + kHeaderSlotSize;
    *HeaderOf(address) = BlockHeader{kTagLargeBlock, 0, 0};
    LiveBlocks().insert(address);
    return address;
}

bool IsLargeBlock(void* address) {
    return LiveBlocks().contains(address) && HeaderOf(address)->tag == kTagLargeBlock;
}

size_t LargeBlockSize(void* address) {
    return PlatformBlockSize(BaseOf(address)) - kHeaderSlotSize;
}

void FreeLargeBlock(void* address) {
    HeaderOf(address)->tag = kTagFreedLargeBlock;
    LiveBlocks().erase(address);
    PlatformFree(BaseOf(address));
}
