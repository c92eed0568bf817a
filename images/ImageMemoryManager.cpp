/*
 * Frees image tiles to keep page file in reserve, both on request and from the memory layer's
 * allocation callback. Both routes end in the same purge, which asks the registered caches in turn
 * for one tile, and the loops around it measure again after each purge. The callback holds a
 * pointer to the manager, so it must not outlive it.
 */
#include "images/ImageMemoryManager.h"

#include <algorithm>
#include <cstdint>

#include "foundation/memory/Memory.h"
#include "images/ImageTile.h"
#include "images/TileCache.h"
#include "winsys/api/WinMemory.h"

namespace {

enum CallbackAnswer : int32_t { kAccept = 0, kRetry = 1, kGiveUp = 2 };

}  // namespace

int64_t GetAvailablePageFile() {
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    return static_cast<int64_t>(std::min<uint64_t>(status.dwAvailPageFile, INT64_MAX));
}

bool CanAllocateBytes(int64_t bytes) {
    if (bytes < GetAvailablePageFile()) return true;
    // The reported figure is not the last word: a block of that size that can really be had, and
    // is freed at once, counts as well.
    HGLOBAL trial =
        GlobalAlloc(GMEM_FIXED | GMEM_NODISCARD | GMEM_NOCOMPACT, static_cast<size_t>(bytes));
    if (trial == nullptr) return false;
    GlobalFree(trial);
    return true;
}

ImageMemoryManager::ImageMemoryManager(const std::string& namePrefix) : namePrefix_(namePrefix) {
    SetAllocationCallback(ImageLowMemoryCallback, this);
}

// The callback goes first, so that nothing purges the caches while they are deleted.
ImageMemoryManager::~ImageMemoryManager() {
    AllocationCallback callback;
    void* userData;
    GetAllocationCallback(&callback, &userData);
    if (callback == ImageLowMemoryCallback && userData == this)
        SetAllocationCallback(nullptr, nullptr);
    while (!caches_.empty()) delete caches_.back();
}

void ImageMemoryManager::AddCache(TileCache* cache) {
    if (std::find(caches_.begin(), caches_.end(), cache) == caches_.end()) caches_.push_back(cache);
}

void ImageMemoryManager::RemoveCache(TileCache* cache) {
    // The destructor deletes the last cache until the list is empty, so a deleted cache has to
    // leave the list.
    caches_.erase(std::remove(caches_.begin(), caches_.end(), cache), caches_.end());
}

bool ImageMemoryManager::IsMemoryLow() const {
    return !CanAllocateBytes(kReserve);
}

bool ImageMemoryManager::HasRoomFor(int64_t bytes) const {
    return GetAvailablePageFile() >= bytes + kReserve;
}

int64_t ImageMemoryManager::PurgeOneTile(TileCache* excluded) {
    if (caches_.empty()) return 0;
    // Removals can leave position_ past the end.
    if (position_ > caches_.size()) position_ = 1;
    for (size_t step = 0; step < caches_.size(); ++step) {
        // With 4 caches and position_ 3, the indices tried are 2, 3, 0 and 1.
        const size_t index = (position_ - 1 + step) % caches_.size();
        TileCache* cache = caches_[index];
        if (cache == excluded || !cache->PurgeOneTile()) continue;
        position_ = index + 1;
        return cache->GetTileBytes();
    }
    return 0;
}

bool ImageMemoryManager::FreeUntilReserve() {
    while (IsMemoryLow())
        if (PurgeOneTile(nullptr) == 0) return false;
    return true;
}

bool ImageMemoryManager::FreeUntilRoomFor(TileCache* excluded, int64_t bytes, int64_t* freed) {
    while (!HasRoomFor(bytes)) {
        const int64_t purged = PurgeOneTile(excluded);
        if (freed != nullptr) *freed += purged;
        if (purged == 0) return HasRoomFor(bytes);
    }
    return true;
}

// Runs after every attempt of the memory layer to get a platform block. An allocation
// that succeeded is still refused when the reserve cannot be restored.
int32_t ImageMemoryManager::ImageLowMemoryCallback(void* block, size_t, void* userData) {
    // Purging may itself allocate and come back here; a call made during tile paging is accepted
    // unexamined, even with a null block.
    if (IsTilePaging()) return kAccept;
    TilePagingScope paging;
    auto* manager = static_cast<ImageMemoryManager*>(userData);
    if (!manager->FreeUntilReserve()) return kGiveUp;
    if (block != nullptr) return kAccept;
    // The reserve is there but the block failed. Each retry costs one tile, so retrying stops once
    // no cache can give one.
    return manager->PurgeOneTile(nullptr) != 0 ? kRetry : kGiveUp;
}
