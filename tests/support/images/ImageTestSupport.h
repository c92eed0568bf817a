#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/views/ViewGlobals.h"
#include "images/ImagePools.h"
#include "images/ImageTile.h"
#include "images/ScratchFile.h"
#include "images/TileCache.h"
#include "images/TiledImage.h"
#include "platform/PlatformHooks.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/winsys/KernelTestSupport.h"
#include "winsys/control/MemoryBudget.h"

namespace test_support {

// Images on caches whose buffers are the system's global blocks, with the program's data
// file current (the colour tables by depth), a private scratch folder of the test's own,
// scratch numbers from 1 and a page-file budget far above what a test uses unless the
// test sets its own.
class ImageTest : public KernelFilesTest {
protected:
    static constexpr uint64_t kRoomyBudget = uint64_t{1} << 30;

    void SetUp() override {
        KernelFilesTest::SetUp();
        RegisterImagePools();
        InstallPlatformHooks();
        SetPageFileBudget(kRoomyBudget);
        ScratchFile::SetNextNumber(1);
        ::mkdir(Path("scratch").c_str(), 0700);
        scratchFolder_ = Win("scratch") + "\\";
        dataFile_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(dataFile_, nullptr) << VELMORA_DATA_FILE;
        SetCurrentResourceFile(dataFile_);
    }
    void TearDown() override {
        // Views measured outside windows made the views' shared port in this test's memory.
        FreeViewGlobals();
        CloseResourceFile(dataFile_);
        UseDefaultPageFileBudget();
        KernelFilesTest::TearDown();
    }

    // Fills the tile with a pattern that names the image and the tile's cell.
    static void WritePattern(TImageTile& tile, uint32_t seed) {
        TileLock lock(tile);
        tile.PrepareForWrite();
        auto* words = static_cast<uint32_t*>(tile.GetData());
        const int32_t count = tile.GetOwner()->GetTileBytes() / 4;
        for (int32_t i = 0; i < count; ++i) words[i] = Pattern(tile, seed, i);
    }
    // Whether the tile, made resident, holds the pattern.
    static bool HoldsPattern(TImageTile& tile, uint32_t seed) {
        TileLock lock(tile);
        tile.MakeResident();
        const auto* words = static_cast<const uint32_t*>(tile.GetData());
        const int32_t count = tile.GetOwner()->GetTileBytes() / 4;
        for (int32_t i = 0; i < count; ++i)
            if (words[i] != Pattern(tile, seed, i)) return false;
        return true;
    }
    static uint32_t FirstWord(TImageTile& tile) {
        TileLock lock(tile);
        tile.MakeResident();
        return *static_cast<const uint32_t*>(tile.GetData());
    }

    std::string scratchFolder_;
    RResourceFile* dataFile_ = nullptr;

private:
    static uint32_t Pattern(const TImageTile& tile, uint32_t seed, int32_t i) {
        return seed * 0x9E3779B9u ^ static_cast<uint32_t>(tile.GetColumn()) << 24 ^
               static_cast<uint32_t>(tile.GetRow()) << 16 ^ static_cast<uint32_t>(i);
    }
};

}  // namespace test_support
