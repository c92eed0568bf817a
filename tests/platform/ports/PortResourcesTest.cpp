/*
 * Reads text styles, colour tables and icons from a compiled resource file and compares them with
 * known contents. The fixture opens the file and makes it current, so lookups that name no file
 * find it. Icons are loaded into MemoryBitmap, which records the depth, size, colours and rows the
 * loader gives it. Missing and damaged resources are checked by the code they raise and by what
 * they leave unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UITextStyle.h"
#include "platform/ports/ColorTableResource.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

// The compiled resources of the port utilities, current for each test.
class PortResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(VELMORA_TEST_RESOURCES) + "/ports.rsrc";
        file_ = OpenResourceFile(path.c_str());
        ASSERT_NE(file_, nullptr);
        // Needed by the calls that pass only an id or a null file.
        SetCurrentResourceFile(file_);
    }
    void TearDown() override { CloseResourceFile(file_); }

    RResourceFile* file_ = nullptr;
};

TEST_F(PortResourcesTest, TextStylesComeFromTheirResource) {
    UITextStyle style;
    // A value other than 0 is set first, so the check below shows that reading resets it.
    style.lineHeight = 17;
    style.ReadFromResource(128);
    EXPECT_EQ(style.GetFace(), 1);
    EXPECT_EQ(style.GetSize(), 14);
    EXPECT_EQ(style.lineHeight, 0);
    EXPECT_STREQ(style.fontName, "Geneva");
    style.ReadFromResource(129);
    EXPECT_EQ(std::string(style.fontName), std::string(31, 'A'));
}

TEST_F(PortResourcesTest, MissingOrShortTextStylesLeaveTheStyle) {
    UITextStyle style;
    EXPECT_EQ(RaisedCode([&] { style.ReadFromResource(999); }), -5);
    EXPECT_EQ(RaisedCode([&] { style.ReadFromResource(130); }), -39);
    // No read has succeeded on this style, so 12 and "A" are the values it was constructed with;
    // the short resource must not leave it half filled.
    EXPECT_EQ(style.GetSize(), 12);
    EXPECT_STREQ(style.fontName, "A");
}

TEST(TextStyleTest, PlaceholderAndSystemNamesCompareExactly) {
    // Both name and size count. "Chicago" is the system font at 12 but not at 9, and "chicago" is
    // not even at 12. An empty name qualifies at both sizes tried, and "A" is a placeholder at 0
    // but not at 12.
    struct Case {
        const char* name;
        int16_t size;
        bool placeholder;
        bool system;
    } cases[] = {{"a", 9, true, false},         {"A", 0, true, false},
                 {"A", 12, false, false},       {"", 0, false, true},
                 {"", 12, false, true},         {"Chicago", 12, false, true},
                 {"chicago", 12, false, false}, {"Chicago", 9, false, false}};
    for (const Case& c : cases) {
        UITextStyle style;
        style.Set(RString63(c.name), c.size, 0);
        EXPECT_EQ(style.IsUIPlaceholderFont(), c.placeholder) << c.name << " " << c.size;
        EXPECT_EQ(style.IsSystemFont(), c.system) << c.name << " " << c.size;
    }
    UITextStyle style;
    RString63 name;
    style.GetFontName(name);
    EXPECT_EQ(std::string(name.GetBuffer(), name.GetByteLength()), "A");
}

TEST_F(PortResourcesTest, ColourTablesFillTheCallersArray) {
    std::vector<RGB16> colors(256);
    RGB16* table = colors.data();
    int32_t count = 256;
    // With a pointer to an existing array the entries go there, which is why the checks look at
    // colors. In the entries checked red is index * 0x0101 and green is 0xFFFF minus that.
    ReadColorTableResource(256, &table, &count);
    EXPECT_EQ(count, 256);
    EXPECT_EQ(colors[1], (RGB16{0x0101, 0xFEFE, 0x1234}));
    EXPECT_EQ(colors[255], (RGB16{0xFFFF, 0x0000, 0x1234}));
    count = 256;
    EXPECT_EQ(RaisedCode([&] { ReadColorTableResource(257, &table, &count); }), -2);
    EXPECT_EQ(RaisedCode([&] { ReadColorTableResource(999, &table, &count); }), -5);
}

TEST_F(PortResourcesTest, ColourTablesAllocateWithoutAnArray) {
    RGB16* table = nullptr;
    int32_t count = 0;
    // A null table makes the call allocate one and store it through the pointer. The caller then
    // owns it and has to release it with FreeMemory.
    ReadColorTableResource(2, &table, &count);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(table[1], (RGB16{0x0101, 0xFEFE, 0x1234}));
    FreeMemory(table);
}

// A bitmap that keeps top-down rows and its colour entries in memory.
class MemoryBitmap : public ROffscreenBitmap {
public:
    void Allocate(int16_t newDepth, int16_t newWidth, int16_t newHeight, bool) override {
        depth = newDepth;
        width = newWidth;
        height = newHeight;
        // Rows are rounded up to whole 32-bit units: 16 pixels at depth 1 take 4 bytes, of which 2
        // are padding, while 4 pixels at depth 8 fill their 4 bytes exactly.
        rowBytes = ((depth * width + 31) & ~31) / 8;
        pixels.assign(static_cast<size_t>(rowBytes * height), 0);
    }
    void SetColorEntry(int32_t index, const RGB16& color) override {
        // Growing on demand lets entries arrive in any order, and the final size shows the highest
        // index that was set.
        if (colors.size() <= static_cast<size_t>(index)) colors.resize(index + 1);
        colors[static_cast<size_t>(index)] = color;
    }
    void* GetBaseAddress(int32_t* bytes) override {
        *bytes = rowBytes;
        // The pointer holds only until the next Allocate, which may move the storage.
        return pixels.data();
    }
    void UnlockPixels() override {}
    uint8_t At(int32_t row, int32_t byte) const { return pixels[row * rowBytes + byte]; }

    int16_t depth = 0, width = 0, height = 0;
    int32_t rowBytes = 0;
    std::vector<uint8_t> pixels;
    std::vector<RGB16> colors;
};

TEST_F(PortResourcesTest, MonochromeIconsFillTheirRows) {
    MemoryBitmap icon;
    ROffscreenBitmap::LoadImageResource(&icon, nullptr, FourCharCode("ICN#"), 128);
    EXPECT_EQ(icon.depth, 1);
    EXPECT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    // The last row is checked because it shows that all 32 were filled and that they run from the
    // top down.
    EXPECT_EQ(icon.At(31, 0), 31);
    EXPECT_EQ(icon.At(31, 1), 0xFF);
    EXPECT_EQ(icon.At(30, 3), 0x01);
    // Entry 0 is white and entry 1 black, so set bits show as black.
    EXPECT_EQ(icon.colors, (std::vector<RGB16>{kWhiteRGB16, kBlackRGB16}));
    MemoryBitmap small;
    ROffscreenBitmap::LoadImageResource(&small, file_, FourCharCode("SICN"), 128);
    ASSERT_EQ(small.height, 16);
    EXPECT_EQ(small.At(15, 0), 15);
    EXPECT_EQ(small.At(15, 1), 0xA5);
    // Byte 2 is row padding; icon data there would mean that rows were written without regard to
    // the 4-byte step.
    EXPECT_EQ(small.At(15, 2), 0);
}

TEST_F(PortResourcesTest, ColourIconsTakeTheirDepthTableAndRows) {
    MemoryBitmap icon;
    ROffscreenBitmap::LoadImageResource(&icon, nullptr, FourCharCode("cicn"), 128);
    EXPECT_EQ(icon.depth, 8);
    EXPECT_EQ(icon.width, 4);
    ASSERT_EQ(icon.height, 2);
    EXPECT_EQ(icon.colors, (std::vector<RGB16>{{0xFFFF, 0, 0}, {0, 0x8000, 0xFFFF}}));
    // Both 4-byte rows have no padding, so the whole buffer can be compared at once: 0 1 0 1, then
    // 1 1 0 0.
    EXPECT_EQ(icon.pixels, (std::vector<uint8_t>{0, 1, 0, 1, 1, 1, 0, 0}));
}

TEST_F(PortResourcesTest, MissingOrDamagedIconsFail) {
    MemoryBitmap icon;
    EXPECT_EQ(RaisedCode([&] {
                  ROffscreenBitmap::LoadImageResource(&icon, nullptr, FourCharCode("ICON"), 5);
              }),
              kFailImageResourceMissing);
    EXPECT_EQ(RaisedCode([&] {
                  ROffscreenBitmap::LoadImageResource(&icon, nullptr, FourCharCode("cicn"), 129);
              }),
              -39);
    // Still the initial 0, so neither failed load got as far as Allocate.
    EXPECT_EQ(icon.depth, 0);
}

}  // namespace
