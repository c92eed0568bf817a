#pragma once
#include <cstdint>
#include <vector>

#include "images/ImageTile.h"

// The tile list of a cache in least-recently-used order. Each record in it holds a slot
// number; the links live in one dense array of slots, so that touching a tile changes a
// few words of that array and no other record, whatever the order. A cache holds at most
// 32,767 buffers, so slot numbers fit 16 bits, which halves the array a touch reads.
class LruList {
public:
    TImageTile* First() const { return first_ < 0 ? nullptr : items_[first_]; }
    TImageTile* Next(const TImageTile* item) const;
    int32_t Count() const { return count_; }
    bool Contains(const TImageTile* item) const;

    void Append(TImageTile* item);
    // Nothing for an item not in the list.
    void Remove(TImageTile* item);
    // Moves the item to the end, adding it when absent. Inline: every touch of a
    // resident tile comes here.
    void MoveToEnd(TImageTile* item) {
        const int32_t slot = item->lruSlot_;
        if (slot < 0) {
            Append(item);
            return;
        }
        if (slot == last_) return;
        Unlink(slot);
        LinkAtEnd(slot);
    }

private:
    struct Link {
        int16_t previous;
        int16_t next;
    };

    void Unlink(int32_t slot) {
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
    void LinkAtEnd(int32_t slot) {
        links_[slot] = {static_cast<int16_t>(last_), -1};
        if (last_ >= 0)
            links_[last_].next = static_cast<int16_t>(slot);
        else
            first_ = slot;
        last_ = slot;
    }

    std::vector<Link> links_;
    std::vector<TImageTile*> items_;
    std::vector<int32_t> freeSlots_;
    int32_t first_ = -1;
    int32_t last_ = -1;
    int32_t count_ = 0;
};
