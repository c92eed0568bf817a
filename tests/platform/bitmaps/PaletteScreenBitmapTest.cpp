#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/platform/BitmapTestSupport.h"

// Offscreen bitmaps on the 8-bit (palette) and 4-bit screens: their device forms, drawing
// into them through a port and copying them out in every transfer mode. The colours used
// are in both the standard palette and the 16 system colours, so every path keeps them.

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
                   kBlack = RGB(0, 0, 0);

class PaletteScreenBitmapTest : public ScreenGraphicsTest,
                                public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ScreenGraphicsTest::SetUp();
        UseScreenMode(GetParam());
        ASSERT_TRUE(IsScreenPaletteActive());
    }
    RWinOffscreenBitmap* Make() { return static_cast<RWinOffscreenBitmap*>(NewOffscreenBitmap()); }
    // A 24-bit bitmap of 4 x 2 pixels: red, blue, white, black on the top row, the
    // bottom row the other way round.
    RWinOffscreenBitmap* MakeTrueColor() {
        RWinOffscreenBitmap* bitmap = Make();
        bitmap->Allocate(24, 4, 2, false);
        int32_t rowBytes = 0;
        auto* top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
        for (int x = 0; x < 4; x++) {
            Put(top, x, kColors[x]);
            Put(top + rowBytes, x, kColors[3 - x]);
        }
        return bitmap;
    }
    static void Put(uint8_t* row, int x, COLORREF color) {
        row[3 * x] = GetBValue(color);
        row[3 * x + 1] = GetGValue(color);
        row[3 * x + 2] = GetRValue(color);
    }
    static constexpr COLORREF kColors[4] = {kRed, kBlue, kWhite, kBlack};
};

TEST_P(PaletteScreenBitmapTest, TrueColourDeviceFormsKeepTheirColours) {
    RWinOffscreenBitmap* bitmap = MakeTrueColor();
    bitmap->PrepareForScreen();
    HDC memory = bitmap->GetMemoryDC();
    ASSERT_NE(memory, nullptr);
    BITMAP info{};
    GetObjectA(bitmap->GetDeviceBitmap(), sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, GetParam());
    for (int x = 0; x < 4; x++) {
        EXPECT_EQ(GetPixel(memory, x, 0) & 0xFFFFFF, kColors[x]) << x;
        EXPECT_EQ(GetPixel(memory, x, 1) & 0xFFFFFF, kColors[3 - x]) << x;
    }
}

// Each mode gives what its raster operation gives with the bitmap's own colours, over a
// destination of red and white stripes and a blue brush.
TEST_P(PaletteScreenBitmapTest, CopyToPortInEveryMode) {
    const int32_t modes[] = {0, 1, 2, 3, 4, 5, 7};
    const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCAND, 0xB8074A, 0x990066, SRCCOPY, BLACKNESS};
    for (size_t m = 0; m < std::size(modes); m++) {
        TargetPort port(4, 2), reference(4, 2);
        HDC expected = CreateCompatibleDC(nullptr);
        HBITMAP source = CreateCompatibleBitmap(ScreenPaletteDC(), 4, 2);
        HGDIOBJ previous = SelectObject(expected, ToGdiObject(source));
        for (int x = 0; x < 4; x++) {
            SetPixel(expected, x, 0, kColors[x]);
            SetPixel(expected, x, 1, kColors[3 - x]);
            for (int y = 0; y < 2; y++) {
                SetPixel(port.dc, x, y, x % 2 ? kRed : kWhite);
                SetPixel(reference.dc, x, y, x % 2 ? kRed : kWhite);
            }
        }
        HBRUSH brush = CreateSolidBrush(kBlue);
        HBRUSH kept = SelectObject(reference.dc, brush);
        BitBlt(reference.dc, 0, 0, 4, 2, expected, 0, 0, rops[m]);
        SelectObject(reference.dc, kept);
        kept = SelectObject(port.dc, brush);
        RWinOffscreenBitmap* bitmap = MakeTrueColor();
        bitmap->CopyToPort(&port, {0, 0, 2, 4}, {0, 0, 2, 4}, modes[m]);
        SelectObject(port.dc, kept);
        for (int y = 0; y < 2; y++) {
            for (int x = 0; x < 4; x++) {
                EXPECT_EQ(port.Pixel(x, y), reference.Pixel(x, y))
                    << "mode " << modes[m] << " at " << x << ", " << y;
            }
        }
        DeleteObject(brush);
        SelectObject(expected, previous);
        DeleteDC(expected);
        DeleteObject(source);
        delete bitmap;
    }
}

// A pixel map drawn once, then drawn over through a port targeting its bitmap: the next
// copy shows both. The map is larger than the shared conversion block.
TEST_P(PaletteScreenBitmapTest, PortsDrawIntoPixelMapBitmaps) {
    const int16_t width = 300, height = 220;
    PixelMap32 map(width, height, std::vector<uint32_t>(size_t{width} * height, 0x0000FF));
    TargetPort screen(width, height);
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->SetupForDevice(map.desc, &screen);
    bitmap->SetPixMap(map.desc);
    const ShortRect all{0, 0, height, width};
    bitmap->CopyToPort(&screen, all, all, 0);
    EXPECT_TRUE(bitmap->TakeChangedFlag(0, 0, 0));

    RWinGDPort painter(nullptr);
    painter.SetOffscreenTarget(bitmap, 0, 0);
    ASSERT_NE(painter.GetDeviceContext(), nullptr);
    painter.FillRectWithColor({0, 20, 30, 60}, 0xFFFF, 0, 0);
    painter.FillRectWithColor({height - 1, width - 1, height, width}, 0, 0, 0);
    painter.SetOffscreenTarget(nullptr, 0, 0);

    bitmap->CopyToPort(&screen, all, all, 0);
    EXPECT_EQ(screen.Pixel(20, 0), kRed);
    EXPECT_EQ(screen.Pixel(59, 29), kRed);
    EXPECT_EQ(screen.Pixel(60, 29), kBlue);
    EXPECT_EQ(screen.Pixel(0, 0), kBlue);
    EXPECT_EQ(screen.Pixel(width - 1, height - 1), kBlack);
    EXPECT_EQ(screen.Pixel(width - 2, height - 1), kBlue);
}

// Same size, magnified and reduced, the converted pixel map keeps its colours.
TEST_P(PaletteScreenBitmapTest, PixelMapConversionsKeepTheirColours) {
    PixelMap32 map(8, 8, std::vector<uint32_t>(64, 0xFF0000));
    const struct {
        const char* what;
        ShortRect source, destination;
    } cases[] = {{"same size", {0, 0, 8, 8}, {2, 2, 10, 10}},
                 {"magnified", {0, 0, 8, 8}, {0, 0, 32, 32}},
                 {"reduced", {0, 0, 8, 8}, {0, 0, 4, 4}}};
    for (const auto& c : cases) {
        TargetPort screen(40, 40);
        RWinOffscreenBitmap* bitmap = Make();
        bitmap->SetupForDevice(map.desc, &screen);
        bitmap->SetPixMap(map.desc);
        bitmap->CopyToPort(&screen, c.source, c.destination, 0);
        EXPECT_EQ(screen.Pixel(c.destination.left, c.destination.top), kRed) << c.what;
        EXPECT_EQ(screen.Pixel(c.destination.right - 1, c.destination.bottom - 1), kRed) << c.what;
        EXPECT_EQ(screen.Pixel(c.destination.right, c.destination.bottom), kWhite) << c.what;
        delete bitmap;
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, PaletteScreenBitmapTest, ::testing::Values(8, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

}  // namespace
