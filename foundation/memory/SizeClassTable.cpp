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

void* SizeClassTable::AllocateFromChain(int16_t classIndex) {
    SizeClass& sizeClass = classes[classIndex];
    for (PoolPage* page = sizeClass.firstPage; page != nullptr; page = page->next) {
        if (void* block = page->TakeBlock()) {
            sizeClass.rememberedPage = page;
            return block;
        }
    }
    PoolPage* page = AddPage(classIndex);
    if (page == nullptr) return nullptr;
    void* block = FailIfNull(page->TakeBlock());
    sizeClass.rememberedPage = page;
    return block;
}

PoolPage* SizeClassTable::AddPage(int16_t classIndex) {
    void* memory = AllocatePoolPage();
    if (memory == nullptr) return nullptr;
    auto* page = static_cast<PoolPage*>(memory);
    page->Init(classIndex, classes[classIndex].blockSize);
    // Found only now: the allocation callback may have changed the chain meanwhile.
    PoolPage** link = &classes[classIndex].firstPage;
    while (*link != nullptr) link = &(*link)->next;
    *link = page;
    if (link != &classes[classIndex].firstPage) page->previousLink = link;
    return page;
}

void SizeClassTable::PageEmptied(PoolPage* page) {
    if (page->previousLink == nullptr) return;
    classes[page->classIndex].rememberedPage = nullptr;
    page->Unlink();
    PageArena::ReturnPage(page);
}

SizeClassTable* CreateProgramSizeClassTable() {
    void* memory = AllocateSystemBlockOrFail(sizeof(SizeClassTable));
    if (memory == nullptr) return nullptr;
    auto* table = new (memory) SizeClassTable;
    table->Init();
    gProgramSizeClassTable = table;
    return table;
}
