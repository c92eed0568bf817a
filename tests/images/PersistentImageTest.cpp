/*
 * Writes images as tagged text and reads them back, then checks what else a persistent image does:
 * its grey standard form, moving its tiles to a new origin, the caches it draws on and making an
 * icon. One pattern function serves both sides of a round trip, so an expected pixel is
 * recomputed, not stored. A global flag picks the form of the blocks: hexadecimal text under
 * upper-case tags or raw bytes under lower-case ones. The fixture clears that flag before and
 * after each test, and its helpers put images on caches of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/FileRequests.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/threads/CoThreads.h"
#include "images/FilePathRecord.h"
#include "images/ImageMemoryManager.h"
#include "images/PersistentImage.h"
#include "images/PersistentImageCaches.h"
#include "images/SharedImage.h"
#include "platform/PlatformHooks.h"
#include "platform/icons/RIconCache.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/images/PixelTestSupport.h"
#include "winsys/control/FileDialogScript.h"

namespace {

// The pixel of (x, y) in a pattern that repeats rarely, cut to the depth.
uint32_t PatternPixel(int32_t x, int32_t y, int16_t depth) {
    // For (39, 29) the value is 273 + 377 + 1 = 651, which is 139 at 8 bits and 24087 at 16. The
    // masks keep 15 bits at depth 16 and 24 bits at depth 32, the ones that hold colour.
    const uint32_t value = static_cast<uint32_t>(x * 7 + y * 13 + (x * y) % 5);
    if (depth == 32) return (value * 0x010305u) & 0x00FFFFFFu;
    if (depth == 16) return (value * 37u) & 0x7FFFu;
    return value & ((1u << depth) - 1);
}

void WritePattern(TTiledImage& image) {
    const int16_t depth = image.GetDepth();
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            image.MoveCursor(x, y);
            const uint32_t pixel = PatternPixel(x, y, depth);
            if (depth == 32) {
                image.WritePixel32(pixel);
            } else if (depth == 16) {
                const uint16_t value = static_cast<uint16_t>(pixel);
                image.WritePixel(reinterpret_cast<const uint8_t*>(&value));
            } else {
                const uint8_t top = static_cast<uint8_t>(pixel << (8 - depth));
                image.WritePixel(depth == 8 ? reinterpret_cast<const uint8_t*>(&pixel) : &top);
            }
        }
    }
}

// Small pixels are written and read in the top bits of a byte, so the shift brings them down
// again: a 2-bit pixel read as 0xC0 comes back as 3. At 32 bits the top byte is dropped, since the
// pattern has nothing there.
uint32_t ReadBack(TTiledImage& image, int32_t x, int32_t y) {
    image.MoveCursorForRead(x, y);
    const int16_t depth = image.GetDepth();
    if (depth == 32) return image.ReadPixel32() & 0x00FFFFFFu;
    if (depth == 16) return image.ReadPixel16();
    return image.ReadPixel8() >> (8 - depth);
}

int CountOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class PersistentImageTest : public ImageTest {
protected:
    // The text settings are globals, so they are set afresh for each test; a test that turns raw
    // blocks on must not change the form that the next one writes.
    void SetUp() override {
        ImageTest::SetUp();
        InstallPlatformHooks();
        TaggedText::ResetSettings(true);
        gTaggedTextVersion = 4;
        gTaggedTextRawBlocks = 0;
    }
    void TearDown() override {
        gTaggedTextRawBlocks = 0;
        SetExternalImageReader(nullptr);
        ImageTest::TearDown();
    }

    // An image on a cache of its own (which deletes it).
    template <typename Image = TPersistentImage>
    Image* NewPersistent(int32_t width, int32_t height, int16_t depth, int32_t tileBytes = 1024) {
        auto* image = new Image;
        image->Setup(NewCache(tileBytes, 2000), width, height, kWhiteRGB16, depth, 1);
        return image;
    }

    std::string Write(TPersistentImage& image) {
        RMemoryStream stream;
        image.WriteTo(stream);
        return test_support::Written(stream);
    }

    // A new image read from the text, on a cache of its own; the failure code or 1.
    int32_t Read(const std::string& text, TPersistentImage** image, int32_t tileBytes = 4096) {
        *image = new TPersistentImage;
        (*image)->SetCache(NewCache(tileBytes, 2000));
        // The stream reads from this copy, which must live until ReadAfterToken is done. The image
        // is handed out before the read, so the caller gets it even when the read fails.
        std::string bytes = text;
        RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { (*image)->ReadAfterToken(stream); });
        return failure ? failure->code : 1;
    }
};

TEST_F(PersistentImageTest, EveryDepthRoundTripsInBothModesWithClippedEdgeCells) {
    for (const int16_t depth : {1, 2, 4, 8, 16, 32}) {
        for (const bool raw : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "depth " << depth << (raw ? " raw" : " text"));
            gTaggedTextRawBlocks = raw ? 1 : 0;
            TPersistentImage* image = NewPersistent(300, 202, depth);
            ASSERT_LT(image->GetTileWidth(), 300);
            ASSERT_NE(300 % image->GetTileWidth(), 0);
            WritePattern(*image);
            const std::string text = Write(*image);
            // Rounds up to count clipped cells: tiles of 32 x 32 would give (300 + 31) / 32 = 10
            // columns and (202 + 31) / 32 = 7 rows, so 70 items, one for each cell.
            const int cells = ((300 + image->GetTileWidth() - 1) / image->GetTileWidth()) *
                              ((202 + image->GetTileHeight() - 1) / image->GetTileHeight());
            EXPECT_EQ(CountOf(text, raw ? "tile $" : "TILE $FFFFFFFF"), cells);
            EXPECT_EQ(text.find(raw ? "TDTA" : "tdta"), std::string::npos);
            TPersistentImage* copy = nullptr;
            // Read on other tiles than it was written from.
            ASSERT_EQ(Read(text, &copy, 8192), 1);
            ASSERT_EQ(copy->GetWidth(), 300);
            ASSERT_EQ(copy->GetHeight(), 202);
            ASSERT_EQ(copy->GetDepth(), depth);
            int wrong = 0;
            for (int32_t y = 0; y < 202; ++y)
                for (int32_t x = 0; x < 300; ++x)
                    if (ReadBack(*copy, x, y) != PatternPixel(x, y, depth)) ++wrong;
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(PersistentImageTest, ThirtyTwoBitCellsAreThreePackedRunsAndTablesTakeBothForms) {
    // Tiles of 16 KB at 32 bits are 64 x 64, so the image is a single cell. Each of its three runs
    // holds one byte of each of the 4096 pixels; the fourth byte of a pixel has no run.
    TPersistentImage* image = NewPersistent(64, 64, 32, 16384);
    ASSERT_EQ(image->GetTileWidth(), 64);
    const std::string flat = Write(*image);
    // White: every run is 4096 bytes of 0xFF, 32 groups of 128.
    EXPECT_EQ(CountOf(flat, "81FF"), 3 * 32);

    TPersistentImage* gray = NewPersistent(10, 3, 8);
    uint32_t table[256];
    // The product is taken before the exclusive or: entry 0 is 0x123456, the first item looked for
    // in the text, and entry 200 is 0xC8C8C8 ^ 0x123456 = 0xDAFC9E. Unequal components make
    // swapped bytes show. In raw form 256 entries of 4 bytes give the length 0x400.
    for (int32_t i = 0; i < 256; ++i) table[i] = static_cast<uint32_t>(i) * 0x010101u ^ 0x123456u;
    gray->SetColorTable(table, 256);
    for (const bool raw : {false, true}) {
        gTaggedTextRawBlocks = raw ? 1 : 0;
        const std::string text = Write(*gray);
        EXPECT_NE(text.find(raw ? "ctab $00000400\r" : "CTAB 00123456"), std::string::npos);
        TPersistentImage* copy = nullptr;
        ASSERT_EQ(Read(text, &copy), 1);
        ASSERT_EQ(copy->GetColorCount(), 256);
        EXPECT_EQ(copy->GetColorTable()[0], 0x123456u);
        EXPECT_EQ(copy->GetColorTable()[200], 200u * 0x010101u ^ 0x123456u);
    }
}

TEST_F(PersistentImageTest, BadFieldsFailBeforeAnythingIsAllocated) {
    const std::string cells = " tils 8,8\r\n TDTA {\r\n }\r\n}\r\n";
    // Code 1 means that the text is read without failure. At 1 bit the table has room for two
    // entries of 4 bytes, so 8 bytes pass and 0x10 give -39. In the 1 x 1 images the one cell is
    // clipped to one pixel: the run 0000 is one byte and fits, while FE00 repeats its byte 257 -
    // 254 = 3 times and runs past the cell.
    struct Case {
        std::string fields;
        int32_t code;
    } cases[] = {
        {" w   4\r\n h   4\r\n dpth 8\r\n npln 1\r\n" + cells, 1},
        {" w   0\r\n h   4\r\n dpth 8\r\n" + cells, -36},
        {" w   16385\r\n h   4\r\n dpth 8\r\n" + cells, -36},
        {" w   4\r\n h   4\r\n dpth 24\r\n" + cells, -1},
        {" w   4\r\n h   4\r\n dpth 3\r\n" + cells, -36},
        {" w   4\r\n h   4\r\n dpth 8\r\n npln 17\r\n" + cells, -36},
        {" w   4\r\n h   4\r\n dpth 8\r\n tils 0,8\r\n TDTA {\r\n }\r\n}\r\n", -36},
        {" w   4\r\n h   4\r\n dpth 8\r\n tils 16384,16384\r\n TDTA {\r\n }\r\n}\r\n", -36},
        // The cells are cut from the tile size, which must come first.
        {" w   4\r\n h   4\r\n dpth 8\r\n TDTA {\r\n }\r\n tils 8,8\r\n}\r\n", -36},
        {" dpth 16\r\n CTAB 00FFFFFF\r\n}\r\n", -36},
        {" dpth 40\r\n ctab $00000400\r$\r\n}\r\n", -36},
        {" dpth 1\r\n ctab $00000010\r0123456789ABCDEF$\r\n}\r\n", -39},
        {" dpth 1\r\n ctab $00000008\r\x01\x02\x03\x04\x05\x06\x07\x08$\r\n}\r\n", 1},
        // More items than cells, a packed run past a cell, and a wrong item tag.
        {" w   1\r\n h   1\r\n dpth 8\r\n tils 8,8\r\n TDTA {\r\n  TILE $FFFFFFFF\r0000$\r\n"
         "  TILE $FFFFFFFF\r0000$\r\n }\r\n}\r\n",
         -36},
        {" w   1\r\n h   1\r\n dpth 8\r\n tils 8,8\r\n TDTA {\r\n  TILE $FFFFFFFF\rFE00$\r\n "
         "}\r\n}\r\n",
         -36},
        {" w   1\r\n h   1\r\n dpth 8\r\n tils 8,8\r\n TDTA {\r\n  tile $00000002\r\x00\x07$\r\n "
         "}\r\n}\r\n",
         -36},
    };
    for (const Case& c : cases) {
        TPersistentImage* image = nullptr;
        EXPECT_EQ(Read("PImg {\r\n" + c.fields, &image), c.code) << c.fields;
    }
    TPersistentImage* twoColours = nullptr;
    ASSERT_EQ(
        Read("PImg {\r\n dpth 1\r\n ctab $00000008\r\x01\x02\x03\x04\x05\x06\x07\x08$\r\n}\r\n",
             &twoColours),
        1);
    ASSERT_EQ(twoColours->GetColorCount(), 2);
    // The second entry is the bytes 05 06 07 08, high byte first, with the top byte dropped.
    EXPECT_EQ(twoColours->GetColorTable()[1], 0x060708u);
}

TEST_F(PersistentImageTest, TheStandardFormIsGrayAndLeavesTheSourceTilesClean) {
    TPersistentImage* bits = NewPersistent(8, 8, 1);
    EXPECT_EQ(bits->GetStandardForm(), bits);
    TPersistentImage* gray = NewPersistent(8, 8, 8);
    // Entry 0 is white and entry 255 black. An 8-bit image with this table is already in the
    // standard form and is returned itself, like the 1-bit one.
    uint32_t inverted[256];
    for (int32_t i = 0; i < 256; ++i) inverted[i] = static_cast<uint32_t>(255 - i) * 0x010101u;
    gray->SetColorTable(inverted, 256);
    EXPECT_EQ(gray->GetStandardForm(), gray);

    TPersistentImage* colour = NewPersistent(40, 30, 32);
    WritePattern(*colour);
    // Clears the changed marks after the pattern is written, so that a mark found at the end must
    // come from GetStandardForm, which is expected to read the source tiles without marking them.
    const TileGridBounds& grid = colour->GetGridBounds();
    for (int32_t row = grid.firstRow; row <= grid.lastRow; ++row)
        for (int32_t column = grid.firstColumn; column <= grid.lastColumn; ++column)
            colour->FindTile(column, row)->flags &= static_cast<uint16_t>(~kTileChanged);
    std::unique_ptr<TPersistentImage> standard(colour->GetStandardForm());
    ASSERT_NE(standard.get(), colour);
    ASSERT_EQ(standard->GetDepth(), 8);
    EXPECT_EQ(standard->GetColorTable()[3], 252u * 0x010101u);
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {17, 5}}) {
        const RGB16 c = colour->PixelToRGB(PatternPixel(x, y, 32));
        // Green counts twice, so the weights add up to 4: two bits of the shift divide by it and
        // eight more keep the high byte. White gives 0x3FFFC >> 10 = 0xFF, turned to 0 by the
        // exclusive or to fit the inverted table.
        const uint32_t expected = ((c.red + 2u * c.green + c.blue) >> 10) ^ 0xFF;
        standard->MoveCursorForRead(x, y);
        EXPECT_EQ(standard->ReadPixel8(), expected & 0xFF) << x << "," << y;
    }
    for (int32_t row = grid.firstRow; row <= grid.lastRow; ++row)
        for (int32_t column = grid.firstColumn; column <= grid.lastColumn; ++column)
            EXPECT_FALSE(colour->FindTile(column, row)->IsChanged());
}

TEST_F(PersistentImageTest, TheStandardFormGivesEachPixelTheGreyOfItsColourAtEveryDepth) {
    // Stored pixels and their colours: table entries' bytes x 256, 5-5-5 components
    // x 0x842, direct bytes x 0x101.
    struct Pixel {
        uint32_t stored;
        RGB16 colour;
    };
    struct Case {
        int16_t depth;
        std::vector<uint32_t> table;
        std::vector<Pixel> pixels;
    };
    const Case cases[] = {
        {2,
         {0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF},
         {{3, {0xFF00, 0xFF00, 0xFF00}},
          {1, {0xFF00, 0, 0}},
          {2, {0, 0, 0xFF00}},
          {0, {0, 0, 0}},
          {1, {0xFF00, 0, 0}}}},
        {4,
         {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888,
          0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF},
         {{15, {0xFF00, 0xFF00, 0xFF00}},
          {5, {0x5500, 0x5500, 0x5500}},
          {10, {0xAA00, 0xAA00, 0xAA00}}}},
        {8,
         {0x102030, 0xA0B0C0, 0xFFFFFF},
         {{1, {0xA000, 0xB000, 0xC000}},
          {2, {0xFF00, 0xFF00, 0xFF00}},
          {0, {0x1000, 0x2000, 0x3000}}}},
        {16,
         {},
         {{0x7FFF, {0xFFFE, 0xFFFE, 0xFFFE}},
          {0x7C00, {0xFFFE, 0, 0}},
          {0x03E0, {0, 0xFFFE, 0}},
          {0x0421, {0x842, 0x842, 0x842}}}},
        {24, {}, {{0xFF8000, {0xFFFF, 0x8080, 0}}, {0xFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF}}}},
        {32, {}, {{0xFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF}}, {0x102030, {0x1010, 0x2020, 0x3030}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth);
        const auto width = static_cast<int32_t>(c.pixels.size());
        TPersistentImage* image = NewPersistent(width, 2, c.depth);
        if (!c.table.empty())
            image->SetColorTable(c.table.data(), static_cast<int32_t>(c.table.size()));
        for (int32_t x = 0; x < width; ++x) {
            image->MoveCursor(x, 1);
            const uint32_t stored = c.pixels[x].stored;
            // Below 8 bits the value has to sit in the top bits, so 3 at 2 bits becomes 0xC0; from
            // 8 bits on it is passed as it stands.
            if (c.depth < 8)
                image->WritePixel8(static_cast<uint8_t>(stored << (8 - c.depth)));
            else
                image->WritePixel32(stored);
        }
        std::unique_ptr<TPersistentImage> standard(image->GetStandardForm());
        ASSERT_NE(standard.get(), image);
        for (int32_t x = 0; x < width; ++x) {
            const RGB16& colour = c.pixels[x].colour;
            // Pure red from a table is 0xFF00, so 65280 >> 10 = 63, and 63 ^ 0xFF = 192. The dark
            // grey of depth 16, 0x842 in each component, gives 8 and so 247.
            const uint32_t grey = ((colour.red + 2u * colour.green + colour.blue) >> 10) ^ 0xFF;
            standard->MoveCursorForRead(x, 1);
            EXPECT_EQ(standard->ReadPixel8(), grey) << "pixel " << x;
        }
    }
}

TEST_F(PersistentImageTest, ExpandableImagesBoundRebaseAndRoundOut) {
    TExpandableImage* map = NewPersistent<TExpandableImage>(512, 512, 8, 16384);
    ASSERT_EQ(map->GetTileWidth(), 128);
    ShortRect rounded;
    map->RoundOutToTiles({10, 130, 200, 300}, &rounded);
    EXPECT_EQ(rounded, (ShortRect{0, 128, 256, 384}));
    // Edges round outward below zero too: -10 goes to -128 and -130 to -256, where plain division
    // would round toward zero. A bottom of 0 is on a tile edge and stays.
    map->RoundOutToTiles({-10, -130, 0, 1}, &rounded);
    EXPECT_EQ(rounded, (ShortRect{-128, -256, 0, 128}));

    ShortRect bounds;
    EXPECT_FALSE(map->GetDataTileBounds(&bounds));
    map->MoveCursor(300, 140);
    map->WritePixel8(7);
    ASSERT_TRUE(map->GetDataTileBounds(&bounds));
    EXPECT_EQ(bounds, (ShortRect{128, 256, 256, 384}));
    ASSERT_TRUE(map->GetChangeBounds(&bounds));
    EXPECT_EQ(bounds, (ShortRect{128, 256, 256, 384}));

    // The cells meeting (130, 260)-(250, 500) are columns 2 and 3 of row 1.
    TImageTile* kept = map->FindTile(2, 1);
    // The tile records move and are not copied: the one at (2, 1) is found at (0, 0) as the same
    // object. Pixel (300, 140) is now at (300 - 256, 140 - 128) = (44, 12).
    map->Rebase({130, 260, 250, 500});
    EXPECT_TRUE(map->IsRebased());
    EXPECT_EQ(map->GetWidth(), 256);
    EXPECT_EQ(map->GetHeight(), 128);
    const TileGridBounds& grid = map->GetGridBounds();
    EXPECT_EQ(grid.firstColumn, 0);
    EXPECT_EQ(grid.lastColumn, 1);
    EXPECT_EQ(grid.lastRow, 0);
    EXPECT_EQ(map->FindTile(0, 0), kept);
    EXPECT_EQ(kept->GetColumn(), 0);
    map->MoveCursorForRead(300 - 256, 140 - 128);
    EXPECT_EQ(map->ReadPixel8(), 7);
    // A second Rebase before Unrebase is expected to leave the width at 256.
    map->Rebase({0, 0, 512, 512});
    EXPECT_EQ(map->GetWidth(), 256);
    // Takes the rectangle that the kept cells had at first, on tile edges. The tiles get their old
    // columns and rows back, but the width stays that of the part and does not return to 512.
    map->Unrebase({128, 256, 256, 512});
    EXPECT_FALSE(map->IsRebased());
    EXPECT_EQ(map->FindTile(2, 1), kept);
    EXPECT_EQ(map->GetWidth(), 256);
}

}  // namespace

namespace {

TEST_F(PersistentImageTest, ImagesComeFromThePersistentCachesMadeOnce) {
    auto* manager = new ImageMemoryManager("Persist");
    TileCache* application = NewCache(16384);
    MakePersistentImageCaches(*manager, "", application);
    TileCache* small = GetPersistentImageCache();
    TileCache* large = GetLargePersistentImageCache();
    // Asking again makes no new caches: the pointer is the same and the manager still has two. The
    // application's cache is not among them.
    MakePersistentImageCaches(*manager, "", application);
    EXPECT_EQ(GetPersistentImageCache(), small);
    ASSERT_EQ(manager->GetCaches().size(), 2u);
    EXPECT_EQ(small->GetTileBytes(), 4096);
    EXPECT_EQ(small->GetMinimum(), 4);
    EXPECT_EQ(large->GetTileBytes(), 8192);
    EXPECT_EQ(large->GetMinimum(), 8);
    EXPECT_EQ(large->GetMaximum(), 0x7FFF);

    // Allocate picks the cache by depth: here 8 bits go to the small persistent cache and 32 bits
    // to the application's.
    auto* gray = new TPersistentImage;
    gray->Allocate(20, 20, 8);
    EXPECT_EQ(gray->GetCache(), small);
    EXPECT_EQ(gray->GetBackgroundColor().red, 0xFFFF);
    auto* colour = new TPersistentImage;
    colour->Allocate(20, 20, 32);
    EXPECT_EQ(colour->GetCache(), application);
    // Comes before the delete, since the kept pointers name caches that were made on this manager.
    ForgetPersistentImageCaches();
    delete manager;
}

}  // namespace

namespace {

TEST_F(PersistentImageTest, AnIconOfTheWholeImageGoesIntoTheCache) {
    TPersistentImage* image = NewPersistent(40, 20, 32);
    WritePattern(*image);
    RIconCache icons(0, 16, 16, 2, 4);
    int32_t key = 0;
    // MakeIcon hands back through key the entry it made. Going from 40 x 20 to 16 x 8 changes the
    // proportions little, and the size is read back from the cache.
    image->MakeIcon(icons, &key, 16, 8);
    ASSERT_NE(icons.FindIcon(key), nullptr);
    int16_t width = 0;
    int16_t height = 0;
    icons.GetIconSize(key, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
}

}  // namespace
