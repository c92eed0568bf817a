#include <gtest/gtest.h>

#include <cstring>

#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/ConversionBuffer.h"
#include "platform/bitmaps/PixelMapConversion.h"
#include "tests/support/platform/BitmapTestSupport.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;

COLORREF Ref(uint32_t rgb) {
    return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class PixelMapDrawingTest : public ScreenGraphicsTest {
protected:
    RWinOffscreenBitmap* SetUpFor(const PixelMapDesc& desc, TargetPort& port) {
        auto* bitmap = static_cast<RWinOffscreenBitmap*>(NewOffscreenBitmap());
        bitmap->SetupForDevice(desc, &port);
        bitmap->SetPixMap(desc);
        return bitmap;
    }
};

TEST_F(PixelMapDrawingTest, SameSizeDrawsThePixelMapAsItIs) {
    PixelMap32 map(2, 2, {kRed, kGreen, kBlue, kGrey});
    TargetPort port(8, 8);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    EXPECT_EQ(bitmap->GetFlags() & RWinOffscreenBitmap::kPixelMapMode,
              RWinOffscreenBitmap::kPixelMapMode);
    bitmap->CopyToPort(&port, {0, 0, 2, 2}, {3, 1, 5, 3}, 0);
    EXPECT_EQ(port.Pixel(1, 3), Ref(kRed));
    EXPECT_EQ(port.Pixel(2, 3), Ref(kGreen));
    EXPECT_EQ(port.Pixel(1, 4), Ref(kBlue));
    EXPECT_EQ(port.Pixel(2, 4), Ref(kGrey));
    EXPECT_EQ(port.Pixel(3, 3), RGB(255, 255, 255));
    // The change flag is taken once.
    EXPECT_TRUE(bitmap->TakeChangedFlag(0, 0, 0));
    EXPECT_FALSE(bitmap->TakeChangedFlag(0, 0, 0));
}

struct MagnifyCase {
    int16_t size;
    int32_t block;  // 0: nothing drawn
};

TEST_F(PixelMapDrawingTest, MagnificationReplicatesPixelsInPowerOfTwoBlocks) {
    // A 4 x 4 map with a distinct colour per column; the factor rounds to the nearest
    // whole number and the block is the next power of two.
    const MagnifyCase cases[] = {{10, 4}, {6, 2}, {12, 4}, {20, 8}, {68, 32}, {200, 64}, {260, 0}};
    for (const MagnifyCase& c : cases) {
        PixelMap32 map(4, 4, std::vector<uint32_t>(16, kRed));
        for (int y = 0; y < 4; y++) {
            std::memcpy(map.bytes.data() + 16 * y + 4, "\xFF\x00\x00\xFF", 4);  // blue column 1
        }
        TargetPort port(c.size, c.size);
        RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
        bitmap->CopyToPort(&port, {0, 0, 4, 4}, {0, 0, c.size, c.size}, 0);
        if (c.block == 0) {
            EXPECT_EQ(port.Pixel(0, 0), RGB(255, 255, 255)) << c.size;
            continue;
        }
        EXPECT_EQ(port.Pixel(c.block - 1, 0), Ref(kRed)) << c.size;
        EXPECT_EQ(port.Pixel(c.block, c.size - 1), Ref(kBlue)) << c.size;
        if (2 * c.block < c.size) {
            EXPECT_EQ(port.Pixel(2 * c.block, 0), Ref(kRed)) << c.size;
        }
    }
}

TEST_F(PixelMapDrawingTest, MagnificationDrawsOnlyInsideTheClip) {
    PixelMap32 map(4, 4, std::vector<uint32_t>(16, kBlue));
    TargetPort port(40, 40);
    IntersectClipRect(port.dc, 0, 0, 20, 40);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    bitmap->CopyToPort(&port, {0, 0, 4, 4}, {0, 0, 32, 32}, 0);
    EXPECT_EQ(port.Pixel(19, 31), Ref(kBlue));
    EXPECT_EQ(port.Pixel(20, 0), RGB(255, 255, 255));
}

TEST_F(PixelMapDrawingTest, ReductionAveragesFourSamples) {
    // 4 x 4 into 2 x 2: each destination pixel averages a 2 x 2 block.
    PixelMap32 map(4, 4,
                   {0x000000, 0x404040, 0xFF0000, 0xFF0000,  //
                    0x808080, 0xC0C0C0, 0x0000FF, 0x0000FF,  //
                    0x00FF00, 0x00FF00, 0x102030, 0x102030,  //
                    0x00FF00, 0x00FF00, 0x102030, 0x305070});
    TargetPort port(4, 4);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    bitmap->CopyToPort(&port, {0, 0, 4, 4}, {0, 0, 2, 2}, 0);
    EXPECT_EQ(port.Pixel(0, 0), RGB(0x60, 0x60, 0x60));
    EXPECT_EQ(port.Pixel(1, 0), RGB(0x7F, 0, 0x7F));
    EXPECT_EQ(port.Pixel(0, 1), RGB(0, 0xFF, 0));
    EXPECT_EQ(port.Pixel(1, 1), RGB(0x18, 0x2C, 0x40));
}

TEST_F(PixelMapDrawingTest, ReducedOneBitMapsBecomeGreys) {
    // Columns of 0, 1, 2 and 3 black samples out of four.
    uint8_t rows[4] = {0x0D, 0x0D, 0x0F, 0x0D};  // 0000 1101 / ... / 0000 1111
    PixelMapDesc desc;
    desc.baseAddress = rows;
    desc.width = 8;
    desc.height = 4;
    desc.depth = 1;
    desc.rowBytes = 1;
    TargetPort port(4, 4);
    RWinOffscreenBitmap* bitmap = SetUpFor(desc, port);
    bitmap->CopyToPort(&port, {0, 0, 4, 8}, {0, 0, 2, 4}, 0);
    // Bottom destination row: source rows 3 and 2, that is 0000 1101 and 0000 1111;
    // columns 6-7 hold one white sample of four.
    EXPECT_EQ(port.Pixel(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(port.Pixel(2, 1), RGB(0, 0, 0));
    EXPECT_EQ(port.Pixel(3, 1), RGB(63, 63, 63));
}

// 3 x 3 into 2 x 2 (steps of 1.5): blue tells the columns sampled (40 per column) and
// green the rows (40 per row), each the average of the two samples' values. Columns
// round for 32-bit maps and truncate for 8-bit ones; rows always round, from the last
// row up, so the top destination row samples row 0 twice.
TEST_F(PixelMapDrawingTest, ReductionSamplesExactColumnsAndRows) {
    std::vector<uint32_t> colors;
    uint8_t table[4 * 9] = {};
    uint8_t words[4 * 9];
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 3; x++) {
            const int i = 3 * y + x;
            colors.push_back(uint32_t(40 * y) << 8 | uint32_t(40 * x));
            table[4 * i] = uint8_t(40 * x);
            table[4 * i + 1] = uint8_t(40 * y);
            words[4 * i] = uint8_t(i);
            words[4 * i + 1] = words[4 * i + 2] = words[4 * i + 3] = 0xEE;
        }
    }
    PixelMap32 deep(3, 3, colors);
    PixelMapDesc indexed;
    indexed.baseAddress = words;
    indexed.width = 3;
    indexed.height = 3;
    indexed.depth = 8;
    indexed.pixelStep = 4;
    indexed.rowBytes = 12;
    indexed.colorTable = table;
    indexed.colorCount = 9;
    struct Case {
        const PixelMapDesc* map;
        uint8_t rows[2][8];  // blue, green, red per pixel, bottom row first
    } cases[] = {
        {&deep.desc, {{20, 60, 0, 80, 60, 0, 0, 0}, {20, 0, 0, 80, 0, 0, 0, 0}}},
        {&indexed, {{0, 60, 0, 60, 60, 0, 0, 0}, {0, 0, 0, 60, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        uint8_t out[16];
        std::memset(out, 0xAA, sizeof out);
        ConvertReduced(*c.map, 0, 3, 2, 2, ConvertedForm::kTrueColor, false, out);
        for (int row = 0; row < 2; row++) {
            EXPECT_EQ(std::vector<uint8_t>(out + 8 * row, out + 8 * row + 6),
                      std::vector<uint8_t>(c.rows[row], c.rows[row] + 6))
                << "depth " << c.map->depth << " row " << row;
        }
    }
}

// Ten 1-bit columns into five: each pixel counts the white samples of two columns in
// both rows, 0 to 4, and becomes grey ramp entry (whites x 15) / 4, or grey whites x 255 / 4.
TEST_F(PixelMapDrawingTest, ReducedOneBitGreysFollowTheWhiteCount) {
    uint8_t rows[4] = {0xE8, 0x00, 0xFA, 0x00};  // 11 10 10 00 00 / 11 11 10 10 00
    PixelMapDesc desc;
    desc.baseAddress = rows;
    desc.width = 10;
    desc.height = 2;
    desc.depth = 1;
    desc.rowBytes = 2;
    uint8_t indices[8] = {};
    ConvertReduced(desc, 0, 10, 5, 1, ConvertedForm::kIndexed, false, indices);
    EXPECT_EQ(std::vector<uint8_t>(indices, indices + 5),
              (std::vector<uint8_t>{20, 63, 240, 243, 235}));
    uint8_t greys[16] = {};
    ConvertReduced(desc, 0, 10, 5, 1, ConvertedForm::kTrueColor, false, greys);
    for (int k = 0; k < 5; k++) {
        const uint8_t expected[5] = {0, 63, 127, 191, 255};
        EXPECT_EQ(greys[3 * k], expected[k]) << k;
        EXPECT_EQ(greys[3 * k + 2], expected[k]) << k;
    }
}

TEST_F(PixelMapDrawingTest, TrueColourScreensAreNotDithered) {
    PixelMap32 map(2, 1, {0x808080, 0x336699});
    TargetPort port(4, 4);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    bitmap->CopyToPort(&port, {0, 0, 1, 2}, {0, 0, 1, 2}, 5);
    EXPECT_EQ(port.Pixel(0, 0), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(port.Pixel(1, 0), RGB(0x33, 0x66, 0x99));
}

// Standard indices of a small pixel map converted for a palette device, bottom row first.
TEST_F(PixelMapDrawingTest, PaletteConversionsGiveStandardIndicesBitForBit) {
    UseScreenMode(8);
    PixelMap32 map(4, 2,
                   {0x336699, 0x808080, 0xFFFFFF, 0x000000,  //
                    0x808080, 0x808080, 0x808080, 0x808080});
    uint8_t plain[8], dithered[8];
    ConvertSameSize(map.desc, ConvertedForm::kIndexed, false, plain);
    ConvertSameSize(map.desc, ConvertedForm::kIndexed, true, dithered);
    const uint8_t expectedPlain[8] = {241, 241, 241, 241, 71, 241, 235, 20};
    // Row 0 of the dither is the bottom row: thresholds 0 44 9 41; then 34 16 25 19.
    const uint8_t up = 20 + 36 * 3 + 6 * 3 + 3, down = 20 + 36 * 2 + 6 * 2 + 2;
    const uint8_t expectedDithered[8] = {up, down, up, down, 20 + 36 + 12 + 3, up, 235, 20};
    EXPECT_EQ(std::vector<uint8_t>(plain, plain + 8),
              std::vector<uint8_t>(expectedPlain, expectedPlain + 8));
    EXPECT_EQ(std::vector<uint8_t>(dithered, dithered + 8),
              std::vector<uint8_t>(expectedDithered, expectedDithered + 8));
}

TEST_F(PixelMapDrawingTest, PaletteScreenDrawsTheStandardColours) {
    UseScreenMode(8);
    PixelMap32 map(2, 1, {0x336699, 0x808080});
    TargetPort port(4, 4);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    bitmap->CopyToPort(&port, {0, 0, 1, 2}, {0, 0, 1, 2}, 0);
    EXPECT_EQ(port.Pixel(0, 0), RGB(0x33, 0x66, 0x99));
    EXPECT_EQ(port.Pixel(1, 0), RGB(0x88, 0x88, 0x88));  // grey ramp entry 8
    bitmap->CopyToPort(&port, {0, 0, 1, 2}, {1, 0, 2, 2}, 5);
    EXPECT_EQ(port.Pixel(1, 1), RGB(0x66, 0x66, 0x66));  // threshold 44: one level down
}

// A band placed at (5, 7) on the device dithers from its own bottom-left pixel: rows in
// storage order, columns from the band's left edge. Grey 0x80 (two levels and 26) moves up
// where the threshold is below 26: row 0 holds 0 44 9 41, row 1 34 16 25 19.
TEST_F(PixelMapDrawingTest, MagnifiedBandsDitherFromTheirOwnCorner) {
    PixelMap32 map(2, 1, {kGrey, kGrey});
    MagnifiedBand band;
    band.left = band.destinationLeft = 5;
    band.top = band.destinationTop = 7;
    band.width = 4;
    band.height = 2;
    band.shift = 1;
    uint8_t indices[8] = {};
    ConvertMagnifiedBand(map.desc, ConvertedForm::kIndexed, true, band, indices);
    const uint8_t up = 20 + 36 * 3 + 6 * 3 + 3, down = 20 + 36 * 2 + 6 * 2 + 2;
    EXPECT_EQ(std::vector<uint8_t>(indices, indices + 8),
              (std::vector<uint8_t>{up, down, up, down, down, up, up, up}));
}

TEST_F(PixelMapDrawingTest, EightBitSourcesReadTheirTableAndStepOverWords) {
    const uint8_t table[8] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
    uint8_t pixels[8] = {1, 9, 9, 9, 0, 9, 9, 9};           // step 4: indices 1, 0
    PixelMapDesc desc;
    desc.baseAddress = pixels;
    desc.width = 2;
    desc.height = 1;
    desc.depth = 8;
    desc.pixelStep = 4;
    desc.rowBytes = 8;
    desc.colorTable = table;
    desc.colorCount = 2;
    uint8_t out[8] = {};
    ConvertSameSize(desc, ConvertedForm::kTrueColor, false, out);
    const uint8_t expected[6] = {255, 0, 0, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(out, expected, 6));
    // An index beyond the table reads as black.
    pixels[0] = 5;
    ConvertSameSize(desc, ConvertedForm::kTrueColor, false, out);
    EXPECT_EQ(out[0] | out[1] | out[2], 0);
}

TEST_F(PixelMapDrawingTest, PackedAndFiveFiveFiveSourcesReadTheirPixels) {
    // Entries red, green, blue; index 3 has none and reads as black.
    const uint8_t table[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    struct Case {
        uint16_t depth;
        std::vector<uint8_t> row;
        std::vector<uint32_t> colors;  // 0x00RRGGBB of the five pixels
    };
    const uint16_t white = 0x7FFF, red = 0x7C00, dim = 0x0421;  // components 31 / 31,0,0 / 1
    auto bytes = [](std::initializer_list<uint16_t> samples) {
        std::vector<uint8_t> out;
        for (uint16_t v : samples) out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
        return out;
    };
    const Case cases[] = {
        {2, {0b00011011, 0b01000000}, {kRed, kGreen, kBlue, 0, kGreen}},
        {4, {0x01, 0x23, 0x10}, {kRed, kGreen, kBlue, 0, kGreen}},
        {16, bytes({white, red, dim, 0, red}), {0xFFFFFF, kRed, 0x080808, 0, kRed}},
    };
    for (const Case& c : cases) {
        PixelMapDesc desc;
        desc.baseAddress = const_cast<uint8_t*>(c.row.data());
        desc.width = 5;
        desc.height = 1;
        desc.depth = c.depth;
        desc.rowBytes = uint16_t(c.row.size());
        desc.colorTable = table;
        desc.colorCount = 3;
        ASSERT_TRUE(IsReadablePixelMap(desc)) << c.depth;
        uint8_t out[16] = {};
        ConvertSameSize(desc, ConvertedForm::kTrueColor, false, out);
        for (int x = 0; x < 5; x++) {
            const uint32_t got = uint32_t(out[3 * x + 2]) << 16 | out[3 * x + 1] << 8 | out[3 * x];
            EXPECT_EQ(got, c.colors[size_t(x)]) << "depth " << c.depth << " pixel " << x;
        }
        // A row one byte short of the five pixels is not read at all.
        desc.rowBytes = uint16_t(c.row.size() - 1);
        EXPECT_FALSE(IsReadablePixelMap(desc)) << c.depth;
    }
}

TEST_F(PixelMapDrawingTest, PaletteIndexFormUsesTheButtonFaceForIcons) {
    UseScreenMode(8);
    GetUISettings().colors[0] = RGB16{0xC000, 0xC000, 0xC000};
    // An 8-bit DIB of three pixels: entry 1 is the face colour, entry 148 red, entry 2
    // a cube colour.
    std::vector<uint8_t> dib(40 + 1024 + 4, 0);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 3;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    std::memcpy(dib.data(), &header, 40);
    auto entry = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        dib[40 + 4 * i] = b, dib[41 + 4 * i] = g, dib[42 + 4 * i] = r;
    };
    entry(1, 0xC0, 0xC0, 0xC0);
    entry(148, 0xFF, 0, 0);
    entry(2, 0x33, 0x66, 0x99);
    dib[1064] = 1, dib[1065] = 148, dib[1066] = 2;
    auto info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    HDC screen = gScreenPalette->screenDC;
    for (bool transparent : {false, true}) {
        uint8_t* out = ConvertToPaletteIndices(info, screen, false, transparent);
        ASSERT_NE(out, nullptr);
        const uint8_t* bits = out + 40 + 512;
        EXPECT_EQ(bits[0], 7);
        EXPECT_EQ(bits[1], transparent ? 7 : 200);
        EXPECT_EQ(bits[2], 71);
        ReleaseConversionBuffer(out);
    }
    // A true-colour context takes no index form.
    UseScreenMode(32);
    EXPECT_EQ(ConvertToPaletteIndices(info, gScreenPalette->screenDC, false, false), nullptr);
}

TEST_F(PixelMapDrawingTest, UnreadablePixelMapsDrawNothing) {
    PixelMap32 map(4, 1, {kRed, kRed, kRed, kRed});
    map.desc.rowBytes = 8;  // shorter than a row
    TargetPort port(8, 8);
    RWinOffscreenBitmap* bitmap = SetUpFor(map.desc, port);
    bitmap->CopyToPort(&port, {0, 0, 1, 4}, {0, 0, 1, 4}, 0);
    EXPECT_EQ(port.Pixel(0, 0), RGB(255, 255, 255));
    PixelMapDesc none = map.desc;
    none.baseAddress = nullptr;
    bitmap->SetPixMap(none);
    bitmap->CopyToPort(&port, {0, 0, 1, 4}, {0, 0, 4, 16}, 0);
    EXPECT_EQ(port.Pixel(0, 0), RGB(255, 255, 255));
}

TEST_F(PixelMapDrawingTest, LargerPixelMapsAfterSetupGetARoomierBuffer) {
    PixelMap32 small(2, 2, std::vector<uint32_t>(4, kRed));
    std::vector<uint32_t> many(200 * 100, kBlue);
    PixelMap32 large(200, 100, many);
    TargetPort port(200, 100);
    RWinOffscreenBitmap* bitmap = SetUpFor(small.desc, port);
    bitmap->SetPixMap(large.desc);
    bitmap->CopyToPort(&port, {0, 0, 100, 200}, {0, 0, 100, 200}, 0);
    EXPECT_EQ(port.Pixel(199, 99), Ref(kBlue));
}

}  // namespace
