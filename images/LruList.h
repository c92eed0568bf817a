#pragma once
#include <cstdint>
#include <vector>

class TImageTile;

// The tile list of a cache in least-recently-used order. Each record in it holds a slot
// number; the links live in one dense array of slots, so that touching a tile changes a
// few words of that array and no other record, whatever the order.
class LruList {
public:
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
    struct Link {
        int32_t previous;
        int32_t next;
    };

    void Unlink(int32_t slot);
    void LinkAtEnd(int32_t slot);

    std::vector<Link> links_;
    std::vector<TImageTile*> items_;
    std::vector<int32_t> freeSlots_;
    int32_t first_ = -1;
    int32_t last_ = -1;
    int32_t count_ = 0;
};
