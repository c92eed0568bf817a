#pragma once
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

// The slot map of a scratch file: one byte per slot, 1 = used, 32 slots at first and 32
// more each time all are used. The free slots are also kept in a min-heap, so that the
// lowest free slot is found without a scan.
class ScratchSlots {
public:
    static constexpr int32_t kGrowth = 32;

    ScratchSlots();

    // Marks the lowest free slot used and answers it; grows the map when none is free.
    int32_t Take();
    // Nothing for a slot outside the map or already free.
    void Free(int32_t slot);
    bool IsUsed(int32_t slot) const;
    int32_t Count() const { return static_cast<int32_t>(used_.size()); }

private:
    std::vector<uint8_t> used_;
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> free_;
};
