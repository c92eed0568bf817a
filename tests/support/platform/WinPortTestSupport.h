#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformHooks.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/ports/WinColors.h"
#include "winsys/api/WinUser.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white 32-bit memory context to draw into and read back.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<const uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
        Clear(RGB(255, 255, 255));
    }
    ~MemoryCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    void Clear(COLORREF color) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) ::SetPixel(dc_, x, y, color);
    }
    // Straight from the bits, whatever the context's origin.
    COLORREF At(int x, int y) const {
        const uint32_t pixel = bits_[y * width_ + x];
        return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
                   static_cast<BYTE>(pixel));
    }
    bool IsWhite(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
    // One row: '#' black, '.' white, '?' any other colour.
    std::string Row(int y, int from, int to) const {
        std::string row;
        for (int x = from; x < to; ++x) {
            COLORREF c = At(x, y);
            row += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        return row;
    }
    int CountNotWhite(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += IsWhite(x, y) ? 0 : 1;
        return count;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HBITMAP previous_;
    const uint32_t* bits_ = nullptr;
};

// The screen graphics and the UI fonts exist for every test, as after start-up, and
// every port, pen and font is gone after it. Each test file names its own fixture after it.
class WinPortFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlatformHooks();
        InitScreenGraphics();
        CreateUIFonts();
    }
    void TearDown() override {
        FreePortGlobals();
        FreeScreenGraphics();
        SetScreenMode(32);
    }
    // Starts the screen graphics again for a screen of the depth.
    static void UseScreenMode(int bits) {
        FreeScreenGraphics();
        SetScreenMode(bits);
        InitScreenGraphics();
    }
};

}  // namespace
