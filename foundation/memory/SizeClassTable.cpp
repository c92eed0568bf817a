#include "foundation/memory/SizeClassTable.h"

#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/PageArena.h"
#include "foundation/memory/SystemBlocks.h"

namespace {

// Block sizes of the predefined classes 12-39: four per power-of-two range.
constexpr uint16_t kRangeSteps[] = {5, 6, 7, 8};

void* TakePageAttempt(size_t) {
    return InjectedFailureDue() ? nullptr : PageArena::TakePage();
}

// A fresh page from the page source, under the allocation callback's protocol.
void* AllocatePoolPage() {
    return AcquireWithCallback(kPoolPageSize, TakePageAttempt, PageArena::ReturnPage);
}

}  // namespace

void SizeClassTable::Init() {
    for (SizeClass& sizeClass : classes) sizeClass = SizeClass{};
    for (int16_t index = 1; index <= 8; ++index) classes[index].blockSize = 4 * index;
    int16_t index = 12;
    for (uint16_t unit = 8; unit <= 512; unit *= 2) {
        for (uint16_t step : kRangeSteps) classes[index++].blockSize = step * unit;
    }
    nextExtraClass = kFirstExtraClass;
}

bool SizeClassTable::IsAllocatable(int16_t classIndex) const {
    if (classIndex >= kFirstExtraClass) return classIndex < nextExtraClass;
    return classIndex > 0 && classes[classIndex].blockSize != 0;
}

int16_t SizeClassTable::AddClass(int32_t size) {
    if (nextExtraClass >= kSizeClassCount || size < 0 ||
        size > static_cast<int32_t>(kLargestPoolBlockSize)) {
        RaiseFailure(kFailGeneral, 0);
        return kFailGeneral;
    }
    const int16_t index = nextExtraClass++;
    classes[index].blockSize = static_cast<uint16_t>(size);
    return index;
}

// The first page of the chain with a free block is the first listed one; a listed page
// found without one (cut off) leaves the list.
void* SizeClassTable::AllocateFromChain(int16_t classIndex) {
    SizeClass& sizeClass = classes[classIndex];
    while (PoolPage* page = sizeClass.firstWithRoom) {
        void* block = page->TakeBlock();
        if (page->firstFree == 0) LeaveRoomList(page);
        if (block != nullptr) {
            sizeClass.rememberedPage = page;
            return block;
        }
    }
    PoolPage* page = AddPage(classIndex);
    if (page == nullptr) return nullptr;
    void* block = FailIfNull(page->TakeBlock());
    if (page->firstFree == 0) LeaveRoomList(page);
    sizeClass.rememberedPage = page;
    return block;
}

PoolPage* SizeClassTable::AddPage(int16_t classIndex) {
    void* memory = AllocatePoolPage();
    if (memory == nullptr) return nullptr;
    auto* page = static_cast<PoolPage*>(memory);
    page->Init(classIndex, classes[classIndex].blockSize);
    // Found only now: the allocation callback may have changed the chain meanwhile.
    SizeClass& sizeClass = classes[classIndex];
    if (PoolPage* last = sizeClass.lastPage) {
        last->next = page;
        page->previousLink = &last->next;
    } else {
        sizeClass.firstPage = page;
    }
    sizeClass.lastPage = page;
    page->chainOrder = sizeClass.pagesAdded++;
    JoinRoomList(page);
    return page;
}

void SizeClassTable::PageEmptied(PoolPage* page) {
    if (page->previousLink == nullptr) return;
    SizeClass& sizeClass = classes[page->classIndex];
    sizeClass.rememberedPage = nullptr;
    // The previous link lies in the header of the previous page.
    if (sizeClass.lastPage == page)
        sizeClass.lastPage = reinterpret_cast<PoolPage*>(
            reinterpret_cast<uintptr_t>(page->previousLink) & ~uintptr_t{kPoolPageSize - 1});
    LeaveRoomList(page);
    page->Unlink();
    PageArena::ReturnPage(page);
}

namespace {

PoolPage* Listed(uint32_t number) {
    return static_cast<PoolPage*>(PageArena::PageNumbered(number));
}

}  // namespace

// The place is sought from both ends at once: a new page goes last, and a page that gets
// room back lies mostly among the early pages, which allocation keeps full.
void SizeClassTable::JoinRoomList(PoolPage* page) {
    SizeClass& sizeClass = classes[page->classIndex];
    PoolPage* before = nullptr;
    PoolPage* front = sizeClass.firstWithRoom;
    for (PoolPage* back = sizeClass.lastWithRoom;; back = Listed(back->previousWithRoom)) {
        if (back == nullptr || back->chainOrder < page->chainOrder) {
            before = back;
            break;
        }
        // The front has taken no more steps than the back, so it is still a listed page.
        if (front->chainOrder > page->chainOrder) {
            before = Listed(front->previousWithRoom);
            break;
        }
        front = Listed(front->nextWithRoom);
    }
    PoolPage* after = before != nullptr ? Listed(before->nextWithRoom) : sizeClass.firstWithRoom;
    const uint32_t number = PageArena::NumberOf(page);
    page->previousWithRoom = before != nullptr ? PageArena::NumberOf(before) : 0;
    page->nextWithRoom = after != nullptr ? PageArena::NumberOf(after) : 0;
    if (before != nullptr) before->nextWithRoom = number;
    else sizeClass.firstWithRoom = page;
    if (after != nullptr) after->previousWithRoom = number;
    else sizeClass.lastWithRoom = page;
}

void SizeClassTable::LeaveRoomList(PoolPage* page) {
    SizeClass& sizeClass = classes[page->classIndex];
    if (page->previousWithRoom == 0 && sizeClass.firstWithRoom != page) return;
    PoolPage* before = Listed(page->previousWithRoom);
    PoolPage* after = Listed(page->nextWithRoom);
    if (before != nullptr) before->nextWithRoom = page->nextWithRoom;
    else sizeClass.firstWithRoom = after;
    if (after != nullptr) after->previousWithRoom = page->previousWithRoom;
    else sizeClass.lastWithRoom = before;
    page->nextWithRoom = 0;
    page->previousWithRoom = 0;
}

SizeClassTable* CreateProgramSizeClassTable() {
    void* memory = AllocateSystemBlockOrFail(sizeof(SizeClassTable));
    if (memory == nullptr) return nullptr;
    auto* table = new (memory) SizeClassTable;
    table->Init();
    gProgramSizeClassTable = table;
    return table;
}
