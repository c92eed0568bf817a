#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "images/ImageMemoryManager.h"
#include "tests/support/images/ImageTestSupport.h"

namespace {

using TileCacheTest = test_support::ImageTest;

constexpr int32_t kTileBytes = 4096;  // 32 x 32 pixels of 32 bits

// An image of `columns` tiles of 32 x 32 in one row, attached to the cache.
TTiledImage* RowOfTiles(TileCache& cache, int32_t columns, uint32_t fill = 0x11) {
    auto* image = new TTiledImage;
    image->SetupTileGrid(&cache, 32 * columns, 32, 32, 32, fill, 32, 1);
    return image;
}

uint16_t StateOf(const TImageTile& tile) {
    return tile.flags & (kTileResident | kTileInScratch | kTileChanged);
}

// Every state change of a tile, and a clean tile that is paged out again is not written:
// bytes changed behind the cache's back in the file come back.
TEST_F(TileCacheTest, TilesMoveBetweenTheirStates) {
    TileCache cache(nullptr, scratchFolder_, 1, 4, kTileBytes);
    TTiledImage* image = RowOfTiles(cache, 2);
    TImageTile& a = *image->GetTile(0, 0);
    TImageTile& b = *image->GetTile(1, 0);
    EXPECT_EQ(StateOf(a), 0);
    a.MakeResident();
    EXPECT_EQ(StateOf(a), kTileResident);
    WritePattern(a, 1);
    EXPECT_EQ(a.flags, kTileResident | kTileChanged | kTileChangedSinceDrawn);

    b.MakeResident();  // the one buffer moves to b: a is written out
    EXPECT_EQ(StateOf(a), kTileInScratch);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetScratchOffset(), 0);
    EXPECT_TRUE(HoldsPattern(a, 1));
    EXPECT_EQ(StateOf(a), kTileResident | kTileInScratch);
    EXPECT_EQ(StateOf(b), 0);  // clean and never written: empty again
    EXPECT_EQ(b.GetScratchOffset(), kNoScratchOffset);

    const std::string file = Path("scratch/1");
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(Path("scratch").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const uint32_t planted = 0xBEEF;
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, &planted, 4, 0), 4);
    ::close(fd);
    b.MakeResident();
    EXPECT_EQ(FirstWord(a), planted);

    a.Discard();
    EXPECT_EQ(a.flags, 0);
    EXPECT_EQ(a.GetScratchOffset(), kNoScratchOffset);
    EXPECT_EQ(FirstWord(a), 0x11u);
}

TEST_F(TileCacheTest, LocksHaveLimits) {
    TileCache cache(nullptr, scratchFolder_, 1, 4, kTileBytes);
    TImageTile& tile = *RowOfTiles(cache, 1)->GetTile(0, 0);
    EXPECT_EQ(RaisedCode([&] { tile.Unlock(); }), kFailGeneral);
    for (int32_t i = 0; i <= kTileLockLimit; ++i) tile.Lock();
    EXPECT_TRUE(tile.IsInUse());
    EXPECT_EQ(RaisedCode([&] { tile.Lock(); }), kFailGeneral);
    EXPECT_EQ(tile.lockCount, kTileLockLimit + 1);
    EXPECT_EQ(RaisedCode([&] { tile.TakeBuffer(); }), kFailGeneral);
    for (int32_t i = 0; i <= kTileLockLimit; ++i) tile.Unlock();
    EXPECT_FALSE(tile.IsInUse());
}

TEST_F(TileCacheTest, LockedTilesAreNeverVictims) {
    TileCache cache(nullptr, scratchFolder_, 2, 2, kTileBytes);
    TTiledImage* image = RowOfTiles(cache, 3);
    TileLock first(*image->GetTile(0, 0));
    image->GetTile(0, 0)->MakeResident();
    {
        TileLock second(*image->GetTile(1, 0));
        image->GetTile(1, 0)->MakeResident();
        EXPECT_EQ(RaisedCode([&] { image->GetTile(2, 0)->MakeResident(); }), kFailOutOfMemory);
        EXPECT_FALSE(image->GetTile(2, 0)->IsResident());
    }
    image->GetTile(2, 0)->MakeResident();
    EXPECT_TRUE(image->GetTile(0, 0)->IsResident());
    EXPECT_FALSE(image->GetTile(1, 0)->IsResident());
}

TEST_F(TileCacheTest, TheLeastRecentlyUsedTileGivesItsBufferUp) {
    TileCache cache(nullptr, scratchFolder_, 3, 3, kTileBytes);
    TTiledImage* image = RowOfTiles(cache, 4);
    for (int32_t column = 0; column < 3; ++column) image->GetTile(column, 0)->MakeResident();
    image->GetTile(0, 0)->MakeResident();
    image->GetTile(3, 0)->MakeResident();
    EXPECT_FALSE(image->GetTile(1, 0)->IsResident());
    EXPECT_TRUE(image->GetTile(0, 0)->IsResident());
    EXPECT_EQ(cache.FirstTile(), image->GetTile(2, 0));
}

// The minimum stays allocated as spare records; buffers above it are freed.
TEST_F(TileCacheTest, SparesKeepTheMinimum) {
    ImageMemoryManager manager("Velmora");
    const uint64_t before = GlobalBlockBytes();
    auto* cache = new TileCache(&manager, scratchFolder_, 16, 0x7FFF, kTileBytes);
    EXPECT_EQ(cache->CountBuffers(), 16);
    EXPECT_EQ(cache->CountSpares(), 16);
    EXPECT_EQ(GlobalBlockBytes(), before + 16 * kTileBytes);
    TTiledImage* image = RowOfTiles(*cache, 20);
    for (int32_t column = 0; column < 20; ++column) WritePattern(*image->GetTile(column, 0), 2);
    EXPECT_EQ(cache->CountBuffers(), 20);
    EXPECT_EQ(cache->CountSpares(), 0);
    EXPECT_EQ(GlobalBlockBytes(), before + 20 * kTileBytes);
    EXPECT_FALSE(cache->GetScratchFile() == nullptr);
    image->DiscardTiles();
    EXPECT_EQ(cache->CountBuffers(), 16);
    EXPECT_EQ(cache->CountSpares(), 16);
    EXPECT_EQ(GlobalBlockBytes(), before + 16 * kTileBytes);
    delete cache;
    EXPECT_EQ(GlobalBlockBytes(), before);
    EXPECT_FALSE(Present("scratch/Velmora1"));
}

TEST_F(TileCacheTest, ScratchSlotsGrowAndAreReused) {
    TileCache cache(nullptr, scratchFolder_, 1, 4, kTileBytes);
    TTiledImage* image = RowOfTiles(cache, 34);
    for (int32_t column = 0; column < 34; ++column) WritePattern(*image->GetTile(column, 0), 5);
    // Tiles 0 to 32 went out in order.
    EXPECT_EQ(cache.GetSlotCount(), 64);
    EXPECT_EQ(image->GetTile(32, 0)->GetScratchOffset(), 32 * kTileBytes);
    image->GetTile(5, 0)->Discard();
    image->GetTile(7, 0)->Discard();
    image->GetTile(0, 0)->MakeResident();
    EXPECT_EQ(image->GetTile(33, 0)->GetScratchOffset(), 5 * kTileBytes);
    for (int32_t column : {0, 12, 32, 33}) EXPECT_TRUE(HoldsPattern(*image->GetTile(column, 0), 5));
}

TEST_F(TileCacheTest, EachScratchNumberIsTriedOnce) {
    ImageMemoryManager manager("Velmora");
    TileCache first(&manager, scratchFolder_, 1, 4, kTileBytes);
    TileCache second(&manager, scratchFolder_, 1, 4, kTileBytes);
    EXPECT_EQ(first.GetScratchFile()->GetNumber(), 1);
    EXPECT_EQ(second.GetScratchFile()->GetNumber(), 2);
    EXPECT_EQ(second.GetScratchFile()->GetPath(), scratchFolder_ + "Velmora2");
    // A name that is taken, or a link someone planted, costs its number and is never
    // opened.
    Store("scratch/Velmora3", "kept");
    Store("elsewhere", "");
    ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("scratch/Velmora4").c_str()), 0);
    TileCache third(&manager, scratchFolder_, 1, 4, kTileBytes);
    EXPECT_EQ(third.GetScratchFile()->GetNumber(), 5);
    TTiledImage* image = RowOfTiles(third, 2);
    WritePattern(*image->GetTile(0, 0), 6);
    WritePattern(*image->GetTile(1, 0), 6);
    ASSERT_TRUE(third.PurgeOneTile());
    EXPECT_EQ(Load("scratch/Velmora5").size(), size_t{kTileBytes});
    EXPECT_EQ(Load("scratch/Velmora3"), "kept");
    EXPECT_EQ(Load("elsewhere"), "");
}

// A folder that is a link, someone else's or open to others gets no scratch file, and
// costs no number.
TEST_F(TileCacheTest, AFolderThatIsNotPrivateIsRefused) {
    MakeFolder("open");
    ::chmod(Path("open").c_str(), 0755);
    ASSERT_EQ(::symlink(Path("scratch").c_str(), Path("link").c_str()), 0);
    std::vector<std::string> folders = {Win("open") + "\\", Win("link") + "\\",
                                        Win("missing") + "\\"};
    if (::geteuid() == 0) {
        ::mkdir(Path("foreign").c_str(), 0700);
        ASSERT_EQ(::chown(Path("foreign").c_str(), 12345, 12345), 0);
        folders.push_back(Win("foreign") + "\\");
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        TileCache cache(nullptr, folder, 1, 4, kTileBytes);
        EXPECT_FALSE(cache.HasScratchFile());
        EXPECT_EQ(ScratchFile::NextNumber(), 1);
    }
}

// Without a scratch file a changed tile stays where it is: it is passed over, and with
// nothing else to take, -108.
TEST_F(TileCacheTest, WithoutAScratchFileChangedTilesStay) {
    ScratchFile::SetNextNumber(ScratchFile::kLastNumber + 1);
    TileCache cache(nullptr, scratchFolder_, 2, 2, kTileBytes);
    EXPECT_FALSE(cache.HasScratchFile());
    TTiledImage* image = RowOfTiles(cache, 3);
    WritePattern(*image->GetTile(0, 0), 8);
    image->GetTile(1, 0)->MakeResident();
    image->GetTile(2, 0)->MakeResident();  // takes the clean tile's buffer
    EXPECT_FALSE(image->GetTile(1, 0)->IsResident());
    WritePattern(*image->GetTile(2, 0), 8);
    EXPECT_EQ(RaisedCode([&] { image->GetTile(1, 0)->MakeResident(); }), kFailOutOfMemory);
    EXPECT_FALSE(cache.PurgeOneTile());
    EXPECT_TRUE(HoldsPattern(*image->GetTile(0, 0), 8));
    EXPECT_TRUE(HoldsPattern(*image->GetTile(2, 0), 8));
}

// With every buffer taken by a changed tile and no scratch file, a pixel write raises
// out of memory; where nothing takes the failure, the write is dropped rather than made
// through a tile that holds no data.
TEST_F(TileCacheTest, APixelWriteWithoutABufferRaisesAndWritesNothing) {
    ScratchFile::SetNextNumber(ScratchFile::kLastNumber + 1);
    TileCache cache(nullptr, scratchFolder_, 2, 2, kTileBytes);
    TTiledImage* image = RowOfTiles(cache, 3);
    WritePattern(*image->GetTile(0, 0), 8);
    WritePattern(*image->GetTile(1, 0), 8);
    const auto write = [&] {
        image->MoveCursor(70, 5);
        image->WritePixel32(0x01020304);
    };
    EXPECT_EQ(RaisedCode(write), kFailOutOfMemory);
    write();
    EXPECT_FALSE(image->GetTile(2, 0)->IsResident());
    EXPECT_TRUE(HoldsPattern(*image->GetTile(0, 0), 8));
    EXPECT_TRUE(HoldsPattern(*image->GetTile(1, 0), 8));
}

}  // namespace
