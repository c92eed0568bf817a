/*
 * Holds three program-wide cache pointers, null at first, which one call sets, another clears and
 * the getters hand out as they are.
 */
#include "images/PersistentImageCaches.h"

#include "images/TileCache.h"

namespace {

constexpr int16_t kMostBuffers = 0x7FFF;

TileCache* gSmallCache = nullptr;
TileCache* gLargeCache = nullptr;
TileCache* gApplicationCache = nullptr;

}  // namespace

void MakePersistentImageCaches(ImageMemoryManager& manager, const std::string& folder,
                               TileCache* applicationCache) {
    // On a repeated call an existing cache stays, so the new manager and folder count only for a
    // cache still missing.
    if (gSmallCache == nullptr)
        gSmallCache = new TileCache(&manager, folder, 4, kMostBuffers, 4096);
    if (gLargeCache == nullptr)
        gLargeCache = new TileCache(&manager, folder, 8, kMostBuffers, 8192);
    // Replaced on each call, even by null.
    gApplicationCache = applicationCache;
}

void ForgetPersistentImageCaches() {
    // Nothing is deleted here; a later make call builds new caches.
    gSmallCache = nullptr;
    gLargeCache = nullptr;
    gApplicationCache = nullptr;
}

TileCache* GetPersistentImageCache() {
    return gSmallCache;
}

TileCache* GetLargePersistentImageCache() {
    return gLargeCache;
}

TileCache* GetApplicationImageCache() {
    return gApplicationCache;
}
