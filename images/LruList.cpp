#include "images/LruList.h"

#include <cstdint>

#include "foundation/failure/Failure.h"

TImageTile* LruList::Next(const TImageTile* item) const {
    const int32_t next = links_[item->lruSlot_].next;
    return next < 0 ? nullptr : items_[next];
}

bool LruList::Contains(const TImageTile* item) const {
    return item->lruSlot_ >= 0;
}

void LruList::Append(TImageTile* item) {
    int32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<int32_t>(items_.size());
        if (slot > INT16_MAX - 1) {
            RaiseFailure(kFailOutOfMemory, 0);
            return;
        }
        items_.push_back(item);
        links_.push_back({});
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        items_[slot] = item;
    }
    item->lruSlot_ = slot;
    LinkAtEnd(slot);
    ++count_;
}

void LruList::Remove(TImageTile* item) {
    const int32_t slot = item->lruSlot_;
    if (slot < 0) return;
    Unlink(slot);
    items_[slot] = nullptr;
    freeSlots_.push_back(slot);
    item->lruSlot_ = -1;
    --count_;
}
