#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/BlockHeader.h"
#include "foundation/memory/Poisoning.h"

inline constexpr size_t kPoolPageSize = 0x4000;

// One 16 KB page of equal blocks. The header keeps the classic field order with address
// fields widened to pointers; the blocks follow it back to back, each a 16-byte header
// slot and the block size rounded up to 16 bytes. Pages are aligned to their size.
//
// Block offsets (in headers and in the free chain) are the offsets of the 4-byte block
// headers from the page start; 0 ends the chain.
struct PoolPage {
    PoolPage* next;
    PoolPage** previousLink;  // the previous page's next field; null in a class's first page
    uint16_t firstFree;
    uint16_t cutOff;  // set once a damaged free chain took the page out of allocation
    uint32_t pageSize;
    uint32_t blocksInUse;
    uint16_t classIndex;
    uint16_t blockSize;
    uint8_t* firstBlock;  // header slot of the first block
    uint8_t* blockLimit;  // the last slot start that still leaves room for a whole block
    // Neighbours in the class's list of pages with a free block, as page-arena numbers
    // (0: none), and the page's place in its chain: pages join a chain only at its end, so
    // of two pages the one with the smaller order comes first.
    uint32_t nextWithRoom;
    uint32_t previousWithRoom;
    uint64_t chainOrder;

    // Formats the page: every block free, chained in address order.
    void Init(int16_t classIndex, uint16_t blockSize);
    // Null when the page is full or cut off. Raises -2 (after cutting the page off) when
    // the free chain leads to a block that is not marked free.
    void* TakeBlock();
    // Puts a used block of this page back at the head of the free chain.
    void ReturnBlock(BlockHeader* header);
    // Takes the page out of its class's chain.
    void Unlink();

    BlockHeader* HeaderAt(uint16_t offset) {
        return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(this) + offset);
    }
    static size_t BlockStride(size_t blockSize) {
        return kHeaderSlotSize + RoundUpToAlignment(blockSize);
    }
    static uint32_t BlocksPerPage(size_t blockSize);

private:
    [[gnu::cold]] void CutOff();
};
static_assert(sizeof(PoolPage) == 64);
static_assert(sizeof(PoolPage) % kBlockAlignment == 0);

// The largest block size of which a page holds one block.
inline constexpr size_t kLargestPoolBlockSize = kPoolPageSize - sizeof(PoolPage) - kHeaderSlotSize;

inline void* PoolPage::TakeBlock() {
    uint16_t own = firstFree;
    if (own == 0) return nullptr;
    BlockHeader* header = HeaderAt(own);
    if (own > kPoolPageSize - sizeof(BlockHeader) || header->tag != kTagFreePoolBlock) {
        CutOff();
        return nullptr;
    }
    firstFree = header->offset;
    header->offset = own;
    header->tag = kTagUsedPoolBlock;
    ++blocksInUse;
    UnpoisonRange(UserAreaOf(header), blockSize);
    return UserAreaOf(header);
}

inline void PoolPage::ReturnBlock(BlockHeader* header) {
    PoisonRange(UserAreaOf(header), RoundUpToAlignment(blockSize));
    header->tag = kTagFreePoolBlock;
    uint16_t own = header->offset;
    header->offset = cutOff ? 0 : firstFree;
    if (!cutOff) firstFree = own;
    --blocksInUse;
}
