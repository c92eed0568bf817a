/*
 * Allocates icon entries, maps variant bits to cells and makes the keys icons are cached under.
 * Entries come from a size class registered on first use, and NewIconEntry sets the fields before
 * the cells because the memory is uncleared. Bitmap keys come from a process-wide counter, which
 * IsBitmapIconKey also uses as its upper bound.
 */
#include "platform/icons/IconEntry.h"

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"

namespace {

uint32_t gNextBitmapKey = 0x80000000u;

int16_t IconEntryClass() {
    static const int16_t index = RegisterSizeClass(sizeof(IconEntry));
    return index;
}

}  // namespace

int32_t IconVariantIndex(uint32_t variant) {
    for (int32_t i = 0; i < kIconVariantCount; ++i)
        if (variant == 1u << i) return i;
    return -1;
}

const ShortRect& IconEntry::GetVariantRect(uint32_t variant) const {
    const int32_t index = IconVariantIndex(variant);
    if (index < 0) RaiseFailure(kFailGeneral, 0);
    // Cell 0 stands in if RaiseFailure returns, which keeps the index inside the array.
    return cells[index < 0 ? 0 : index];
}

ShortRect& IconEntry::VariantRect(uint32_t variant) {
    return const_cast<ShortRect&>(GetVariantRect(variant));
}

IconEntry* TryAllocateIconEntry() {
    const int16_t index = IconEntryClass();
    if (index < 0) return nullptr;
    return static_cast<IconEntry*>(AllocateFromSizeClass(index));
}

IconEntry* NewIconEntry() {
    IconEntry* entry = TryAllocateIconEntry();
    if (entry == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    entry->key = -1;
    entry->strip = 0;
    entry->present = 0;
    return entry;
}

void FreeIconEntry(IconEntry* entry) {
    FreeMemory(entry);
}

int32_t MakeIconKey(int32_t id) {
    // ID 128 in file 3 becomes 0x00030080. A negative ID has its high bits set and comes back
    // unchanged.
    if ((static_cast<uint32_t>(id) & 0xFFFF0000u) != 0) return id;
    RResourceFile* file = GetCurrentResourceFile();
    const uint32_t number = file != nullptr ? static_cast<uint16_t>(file->GetFileNumber()) : 0;
    return static_cast<int32_t>(number << 16 | static_cast<uint32_t>(id));
}

int32_t NewBitmapIconKey() {
    return static_cast<int32_t>(gNextBitmapKey++);
}

bool IsBitmapIconKey(int32_t key) {
    // The top bit alone would also match a negative ID such as -1 (0xFFFFFFFF).
    return (static_cast<uint32_t>(key) & 0x80000000u) != 0 &&
           static_cast<uint32_t>(key) < gNextBitmapKey;
}
