#include "images/LruList.h"

#include <cstdint>

#include "foundation/failure/Failure.h"
#include "images/ImageTile.h"

TImageTile* LruList::Next(const TImageTile* item) const {
    const int32_t next = links_[item->lruSlot_].next;
    return next < 0 ? nullptr : items_[next];
}

bool LruList::Contains(const TImageTile* item) const {
    return item->lruList_ == this;
}

LruList::~LruList() {
    for (TImageTile* item : items_)
        if (item != nullptr) item->lruList_ = nullptr;
}

// A record keeps one place: one that was in another list (or this one) leaves it.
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
    if (item->lruList_ != nullptr) item->lruList_->Remove(item);
    item->lruList_ = this;
    item->lruSlot_ = static_cast<int16_t>(slot);
    LinkAtEnd(slot);
    ++count_;
}

void LruList::MoveToEnd(TImageTile* item) {
    if (item->lruList_ != this)
        Append(item);
    else
        MoveSlotToEnd(item->lruSlot_);
}

void LruList::Remove(TImageTile* item) {
    if (item->lruList_ != this) return;
    const int16_t slot = item->lruSlot_;
    Unlink(slot);
    items_[slot] = nullptr;
    freeSlots_.push_back(slot);
    item->lruList_ = nullptr;
    item->lruSlot_ = -1;
    --count_;
}
