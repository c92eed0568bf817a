/*
 * Tests the screen palette at several colour depths, the dither patterns and brushes made from it,
 * and its realisation in windows. UseScreenMode sets up the globals gScreenPalette and
 * gPaletteIndexMap for a depth, and the tests then read them directly. FreeScreenGraphics resets
 * the palette and cursor cache pointers to null, so nothing may go through gScreenPalette after
 * it. Brushes are checked by painting them into a small bitmap in memory.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/palette/ScreenPalette.h"
#include "tests/support/platform/BitmapTestSupport.h"

namespace {

class ScreenPaletteTest : public ScreenGraphicsTest {};

// True when each of the 256 indexes maps to itself, so that no pixel value needs translating.
bool IsIdentityMap() {
    for (int i = 0; i < 256; i++) {
        if (gPaletteIndexMap[i] != i) return false;
    }
    return true;
}

TEST_F(ScreenPaletteTest, PaletteScreenGetsTheStandardPalette) {
    UseScreenMode(8);
    ASSERT_NE(gScreenPalette, nullptr);
    EXPECT_EQ(gScreenPalette->active, 1);
    EXPECT_EQ(gScreenPalette->freeEntries, 236);
    EXPECT_EQ(gScreenPalette->redLevels, 6);
    EXPECT_EQ(gScreenPalette->blueStep, 51);
    ASSERT_NE(gScreenPalette->palette, nullptr);
    // 246 entries are 20 system colours, the 216 cube colours at 20 to 235 and ten greys at 236 to
    // 245.
    PALETTEENTRY entries[246];
    ASSERT_EQ(GetPaletteEntries(gScreenPalette->palette, 0, 246, entries), 246u);
    const auto& system = SystemPaletteEntries();
    for (int i = 0; i < 20; i++) EXPECT_EQ(entries[i].peRed, system[i].peRed) << i;
    auto rgb = [&](int i) { return RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue); };
    EXPECT_EQ(rgb(20), RGB(0, 0, 0));
    EXPECT_EQ(rgb(20 + 36 * 1 + 6 * 2 + 3), RGB(51, 102, 153));
    EXPECT_EQ(rgb(235), RGB(255, 255, 255));
    EXPECT_EQ(rgb(236), RGB(0x11, 0x11, 0x11));
    EXPECT_EQ(rgb(245), RGB(0xEE, 0xEE, 0xEE));
    EXPECT_TRUE(IsIdentityMap());
    // The button face (192, 192, 192) is system entry 7.
    EXPECT_EQ(gButtonFaceIndex, 7);
    // Realised: the cube's colours are on the screen.
    EXPECT_EQ(SystemPaletteColor(NearestSystemIndex(RGB(51, 102, 153), false)), RGB(51, 102, 153));
}

TEST_F(ScreenPaletteTest, SixteenColourScreenMapsTheCubeToTheSystemColours) {
    UseScreenMode(4);
    EXPECT_EQ(gScreenPalette->active, 1);
    // With no buffer to fill, GetPaletteEntries answers the size of the palette.
    EXPECT_EQ(GetPaletteEntries(gScreenPalette->palette, 0, 0, nullptr), 16u);
    EXPECT_EQ(gPaletteIndexMap[20], 0);           // black
    EXPECT_EQ(gPaletteIndexMap[235], 15);         // white
    EXPECT_EQ(gPaletteIndexMap[20 + 36 * 5], 9);  // red
    // Indexes outside the cube and the greys map to 0.
    for (int i = 0; i < 20; i++) EXPECT_EQ(gPaletteIndexMap[i], 0);
    for (int i = 246; i < 256; i++) EXPECT_EQ(gPaletteIndexMap[i], 0);
}

// No UseScreenMode call here: the test looks at the state the fixture starts with.
TEST_F(ScreenPaletteTest, TrueColourScreenHasNoPalette) {
    EXPECT_EQ(gScreenPalette->active, 0);
    EXPECT_EQ(gScreenPalette->palette, nullptr);
    EXPECT_EQ(gScreenPalette->paletteRecord, nullptr);
    EXPECT_TRUE(IsIdentityMap());
    EXPECT_EQ(gWindowsVersion.version, 400);
    EXPECT_NE(gCursorCache, nullptr);
}

TEST_F(ScreenPaletteTest, ReleaseLeavesNothingBehind) {
    UseScreenMode(8);
    FreeScreenGraphics();
    EXPECT_EQ(gScreenPalette, nullptr);
    EXPECT_EQ(gCursorCache, nullptr);
}

// Each expanded pixel is one byte, so the sum counts the set ones. Level 4 sets 32 of 64, half of
// the square.
TEST(DitherPatternTest, ExpandedPatternsSetTheirShareOfPixels) {
    for (int level = 0; level < kDitherLevels; level++) {
        uint8_t pixels[64];
        ExpandPattern8x8(kDitherPatternRows[level], pixels);
        int set = 0;
        for (uint8_t p : pixels) set += p;
        EXPECT_EQ(set, 8 * level) << level;
    }
    uint8_t pixels[64];
    ExpandPattern8x8(kDitherPatternRows[1], pixels);
    // 0x88 is 10001000 in binary, which sets columns 0 and 4.
    EXPECT_EQ(pixels[0], 1);  // 0x88: leftmost first
    EXPECT_EQ(pixels[4], 1);
    EXPECT_EQ(pixels[16 + 2], 1);  // 0x22 in row 2
    EXPECT_EQ(pixels[1], 0);
}

// Paints an 8 x 8 brush into a 24-bit DIB and answers its pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> PaintBrush(HBRUSH brush, COLORREF text, COLORREF background) {
    // A 40-byte header and eight rows of 24 bytes. Eight pixels of three bytes already fill a
    // multiple of four, so rows need no padding and pixel i starts at 3 x i.
    std::vector<uint8_t> dib(40 + 8 * 24, 0);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 8;
    // A negative height stores the top row first.
    header.biHeight = -8;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, 40);
    // The device context draws into the buffer passed as its device data, so the pixels can be
    // read straight from dib afterwards.
    HDC dc = CreateDCA("DIB", nullptr, nullptr, reinterpret_cast<const DEVMODEA*>(dib.data()));
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    RECT all{0, 0, 8, 8};
    FillRect(dc, &all, brush);
    DeleteDC(dc);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 64; i++) {
        const uint8_t* p = dib.data() + 40 + 3 * i;
        // A 24-bit DIB stores blue, green, red.
        pixels.push_back(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    }
    return pixels;
}

TEST_F(ScreenPaletteTest, DitherBrushesMixTheirTwoColoursByLevel) {
    // Components have 16 bits; 0xFF00 comes out as 0xFF in the 24-bit result.
    RGB16 a{0xFF00, 0, 0}, b{0, 0, 0xFF00};
    HBRUSH plain = gScreenPalette->MakeDitherBrush(0, a, b);
    // Level 0 has no set bits, so the first colour fills the square. The black text and background
    // colours passed here must not show.
    for (uint32_t p : PaintBrush(plain, 0, 0)) EXPECT_EQ(p, 0xFF0000u);
    DeleteObject(plain);
    HBRUSH checker = gScreenPalette->MakeDitherBrush(4, a, b);
    std::vector<uint32_t> pixels = PaintBrush(checker, 0, 0);
    for (int y = 0; y < 8; y++) {
        // 0x55 leaves the even columns of the top row clear, and clear bits take the first colour,
        // red.
        for (int x = 0; x < 8; x++) {
            // The brush's rows are stored bottom-up: its top row is pattern row 7 (0x55).
            EXPECT_EQ(pixels[8 * y + x], (x + y) % 2 == 0 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
        }
    }
    DeleteObject(checker);
}

TEST_F(ScreenPaletteTest, PatternBrushDrawsZeroBitsInTheTextColour) {
    HBRUSH brush = gScreenPalette->MakePatternBrush(2);
    std::vector<uint32_t> pixels = PaintBrush(brush, RGB(0, 255, 0), RGB(0, 0, 255));
    // Row 0 is 0xAA: set bits on even columns; row 1 is empty.
    EXPECT_EQ(pixels[0], 0x0000FFu);
    // Column 1 is a clear bit and takes the text colour, while the set bit at column 0 took the
    // background colour.
    EXPECT_EQ(pixels[1], 0x00FF00u);
    for (int x = 0; x < 8; x++) EXPECT_EQ(pixels[8 + x], 0x00FF00u);
    DeleteObject(brush);
}

// Realising repaints the whole window, except when the window itself caused the change,
// and does nothing without a screen palette.
TEST_F(ScreenPaletteTest, WindowsRealizeThePaletteUnlessTheyCausedTheChange) {
    UseScreenMode(8);
    WNDCLASSA paletteClass{0,       DefWindowProcA, 0,       0,       nullptr,
                           nullptr, nullptr,        nullptr, nullptr, "PaletteTestWindow"};
    ASSERT_NE(RegisterClassA(&paletteClass), 0);
    HWND window = CreateWindowExA(0, "PaletteTestWindow", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                  50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Not a real window, just a handle that differs from the one under test.
    HWND other = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    auto realizedIn = [window](UINT message, HWND cause) {
        // Clears any pending update first, so that an update rectangle found afterwards comes from
        // this call alone.
        ValidateRect(window, nullptr);
        EXPECT_EQ(RealizeScreenPaletteInWindow(window, message, reinterpret_cast<WPARAM>(cause)),
                  0);
        RECT update{};
        // A popup without a border has a client area as large as the window, so a full repaint is
        // 100 x 50.
        return GetUpdateRect(window, &update, FALSE) != FALSE &&
               update.right - update.left == 100 && update.bottom - update.top == 50;
    };
    // WM_PALETTECHANGED carries the window that caused it in wParam. Answering its own change
    // would make the window realise again and again.
    EXPECT_FALSE(realizedIn(WM_PALETTECHANGED, window));
    EXPECT_TRUE(realizedIn(WM_PALETTECHANGED, other));
    EXPECT_TRUE(realizedIn(WM_QUERYNEWPALETTE, nullptr));
    FreeScreenGraphics();
    EXPECT_FALSE(realizedIn(WM_QUERYNEWPALETTE, nullptr));
    DestroyWindow(window);
}

}  // namespace
