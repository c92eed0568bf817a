/*
 * Hands out slot numbers; a number is in the heap exactly when its byte in the map is 0.
 */
#include "images/ScratchSlots.h"

ScratchSlots::ScratchSlots() : used_(kGrowth, 0) {
    for (int32_t slot = 0; slot < kGrowth; ++slot) free_.push(slot);
}

int32_t ScratchSlots::Take() {
    if (free_.empty()) {
        const int32_t first = Count();
        used_.resize(used_.size() + kGrowth, 0);
        // With 32 slots used, 32 is answered directly and 33 to 63 become free.
        for (int32_t slot = first + 1; slot < Count(); ++slot) free_.push(slot);
        used_[first] = 1;
        return first;
    }
    const int32_t slot = free_.top();
    free_.pop();
    used_[slot] = 1;
    return slot;
}

void ScratchSlots::Free(int32_t slot) {
    // A second push would let Take answer one slot twice.
    if (!IsUsed(slot)) return;
    used_[slot] = 0;
    free_.push(slot);
}

bool ScratchSlots::IsUsed(int32_t slot) const {
    return slot >= 0 && slot < Count() && used_[slot] != 0;
}
