#pragma once
#include <cstdint>

class RResourceHandle;

// The ten most recently loaded resources of one kind in a file, by ID. A new handle takes
// the slot at the next-slot index, which then advances, wrapping from the last slot to the
// first; the handle it replaces goes back to the caller. Empty slots hold ID -1.
class ResourceCache {
public:
    static constexpr int32_t kSlots = 10;
    static constexpr int16_t kEmptySlot = -1;

    ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;
    // Deletes every cached handle.
    ~ResourceCache();

    // The cached handle of the resource, or null.
    RResourceHandle* Find(int16_t id) const;
    // Caches the handle; answers the one it evicts (null when the slot was empty).
    RResourceHandle* Insert(RResourceHandle* handle);

private:
    struct Slot {
        int16_t id;
        RResourceHandle* handle;
    };
    Slot slots_[kSlots];
    int16_t next_ = 0;
};
