/*
 * Tests the icon cache, which renders icons look by look into cells of one strip and draws them
 * from there. Adding an icon returns a key, and that key later finds the entry, draws it or gives
 * its size, loading the icon if it is not in the cache. The tests read pixels back from a window
 * and watch the entry count, the capacity and the last cell used, through growth, reuse and
 * failures. Some use the shared cache from GetIconCache and others build a small one of their own,
 * where cell numbers are easy to follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "platform/PlatformHooks.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/RIconCache.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/IconTestSupport.h"
#include "winsys/gdi/PngWriter.h"

namespace {

// Draws one of the seven looks, in bit order.
void DrawLook(RIconCache& cache, RGDPort* port, ShortRect& rect, int32_t key, int look) {
    // The number is also the column in the sample table below, so reordering the cases would break
    // the expected colours.
    switch (look) {
        case 0:
            return cache.DrawIcon(port, rect, key, false);
        case 1:
            return cache.DrawIconDarkened(port, rect, key);
        case 2:
            return cache.DrawIconDimmed(port, rect, key);
        case 3:
            return cache.DrawIconOnButtonFace(port, rect, key);
        case 4:
            return cache.DrawIconDarkenedOnButtonFace(port, rect, key);
        case 5:
            return cache.DrawIconDimmedOnButtonFace(port, rect, key);
        default:
            return cache.DrawIconHighlighted(port, rect, key);
    }
}

// Each icon type in every look ('ICN#', 'ICON', 'SICN', 'icl8', 'cicn'), one row per icon and one
// 40-pixel column per look; the test samples a background pixel (1, 1) and a figure pixel of each
// cell.
TEST_F(IconCacheTest, EveryTypeDrawsInEveryLook) {
    std::unique_ptr<RWinGDPort> port(OpenWindow(7 * 40, 5 * 40));
    RIconCache* cache = GetIconCache();
    // The order gives the rows and must match the type list above: row 0 is 'ICN#' and row 4 is
    // 'cicn'.
    const int16_t ids[] = {128, 129, 130, 131, 133};
    for (int row = 0; row < 5; ++row) {
        const int32_t key = cache->AddIcon(ids[row], kAllIconVariants);
        EXPECT_EQ(cache->FindIcon(key)->present, int16_t{kAllIconVariants});
        for (int look = 0; look < 7; ++look) {
            // The rectangle is top, left, bottom, right, so the row comes first. It is made anew
            // for each cell because drawing may change it to the area the icon took.
            ShortRect rect{int16_t(row * 40), int16_t(look * 40), int16_t(row * 40 + 40),
                           int16_t(look * 40 + 40)};
            DrawLook(*cache, port.get(), rect, key, look);
        }
    }
    // The picture of all the cells is kept in the temporary directory for looking at by eye.
    const std::string png =
        (std::filesystem::temp_directory_path() / "velmora-icon-looks.png").string();
    EXPECT_TRUE(WriteSurfacePng(png.c_str(), *GetWindowSurface(window)));

    const uint32_t white = 0xFFFFFF, black = 0, face = Pixel(kFace), shadow = Pixel(kShadow);
    const uint32_t selection = Pixel(kSelection);
    // One-bit icons ('ICN#' row 0, frame pixel at (2, 2)): the two colours exchange when
    // darkened, the figure takes the shadow when dimmed.
    struct Sample {
        // The row and look pick a cell, and x and y count from its corner: {4, 1, 8, 8} is read at
        // 1 * 40 + 8 = 48 across and 4 * 40 + 8 = 168 down. That sample shows darkening by 30%,
        // where 255 falls to 178, or 0xB2.
        int row, look, x, y;
        uint32_t color;
    } samples[] = {
        {0, 0, 1, 1, white},     {0, 0, 2, 2, black},     {0, 1, 1, 1, black},
        {0, 1, 2, 2, white},     {0, 2, 1, 1, white},     {0, 2, 2, 2, shadow},
        {0, 3, 1, 1, face},      {0, 3, 2, 2, black},     {0, 4, 1, 1, black},
        {0, 4, 2, 2, face},      {0, 5, 1, 1, face},      {0, 5, 2, 2, shadow},
        {0, 6, 1, 1, selection}, {0, 6, 2, 2, 0xFFFFFF},  {1, 0, 16, 16, black},
        {2, 0, 1, 1, black},     {2, 3, 0, 0, face},      {3, 0, 1, 1, white},
        {3, 0, 2, 2, black},     {3, 3, 1, 1, face},      {3, 4, 1, 1, face},
        {3, 5, 1, 1, face},      {3, 5, 2, 2, shadow},    {3, 6, 1, 1, selection},
        {4, 0, 1, 1, white},     {4, 0, 4, 4, black},     {4, 0, 8, 8, 0x0000FF},
        {4, 1, 1, 1, white},     {4, 1, 8, 8, 0x0000B2},  {4, 2, 8, 8, 0x9999FF},
        {4, 3, 1, 1, face},      {4, 6, 1, 1, selection},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(At(s.look * 40 + s.x, s.row * 40 + s.y), s.color)
            << "icon row " << s.row << " look " << s.look;
    // Pressed 8-bit icons are darker than plain ones: the red half loses 30%.
    EXPECT_LT(At(40 + 8, 3 * 40 + 8) >> 16, At(8, 3 * 40 + 8) >> 16);
}

TEST_F(IconCacheTest, AddingAgainRendersOnlyTheMissingLooks) {
    // The last two arguments are the cells to start with and the most the strip may grow to; here
    // they are equal, so it cannot grow.
    RIconCache cache(0, 32, 32, 16, 16);
    const int32_t key = cache.AddIcon(128, kIconPlain);
    EXPECT_EQ(cache.GetLastCell(), 0);
    EXPECT_EQ(cache.AddIcon(128, kIconPlain), key);
    EXPECT_EQ(cache.GetLastCell(), 0);
    // The plain look stays in cell 0, and the two new looks take cells 1 and 2.
    EXPECT_EQ(cache.AddIcon(128, kIconPlain | kIconDimmed | kIconHighlighted), key);
    EXPECT_EQ(cache.GetLastCell(), 2);
    EXPECT_EQ(cache.FindIcon(key)->present, int16_t{kIconPlain | kIconDimmed | kIconHighlighted});
    EXPECT_EQ(cache.CountEntries(), 1);
}

TEST_F(IconCacheTest, KeysCarryTheResourceFileNumber) {
    const int32_t number = icons->GetFileNumber();
    // The file number fills the upper 16 bits and the resource id the lower ones, so equal ids
    // from two files do not collide.
    EXPECT_EQ(MakeIconKey(128), number << 16 | 128);
    // A value that already has a file number, here 5 with id 128, comes back unchanged.
    EXPECT_EQ(MakeIconKey(0x50080), 0x50080);
    RResourceFile* other =
        OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/icons-other.rsrc").c_str());
    ASSERT_NE(other, nullptr);
    other->SetNextFile(data);
    RIconCache cache(0, 32, 32, 16, 16);
    int16_t width = 0, height = 0;
    // The other file's icon 128 loads by its number while the first file is current.
    const int32_t otherKey = other->GetFileNumber() << 16 | 128;
    // Asking for the size is enough to load the icon, which is why two entries are counted at the
    // end without an AddIcon.
    cache.GetIconSize(otherKey, &width, &height);
    EXPECT_EQ(width, 16);
    cache.GetIconSize(128, &width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(cache.CountEntries(), 2);
    CloseResourceFile(other);
}

TEST_F(IconCacheTest, SharedStripGrowsThenWrapsAtItsMaximum) {
    std::unique_ptr<ROffscreenBitmap> bitmap(NewFilledBitmap(35));
    RIconCache* cache = GetIconCache();
    // The counts below start from an unused shared cache; icons left by another test would shift
    // them.
    EXPECT_EQ(cache->GetCapacity(), 544);
    // One more icon than there are cells, which makes the strip grow by 32. The same bitmap can be
    // used throughout because adding it makes a new entry each time.
    for (int i = 0; i < 545; ++i) cache->AddBitmapIcon(bitmap.get(), kIconPlain);
    EXPECT_EQ(cache->GetCapacity(), 576);
    // 32-pixel cells in 16-bit rows: 1023 cells at most, so the growth stops at 992.
    EXPECT_EQ(cache->GetMaximumCells(), 1023);
    for (int i = 545; i < 992; ++i) cache->AddBitmapIcon(bitmap.get(), kIconPlain);
    EXPECT_EQ(cache->GetCapacity(), 992);
    EXPECT_EQ(cache->GetLastCell(), 991);
    // The 993rd icon takes cell 0 from the first one. One entry leaves as one arrives, so the
    // count stays at 992.
    cache->AddBitmapIcon(bitmap.get(), kIconPlain);
    EXPECT_EQ(cache->GetLastCell(), 0);
    EXPECT_EQ(cache->CountEntries(), 992);
}

// A strip of two cells that grows once by two: the fifth cell reuses cell 0, whose icon
// leaves the cache, and drawing that icon later loads and renders it again.
TEST_F(IconCacheTest, AReusedCellsIconIsLoadedAgainWhenDrawn) {
    std::unique_ptr<RWinGDPort> port(OpenWindow(40, 40));
    std::unique_ptr<ROffscreenBitmap> bitmap(NewFilledBitmap(35));
    RIconCache cache(0, 32, 32, 2, 4);
    const int32_t key = cache.AddIcon(128, kIconPlain);
    std::vector<int32_t> bitmapKeys;
    // These take cells 1 to 3, and the strip grows on the way, with the icon in cell 0 surviving
    // the growth.
    for (int i = 0; i < 3; ++i) bitmapKeys.push_back(cache.AddBitmapIcon(bitmap.get(), kIconPlain));
    EXPECT_EQ(cache.GetCapacity(), 4);
    EXPECT_NE(cache.FindIcon(key), nullptr);
    bitmapKeys.push_back(cache.AddBitmapIcon(bitmap.get(), kIconPlain));
    EXPECT_EQ(cache.GetLastCell(), 0);
    EXPECT_EQ(cache.FindIcon(key), nullptr);
    ShortRect rect{0, 0, 40, 40};
    // The icon is no longer in the cache, so the draw renders it into the next cell in turn. That
    // is cell 1, which pushes out the first bitmap.
    cache.DrawIcon(port.get(), rect, key, false);
    EXPECT_EQ(cache.GetLastCell(), 1);
    EXPECT_EQ(cache.FindIcon(bitmapKeys[0]), nullptr);
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    // Drawing shrank the 40-pixel rectangle to the 32 pixels the icon covers.
    EXPECT_EQ((ShortRect{0, 0, 32, 32}), rect);
    // A bitmap icon has nothing to load again from.
    EXPECT_EQ(RaisedCode([&] { cache.DrawIcon(port.get(), rect, bitmapKeys[0], false); }), -1);
}

TEST_F(IconCacheTest, SmallIconsDrawAtTheirOwnSizeOrCentred) {
    std::unique_ptr<RWinGDPort> port(OpenWindow(80, 40));
    RIconCache* cache = GetIconCache();
    ShortRect rect{0, 0, 32, 32};
    // Uncentred, the small icon sits in the top left corner, and the rectangle is cut to its 16
    // pixels.
    cache->DrawIcon(port.get(), rect, 130, false);
    EXPECT_EQ((ShortRect{0, 0, 16, 16}), rect);
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(17, 17), 0xFFFFFFu);
    // Centring 16 pixels in 32 leaves 8 on each side, so the icon begins at 48 across and 8 down,
    // and the cell's own corner stays white.
    ShortRect centred{0, 40, 32, 72};
    cache->DrawIcon(port.get(), centred, 130, true);
    EXPECT_EQ(At(40 + 8 + 1, 8 + 1), 0u);
    EXPECT_EQ(At(40 + 1, 1), 0xFFFFFFu);
    // Only the dimmed look present: the size is its cell's.
    RIconCache fresh(0, 32, 32, 4, 4);
    const int32_t key = fresh.AddIcon(130, kIconDimmed);
    int16_t width = 0, height = 0;
    fresh.GetIconSize(key, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // The point is given as across, then down. Drawing the look that is there must not render the
    // plain one as well, which the next check confirms.
    fresh.DrawIconDimmedAt(port.get(), {60, 20}, key);
    EXPECT_EQ(fresh.FindIcon(key)->present, int16_t{kIconDimmed});
    EXPECT_EQ(At(60 + 1, 20 + 1), Pixel(kShadow));
}

TEST_F(IconCacheTest, MissingAndMalformedIconsFail) {
    std::unique_ptr<RWinGDPort> port(OpenWindow(40, 40));
    RIconCache cache(0, 32, 32, 4, 4);
    // RaisedCode gives the code of the failure raised inside the call, or 0 if there was none.
    EXPECT_EQ(RaisedCode([&] { cache.AddIcon(999, kIconPlain); }), -1);
    EXPECT_EQ(RaisedCode([&] { cache.AddIcon(134, kIconPlain); }), -1);
    EXPECT_EQ(RaisedCode([&] { cache.AddIcon(132, kIconPlain); }), -1);
    std::unique_ptr<ROffscreenBitmap> bitmap(NewOffscreenBitmap());
    EXPECT_EQ(RaisedCode([&] {
                  ROffscreenBitmap::LoadImageResource(bitmap.get(), nullptr, 0x6369636E, 135);
              }),
              -1);
    int16_t width = 0, height = 0;
    // The size query reports a missing icon with -5, where adding or drawing it gives -1.
    EXPECT_EQ(RaisedCode([&] { cache.GetIconSize(999, &width, &height); }), -5);
    ShortRect rect{0, 0, 32, 32};
    EXPECT_EQ(RaisedCode([&] { cache.DrawIcon(port.get(), rect, 999, false); }), -1);
    // The failed calls must leave no half-made entry behind, and -1 means that no cell was ever
    // handed out.
    EXPECT_EQ(cache.CountEntries(), 0);
    EXPECT_EQ(cache.GetLastCell(), -1);
    // A strip cannot start with more cells than its maximum.
    EXPECT_EQ(RaisedCode([] { RIconCache(0, 32, 32, 8, 4); }), -1);
}

TEST_F(IconCacheTest, OutOfMemoryADrawShowsTheButtonFace) {
    std::unique_ptr<RWinGDPort> port(OpenWindow(40, 40));
    RIconCache cache(0, 32, 32, 4, 4);
    std::vector<IconEntry*> taken;
    // Entries are taken until the allocator has none left, while platform allocations are made to
    // fail, so the draw below cannot get one.
    SetPlatformAllocationFailures(-1);
    while (IconEntry* entry = TryAllocateIconEntry()) taken.push_back(entry);
    ShortRect rect{4, 4, 36, 36};
    // The draw deals with the shortage itself, so 0 is expected: no failure reaches the caller.
    EXPECT_EQ(RaisedCode([&] { cache.DrawIcon(port.get(), rect, 128, false); }), 0);
    // Allocation works again before the taken entries are given back, which later tests need.
    SetPlatformAllocationFailures(0);
    for (IconEntry* entry : taken) FreeIconEntry(entry);
    // The right and bottom edges, 36, are exclusive, so 35 is the last pixel filled. The point at
    // 2, 2 lies outside and must stay white.
    EXPECT_EQ(At(4, 4), Pixel(kFace));
    EXPECT_EQ(At(35, 35), Pixel(kFace));
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
    EXPECT_EQ(cache.CountEntries(), 0);
}

}  // namespace

namespace {

// Menu items reach the shared cache through the platform's hook.
TEST_F(IconCacheTest, MenuIconsGoIntoTheSharedCache) {
    // The hooks have to be installed before the table is read on the next line.
    InstallPlatformHooks();
    const auto addIcon = GetFoundationHooks().menus.addIconToCache;
    const int32_t key = addIcon(128, kIconPlain | kIconDimmed | kIconHighlighted);
    EXPECT_EQ(key, MakeIconKey(128));
    // The exact match needs a shared cache in which icon 128 has no other looks yet.
    EXPECT_EQ(GetIconCache()->FindIcon(key)->present,
              int16_t{kIconPlain | kIconDimmed | kIconHighlighted});
    // Through the hook a missing icon answers key 0, where AddIcon itself raises -1.
    EXPECT_EQ(addIcon(999, kIconPlain), 0);
}

}  // namespace
