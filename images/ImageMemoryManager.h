#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/memory/PooledObject.h"

class TileCache;

// Keeps a reserve of free page file for the whole program by sacrificing image tiles.
// It knows every tile cache made with it, lets a cache allocate only while the page file
// (GlobalMemoryStatus) has room for another tile plus the reserve, and purges one tile
// at a time from the caches in turn, starting with the cache that gave the last one.
// While it lives it is the memory layer's allocation callback, so that an allocation
// anywhere that fails or eats into the reserve first makes tiles give way; the destructor
// takes the callback back out.
class ImageMemoryManager : public PooledObject {
public:
    static constexpr int64_t kReserve = 0x200000;

    explicit ImageMemoryManager(const std::string& namePrefix);
    // Deletes every cache, last first; each deletes its images and its scratch file.
    ~ImageMemoryManager();
    ImageMemoryManager(const ImageMemoryManager&) = delete;
    ImageMemoryManager& operator=(const ImageMemoryManager&) = delete;

    void AddCache(TileCache* cache);
    void RemoveCache(TileCache* cache);
    const std::string& GetNamePrefix() const { return namePrefix_; }
    const std::vector<TileCache*>& GetCaches() const { return caches_; }

    // Not CanAllocateBytes (reserve).
    bool IsMemoryLow() const;
    // The free page file holds n bytes beside the reserve.
    bool HasRoomFor(int64_t bytes) const;
    // Purges until the reserve can be had; false when a purge gave nothing first.
    bool FreeUntilReserve();
    // Purges, the excluded cache spared, until there is room for n bytes; adds the bytes
    // purged to *freed when given.
    bool FreeUntilRoomFor(TileCache* excluded, int64_t bytes, int64_t* freed);
    // One buffer from the first cache in turn that gives one, the excluded cache spared;
    // that cache's tile bytes, or 0.
    int64_t PurgeOneTile(TileCache* excluded);

    // The memory layer's callback, with the manager as user data: 0 accept, 1 free the
    // block and retry, 2 free it and give up.
    static int32_t ImageLowMemoryCallback(void* block, size_t size, void* manager);

private:
    std::string namePrefix_;
    std::vector<TileCache*> caches_;
    // 1-based: the cache asked first by the next purge.
    size_t position_ = 1;
};

// Free page-file bytes, as the platform reports them.
int64_t GetAvailablePageFile();
// True when n is below the free page file, or a trial global allocation of n succeeds.
bool CanAllocateBytes(int64_t bytes);
