/*
 * Keeps tile records in order of use, with links and records in parallel arrays indexed by slot. A
 * record carries its list's id and its slot, so finding, unlinking and moving it need no search.
 * Freed slots and ids go on stacks and are reused first.
 */
#include "images/LruList.h"

#include <cstdint>
#include <new>

#include "foundation/failure/Failure.h"
#include "images/ImageTile.h"

TImageTile* LruList::Next(const TImageTile* item) const {
    const int32_t next = links_[item->lruSlot_].next;
    return next < 0 ? nullptr : items_[next];
}

bool LruList::Contains(const TImageTile* item) const {
    return item->lruList_ == id_;
}

LruList::LruList() {
    // Id 0 is kNoLruList, so a null entry takes it before a real id is given out.
    if (lists_.empty()) lists_.push_back(nullptr);
    if (!freeIds_.empty()) {
        id_ = freeIds_.back();
        freeIds_.pop_back();
        lists_[id_] = this;
        return;
    }
    if (lists_.size() > UINT16_MAX) {
        RaiseFailure(kFailOutOfMemory, 0);
        throw std::bad_alloc();
    }
    // Room for every id to come back, so that a list going never allocates.
    freeIds_.reserve(lists_.size());
    id_ = static_cast<uint16_t>(lists_.size());
    lists_.push_back(this);
}

LruList::~LruList() {
    // Freed slots are null.
    for (TImageTile* item : items_)
        if (item != nullptr) item->lruList_ = kNoLruList;
    lists_[id_] = nullptr;
    freeIds_.push_back(id_);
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
    // The old place is given up only after the new slot is secured, so a full list raises with the
    // record still where it was. A record already in this list ends up in a different slot.
    if (item->lruList_ != kNoLruList) WithId(item->lruList_).Remove(item);
    item->lruList_ = id_;
    item->lruSlot_ = static_cast<int16_t>(slot);
    LinkAtEnd(slot);
    ++count_;
}

void LruList::MoveToEnd(TImageTile* item) {
    if (item->lruList_ != id_)
        Append(item);
    else
        MoveSlotToEnd(item->lruSlot_);
}

void LruList::Remove(TImageTile* item) {
    if (item->lruList_ != id_) return;
    const int16_t slot = item->lruSlot_;
    Unlink(slot);
    items_[slot] = nullptr;
    freeSlots_.push_back(slot);
    item->lruList_ = kNoLruList;
    item->lruSlot_ = -1;
    --count_;
}
