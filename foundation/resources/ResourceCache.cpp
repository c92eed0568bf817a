/*
 * Keeps recently loaded handles in a small ring of slots that is searched in full and refilled in
 * turn, so the handle inserted longest ago is the one given up.
 */
#include "foundation/resources/ResourceCache.h"

#include "foundation/resources/ResourceHandle.h"

ResourceCache::ResourceCache() {
    for (Slot& slot : slots_) slot = {kEmptySlot, nullptr};
}

ResourceCache::~ResourceCache() {
    for (Slot& slot : slots_) delete slot.handle;
}

RResourceHandle* ResourceCache::Find(int16_t id) const {
    for (const Slot& slot : slots_) {
        // The handle decides whether a slot is used, since a resource may itself have ID -1.
        if (slot.handle != nullptr && slot.id == id) return slot.handle;
    }
    return nullptr;
}

RResourceHandle* ResourceCache::Insert(RResourceHandle* handle) {
    Slot& slot = slots_[next_];
    RResourceHandle* evicted = slot.handle;
    slot = {handle->id, handle};
    next_ = static_cast<int16_t>((next_ + 1) % kSlots);
    return evicted;
}
