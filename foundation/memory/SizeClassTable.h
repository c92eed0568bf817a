#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "foundation/memory/PageArena.h"
#include "foundation/memory/PoolPage.h"

inline constexpr int16_t kSizeClassCount = 100;
inline constexpr int16_t kFirstExtraClass = 50;
inline constexpr size_t kLargestPooledRequest = 4096;

// The pool class of a request of 1 to 4096 bytes: 4-byte steps up to 32 bytes, then
// four classes for each power-of-two range.
constexpr int16_t ComputeSizeClass(size_t size) {
    const size_t last = size - 1;
    if (size <= 32) return static_cast<int16_t>((last >> 2) + 1);
    const int bucket = std::bit_width(last);
    return static_cast<int16_t>((last >> (bucket - 3)) + 4 * bucket - 16);
}

// The same, looked up: a class never splits a 4-byte step, and one load is quicker than
// the arithmetic on the allocation path.
struct SizeClassLookup {
    constexpr SizeClassLookup() : classes{} {
        for (size_t step = 1; step < std::size(classes); ++step)
            classes[step] = static_cast<uint8_t>(ComputeSizeClass(4 * step));
    }
    uint8_t classes[kLargestPooledRequest / 4 + 1];
};
inline constexpr SizeClassLookup kSizeClassLookup;

inline int16_t SizeClassForRequest(size_t size) {
    return kSizeClassLookup.classes[(size + 3) >> 2];
}

struct SizeClass {
    PoolPage* firstPage;
    PoolPage* lastPage;  // where a new page joins the chain
    PoolPage* rememberedPage;  // the page that last gave a block
    uint32_t allocationCount;
    uint16_t blockSize;
    // The pages with a free block, in chain order, so that the first page of the chain
    // that has one is found without passing the full ones. A page leaves the list when it
    // fills and joins it again when a block comes back; a page cut off for a damaged free
    // chain may stay listed until a search reaches it.
    PoolPage* firstWithRoom;
    PoolPage* lastWithRoom;
    uint64_t pagesAdded;  // the chain order of the class's next page
};

// The pools of every size class. The program's table lives for the whole process, as do
// the first pages of its classes; empty further pages go back to the page source.
class SizeClassTable {
public:
    void Init();

    // A block of a class that IsAllocatable; raises -108 when no page can be had.
    void* AllocateBlock(int16_t classIndex);
    // Returns a used block of one of this table's pages.
    void FreeBlock(BlockHeader* header);
    // Registers an extra class; raises -1 when the table is full, for a negative size
    // and when no block of that size fits a page.
    int16_t AddClass(int32_t size);

    bool IsAllocatable(int16_t classIndex) const;
    uint16_t BlockSize(int16_t classIndex) const { return classes[classIndex].blockSize; }

    SizeClass classes[kSizeClassCount];
    int16_t nextExtraClass;

private:
    void* AllocateFromChain(int16_t classIndex);
    PoolPage* AddPage(int16_t classIndex);
    void PageEmptied(PoolPage* page);
    void JoinRoomList(PoolPage* page);
    void LeaveRoomList(PoolPage* page);
};

// The program's table, made on first use; null only when it could not be made and no
// catch frame took the failure.
SizeClassTable* CreateProgramSizeClassTable();
inline SizeClassTable* gProgramSizeClassTable = nullptr;
inline SizeClassTable* GetSizeClassTable() {
    SizeClassTable* table = gProgramSizeClassTable;
    return table != nullptr ? table : CreateProgramSizeClassTable();
}

// The page of a used pool block, or null when the header does not describe one (a
// foreign address, a block already freed, a damaged header). Reads only headers, which
// may lie in a returned page that the sanitizer keeps unaddressable.
VELMORA_NO_ASAN inline PoolPage* PageOfUsedBlock(BlockHeader* header) {
    if (!PageArena::Contains(header) || header->tag != kTagUsedPoolBlock) return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(header);
    const uintptr_t page = address & ~uintptr_t{kPoolPageSize - 1};
    if (address - header->offset != page) return nullptr;
    auto* result = reinterpret_cast<PoolPage*>(page);
    return result->classIndex == header->classIndex ? result : nullptr;
}

inline void* SizeClassTable::AllocateBlock(int16_t classIndex) {
    SizeClass& sizeClass = classes[classIndex];
    ++sizeClass.allocationCount;
    if (PoolPage* page = sizeClass.rememberedPage) {
        if (void* block = page->TakeBlock()) {
            if (page->firstFree == 0) LeaveRoomList(page);
            return block;
        }
    }
    return AllocateFromChain(classIndex);
}

inline void SizeClassTable::FreeBlock(BlockHeader* header) {
    auto* page = reinterpret_cast<PoolPage*>(reinterpret_cast<uint8_t*>(header) - header->offset);
    const bool wasFull = page->firstFree == 0 && page->cutOff == 0;
    page->ReturnBlock(header);
    if (wasFull) JoinRoomList(page);
    if (page->blocksInUse == 0) PageEmptied(page);
}
