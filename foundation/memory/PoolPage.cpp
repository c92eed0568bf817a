#include "foundation/memory/PoolPage.h"

#include "foundation/failure/Failure.h"

namespace {
constexpr size_t kPoisonableSlotPrefix = 8;
}

uint32_t PoolPage::BlocksPerPage(size_t blockSize) {
    return static_cast<uint32_t>((kPoolPageSize - sizeof(PoolPage)) / BlockStride(blockSize));
}

void PoolPage::Init(int16_t index, uint16_t size) {
    next = nullptr;
    previousLink = nullptr;
    cutOff = 0;
    nextWithRoom = 0;
    previousWithRoom = 0;
    chainOrder = 0;
    pageSize = kPoolPageSize;
    blocksInUse = 0;
    classIndex = static_cast<uint16_t>(index);
    blockSize = size;
    uint8_t* page = reinterpret_cast<uint8_t*>(this);
    const size_t stride = BlockStride(size);
    firstBlock = page + sizeof(PoolPage);
    blockLimit = page + kPoolPageSize - stride;

    // Chain the blocks in address order. The user areas stay unaddressable until handed
    // out, and so does the part of each header slot that the sanitizer can mark apart
    // from the 4 header bytes (it tracks memory in 8-byte granules).
    const uint32_t count = BlocksPerPage(size);
    const size_t headerInSlot = kHeaderSlotSize - sizeof(BlockHeader);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* slot = firstBlock + i * stride;
        auto* header = reinterpret_cast<BlockHeader*>(slot + headerInSlot);
        header->tag = kTagFreePoolBlock;
        header->classIndex = static_cast<uint8_t>(index);
        header->offset =
            i + 1 < count ? static_cast<uint16_t>(slot + stride + headerInSlot - page) : 0;
        PoisonRange(slot, kPoisonableSlotPrefix);
        PoisonRange(slot + kHeaderSlotSize, stride - kHeaderSlotSize);
    }
    firstFree = count > 0 ? static_cast<uint16_t>(firstBlock + headerInSlot - page) : 0;
    uint8_t* end = firstBlock + count * stride;
    PoisonRange(end, static_cast<size_t>(page + kPoolPageSize - end));
}

void PoolPage::CutOff() {
    firstFree = 0;
    cutOff = 1;
    RaiseFailure(kFailBadBlockHeader, 0);
}

void PoolPage::Unlink() {
    if (previousLink != nullptr) *previousLink = next;
    if (next != nullptr) next->previousLink = previousLink;
    next = nullptr;
    previousLink = nullptr;
}
