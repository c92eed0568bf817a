#pragma once
#include <cstdint>
#include <vector>

class TImageTile;

inline constexpr uint16_t kNoLruList = 0;

// The tile list of a cache in least-recently-used order. Each record in it holds the list
// and a slot number; the links live in one dense array of slots, so that touching a tile
// changes a few words of that array and no other record, whatever the order. A cache
// holds at most 32,767 buffers, so slot numbers fit 16 bits, which halves the array a
// touch reads.
//
// A record names its list by a 16-bit id, not a pointer, so that the record stays small;
// ids of lists that are gone are given to new ones.
class LruList {
public:
    // -108 when 65,535 lists are alive.
    LruList();
    // Its records are left outside every list.
    ~LruList();
    LruList(const LruList&) = delete;
    LruList& operator=(const LruList&) = delete;

    TImageTile* First() const { return first_ < 0 ? nullptr : items_[first_]; }
    TImageTile* Next(const TImageTile* item) const;
    int32_t Count() const { return count_; }
    bool Contains(const TImageTile* item) const;

    void Append(TImageTile* item);
    // Nothing for an item not in the list.
    void Remove(TImageTile* item);
    // Moves the item to the end, adding it when absent.
    void MoveToEnd(TImageTile* item);

private:
    friend class TImageTile;

    static LruList& WithId(uint16_t id) { return *lists_[id]; }

    // Inline: every touch of a resident tile comes here.
    void MoveSlotToEnd(int32_t slot) {
        if (slot == last_) return;
        Unlink(slot);
        LinkAtEnd(slot);
    }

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
    std::vector<int16_t> freeSlots_;
    int32_t first_ = -1;
    int32_t last_ = -1;
    int32_t count_ = 0;
    uint16_t id_ = kNoLruList;

    // Indexed by id; entry 0 stays empty.
    static inline std::vector<LruList*> lists_;
    static inline std::vector<uint16_t> freeIds_;
};
