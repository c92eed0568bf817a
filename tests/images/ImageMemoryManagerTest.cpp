#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/memory/Memory.h"
#include "images/ImageMemoryManager.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/api/WinMemory.h"

namespace {

constexpr int32_t kTileBytes = 0x4000;  // 64 x 64 pixels of 32 bits

class ImageMemoryManagerTest : public test_support::ImageTest {
protected:
    // Three caches of 16 KB tiles, each with `tiles` changed tiles beside its one spare.
    void MakeCaches(int32_t tiles) {
        for (int32_t i = 0; i < 3; ++i) {
            auto* cache = new TileCache(manager_.get(), scratchFolder_, 1, 0x7FFF, kTileBytes);
            auto* image = new TTiledImage;
            image->SetupTileGrid(cache, 64 * tiles, 64, 64, 64, 0, 32, 1);
            for (int32_t column = 0; column < tiles; ++column)
                WritePattern(*image->GetTile(column, 0), i);
            caches_.push_back(cache);
        }
    }
    // The page file holds the blocks already made and `room` bytes more.
    static void LeaveRoom(int64_t room) {
        SetPageFileBudget(GlobalBlockBytes() + static_cast<uint64_t>(room));
    }
    int32_t CacheThatGives() {
        std::vector<int32_t> before;
        for (TileCache* cache : caches_) before.push_back(cache->CountBuffers());
        if (manager_->PurgeOneTile(nullptr) == 0) return -1;
        for (size_t i = 0; i < caches_.size(); ++i)
            if (caches_[i]->CountBuffers() < before[i]) return static_cast<int32_t>(i);
        return -2;
    }

    std::unique_ptr<ImageMemoryManager> manager_ = std::make_unique<ImageMemoryManager>("Velmora");
    std::vector<TileCache*> caches_;
};

// The cache that gave the last tile gives again until it is at its minimum; then the
// next one in order.
TEST_F(ImageMemoryManagerTest, PurgesGoRoundTheCaches) {
    MakeCaches(3);
    EXPECT_EQ(manager_->GetCaches().size(), 3u);
    const int32_t order[] = {0, 0, 1, 1, 2, 2, -1};
    for (int32_t expected : order) EXPECT_EQ(CacheThatGives(), expected);
    for (TileCache* cache : caches_) EXPECT_EQ(cache->CountBuffers(), 1);
}

TEST_F(ImageMemoryManagerTest, PurgesSpareTheExcludedCache) {
    MakeCaches(2);
    EXPECT_EQ(manager_->PurgeOneTile(caches_[0]), kTileBytes);
    EXPECT_EQ(caches_[0]->CountBuffers(), 2);
    EXPECT_EQ(caches_[1]->CountBuffers(), 1);
    delete caches_[2];
    delete caches_[1];
    caches_.resize(1);
    EXPECT_EQ(manager_->PurgeOneTile(caches_[0]), 0);
    int64_t freed = 0;
    LeaveRoom(ImageMemoryManager::kReserve);
    EXPECT_FALSE(manager_->FreeUntilRoomFor(caches_[0], kTileBytes, &freed));
    EXPECT_EQ(freed, 0);
    EXPECT_TRUE(manager_->FreeUntilRoomFor(nullptr, kTileBytes, &freed));
    EXPECT_EQ(freed, kTileBytes);
}

TEST_F(ImageMemoryManagerTest, LockedTilesAreKeptWhenMemoryIsLow) {
    MakeCaches(1);
    std::vector<std::unique_ptr<TileLock>> locks;
    for (TileCache* cache : caches_)
        locks.push_back(std::make_unique<TileLock>(*cache->GetImages()[0]->GetTile(0, 0)));
    LeaveRoom(ImageMemoryManager::kReserve - 1);
    EXPECT_TRUE(manager_->IsMemoryLow());
    EXPECT_FALSE(manager_->FreeUntilReserve());
    EXPECT_EQ(manager_->PurgeOneTile(nullptr), 0);
    for (TileCache* cache : caches_)
        EXPECT_TRUE(cache->GetImages()[0]->GetTile(0, 0)->IsResident());
}

TEST_F(ImageMemoryManagerTest, TheCallbackAnswersByWhatCanBeFreed) {
    MakeCaches(2);
    auto callback = [&](void* block) {
        return ImageMemoryManager::ImageLowMemoryCallback(block, 64, manager_.get());
    };
    auto buffers = [&] {
        int32_t count = 0;
        for (TileCache* cache : caches_) count += cache->CountBuffers();
        return count;
    };
    int block = 0;
    LeaveRoom(ImageMemoryManager::kReserve - 1);
    // While a tile is written back the callback accepts at once and purges nothing.
    {
        TilePagingScope paging;
        EXPECT_EQ(callback(nullptr), 0);
    }
    EXPECT_EQ(buffers(), 6);
    // Short of the reserve: tiles give way until it is back, and the block is kept.
    EXPECT_EQ(callback(&block), 0);
    EXPECT_EQ(buffers(), 5);
    EXPECT_FALSE(manager_->IsMemoryLow());
    // A failed attempt with tiles to give: one more goes and the memory layer retries.
    EXPECT_EQ(callback(nullptr), 1);
    EXPECT_EQ(buffers(), 4);
    // Short of the reserve with nothing left to give: even a block that was had is
    // refused.
    while (manager_->PurgeOneTile(nullptr) != 0) {
    }
    LeaveRoom(ImageMemoryManager::kReserve - 1);
    EXPECT_EQ(callback(&block), 2);
    EXPECT_EQ(callback(nullptr), 2);
}

// The memory layer's allocations make tiles give way through the callback, which the
// manager takes back out when it goes.
TEST_F(ImageMemoryManagerTest, AllocationsMakeTilesGiveWay) {
    const uint64_t before = GlobalBlockBytes();
    MakeCaches(4);
    LeaveRoom(ImageMemoryManager::kReserve - 1);
    void* block = AllocateMemory(8192);  // a large block: straight from the platform
    EXPECT_NE(block, nullptr);
    EXPECT_FALSE(manager_->IsMemoryLow());
    FreeMemory(block);
    AllocationCallback callback;
    void* userData;
    GetAllocationCallback(&callback, &userData);
    EXPECT_EQ(userData, manager_.get());
    manager_.reset();
    GetAllocationCallback(&callback, &userData);
    EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(GlobalBlockBytes(), before);
    caches_.clear();
}

// An image twice the budget pages through the scratch file and comes back whole.
TEST_F(ImageMemoryManagerTest, AnImageLargerThanTheBudgetComesBackWhole) {
    auto* cache = new TileCache(manager_.get(), scratchFolder_, 16, 0x7FFF, kTileBytes);
    LeaveRoom(ImageMemoryManager::kReserve + 2 * 1024 * 1024);
    const uint64_t budget = GlobalBlockBytes() + ImageMemoryManager::kReserve + 2 * 1024 * 1024;
    auto* image = new TTiledImage;
    image->AllocateTilesFromCache(cache, 2048, 1024, 0, 32, 1);  // 8 MB
    for (int32_t row = 0; row < image->GetTileRows(); ++row)
        for (int32_t column = 0; column < image->GetTileColumns(); ++column)
            WritePattern(*image->GetTile(column, row), 9);
    EXPECT_LE(GlobalBlockBytes(), budget);
    EXPECT_GT(cache->GetSlotCount(), 256);
    int32_t wrong = 0;
    for (int32_t row = image->GetTileRows() - 1; row >= 0; --row)
        for (int32_t column = 0; column < image->GetTileColumns(); ++column)
            wrong += HoldsPattern(*image->GetTile(column, row), 9) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(GlobalBlockBytes(), budget);
}

}  // namespace
