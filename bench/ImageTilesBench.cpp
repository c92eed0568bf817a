// Tiles through their cache beside the plain operations underneath: an image larger than
// its memory budget written and read back band by band through the scratch file, beside
// writing and reading the same bytes in tile-sized blocks with pwrite and pread; and
// marking resident tiles most recently used in random order, beside a std::list splice of
// the same order and beside a list that is searched and appended to on every touch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/ImageMemoryManager.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "images/TiledImage.h"
#include "platform/PlatformHooks.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/MemoryBudget.h"

namespace {

constexpr int32_t kTileBytes = 0x4000;
constexpr int32_t kSide = 8192;  // 256 MB of 32-bit pixels
constexpr uint64_t kBudget = uint64_t{64} << 20;

// A private folder for the scratch files, removed at the end.
struct ScratchFolder {
    ScratchFolder() {
        char pattern[] = "/var/tmp/velmora-benchXXXXXX";
        posix = mkdtemp(pattern);
        PosixToWin32Path(posix.c_str(), win32);
        win32 += "\\";
    }
    ~ScratchFolder() { std::system(("rm -rf " + posix).c_str()); }
    std::string posix;
    std::string win32;
};

void Touch(uint32_t* words, int32_t count, uint32_t value) {
    for (int32_t i = 0; i < count; i += 1024) words[i] = value + static_cast<uint32_t>(i);
}

void PagingThroughTheCache(benchmark::State& state) {
    CatchFrame frame;
    RegisterImagePools();
    InstallPlatformHooks();
    ScratchFolder folder;
    for (auto _ : state) {
        SetPageFileBudget(GlobalBlockBytes() + kBudget);
        auto* manager = new ImageMemoryManager("Bench");
        auto* cache = new TileCache(manager, folder.win32, 16, 0x7FFF, kTileBytes);
        auto* image = new TTiledImage;
        image->AllocateTilesFromCache(cache, kSide, kSide, 0, 32, 1);
        uint64_t sum = 0;
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t row = 0; row < image->GetTileRows(); ++row) {
                for (int32_t column = 0; column < image->GetTileColumns(); ++column) {
                    TImageTile& tile = *image->GetTile(column, row);
                    TileLock lock(tile);
                    if (pass == 0) {
                        tile.PrepareForWrite();
                        Touch(static_cast<uint32_t*>(tile.GetData()), kTileBytes / 4, row);
                    } else {
                        tile.MakeResident();
                        sum += *static_cast<uint32_t*>(tile.GetData());
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        delete manager;
    }
    UseDefaultPageFileBudget();
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kSide} * kSide * 4);
}
BENCHMARK(PagingThroughTheCache)->Unit(benchmark::kMillisecond)->Iterations(2);

void PagingWithPwriteAndPread(benchmark::State& state) {
    ScratchFolder folder;
    const std::string path = folder.posix + "/plain";
    const int64_t tiles = int64_t{kSide} * kSide * 4 / kTileBytes;
    std::vector<uint32_t> buffer(kTileBytes / 4);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        uint64_t sum = 0;
        for (int64_t i = 0; i < tiles; ++i) {
            Touch(buffer.data(), kTileBytes / 4, static_cast<uint32_t>(i));
            benchmark::DoNotOptimize(::pwrite(fd, buffer.data(), kTileBytes, i * kTileBytes));
        }
        for (int64_t i = 0; i < tiles; ++i) {
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), kTileBytes, i * kTileBytes));
            sum += buffer[0];
        }
        benchmark::DoNotOptimize(sum);
        ::close(fd);
        ::unlink(path.c_str());
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kSide} * kSide * 4);
}
BENCHMARK(PagingWithPwriteAndPread)->Unit(benchmark::kMillisecond)->Iterations(2);

// 32,767 resident tiles of 16 bytes (4 x 1 pixels of 32 bits) and a random order of
// them.
struct ResidentTiles {
    static constexpr int16_t kBuffers = 0x7FFF;
    static constexpr int32_t kColumns = 181;

    ResidentTiles() {
        RegisterImagePools();
        cache = std::make_unique<TileCache>(nullptr, std::string(), kBuffers, kBuffers, 16);
        image = new TTiledImage;
        image->SetupTileGrid(cache.get(), 4 * kColumns, kColumns, 4, 1, 0, 32, 1);
        for (int32_t row = 0; row < kColumns; ++row)
            for (int32_t column = 0; column < kColumns; ++column) {
                TImageTile* tile = image->GetTile(column, row);
                tile->MakeResident();
                tiles.push_back(tile);
            }
        std::mt19937 random(42);
        for (std::vector<uint32_t>& order : orders) {
            order.resize(tiles.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
            std::shuffle(order.begin(), order.end(), random);
        }
    }
    // Each pass takes the next order, so that a touch never finds the list in the order
    // of the pass before.
    const std::vector<uint32_t>& Order(int64_t pass) const { return orders[pass % kOrders]; }

    static constexpr int32_t kOrders = 8;

    std::unique_ptr<TileCache> cache;
    TTiledImage* image;
    std::vector<TImageTile*> tiles;
    std::vector<uint32_t> orders[kOrders];
};

ResidentTiles& Resident() {
    static ResidentTiles* resident = new ResidentTiles;
    return *resident;
}

void MakeResidentInRandomOrder(benchmark::State& state) {
    CatchFrame frame;
    ResidentTiles& resident = Resident();
    int64_t pass = 0;
    for (auto _ : state)
        for (uint32_t i : resident.Order(pass++)) resident.tiles[i]->MakeResident();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(resident.tiles.size()));
}
BENCHMARK(MakeResidentInRandomOrder)->Unit(benchmark::kMicrosecond);

void SpliceStdListInRandomOrder(benchmark::State& state) {
    ResidentTiles& resident = Resident();
    std::list<TImageTile*> list(resident.tiles.begin(), resident.tiles.end());
    std::vector<std::list<TImageTile*>::iterator> places;
    for (auto it = list.begin(); it != list.end(); ++it) places.push_back(it);
    int64_t pass = 0;
    for (auto _ : state) {
        for (uint32_t i : resident.Order(pass++)) list.splice(list.end(), list, places[i]);
        benchmark::DoNotOptimize(list.back());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(resident.tiles.size()));
}
BENCHMARK(SpliceStdListInRandomOrder)->Unit(benchmark::kMicrosecond);

// A touch that finds the tile, removes it and appends it: linear in the list.
void SearchedListInRandomOrder(benchmark::State& state) {
    ResidentTiles& resident = Resident();
    std::vector<TImageTile*> list = resident.tiles;
    int64_t pass = 0;
    for (auto _ : state) {
        for (uint32_t i : resident.Order(pass++)) {
            auto found = std::find(list.begin(), list.end(), resident.tiles[i]);
            std::rotate(found, found + 1, list.end());
        }
        benchmark::DoNotOptimize(list.back());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(resident.tiles.size()));
}
BENCHMARK(SearchedListInRandomOrder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
