#include "images/LruList.h"

#include "images/ImageTile.h"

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

void LruList::MoveToEnd(TImageTile* item) {
    const int32_t slot = item->lruSlot_;
    if (slot < 0) {
        Append(item);
        return;
    }
    if (slot == last_) return;
    Unlink(slot);
    LinkAtEnd(slot);
}

void LruList::Unlink(int32_t slot) {
    const Link link = links_[slot];
    if (link.previous >= 0)
        links_[link.previous].next = link.next;
    else
        first_ = link.next;
    if (link.next >= 0)
        links_[link.next].previous = link.previous;
    else
        last_ = link.previous;
}

void LruList::LinkAtEnd(int32_t slot) {
    links_[slot] = {last_, -1};
    if (last_ >= 0)
        links_[last_].next = slot;
    else
        first_ = slot;
    last_ = slot;
}
