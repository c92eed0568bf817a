#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

constexpr RGB16 kFace{0xC000, 0xC000, 0xC000};
constexpr RGB16 kShadow{0x8000, 0x8000, 0x8000};
constexpr RGB16 kSelection{0x0000, 0x0000, 0x8000};
constexpr RGB16 kSelectedText{0xFFFF, 0xFFFF, 0xFFFF};

constexpr uint32_t Pixel(const RGB16& c) {
    return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

// The icon test files in front of the program's data file (whose default colours 8-bit
// icons use), UI colours of a Windows look, and a 32-bit screen. The shared cache, the
// ports and the bitmaps go after each test, in that order.
class IconCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        SetScreenMode(32);
        InitScreenGraphics();
        data = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(data, nullptr);
        icons = OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/icons.rsrc").c_str());
        ASSERT_NE(icons, nullptr);
        icons->SetNextFile(data);
        SetCurrentResourceFile(icons);
        UISettings& settings = GetUISettings();
        settings.colors[0] = settings.colors[1] = kFace;
        settings.colors[3] = kShadow;
        settings.colors[6] = kSelection;
        settings.colors[7] = kSelectedText;
        settings.platformCode = 0x57494E72;  // 'WINr'
    }
    void TearDown() override {
        FreeIconCache();
        if (window != nullptr) DestroyWindow(window);
        FreePortGlobals();
        DestroyAllOffscreens();
        FreeScreenGraphics();
        CloseResourceFile(icons);
        CloseResourceFile(data);
        InitUISettings();
    }

    // A white window of the size with a port on its context.
    RWinGDPort* OpenWindow(int width, int height) {
        WNDCLASSA iconClass{};
        iconClass.lpfnWndProc = DefWindowProcA;
        iconClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        iconClass.lpszClassName = "IconTestWindow";
        RegisterClassA(&iconClass);
        window = CreateWindowExA(0, "IconTestWindow", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, nullptr, nullptr);
        dc = GetDC(window);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return new RWinGDPort(dc);
    }
    uint32_t At(int x, int y) const {
        const WindowSurface* surface = GetWindowSurface(window);
        return surface->pixels[static_cast<size_t>(y * surface->width + x)] & 0xFFFFFF;
    }
    // An 8-bit bitmap of one colour index, for icons made from bitmaps.
    ROffscreenBitmap* NewFilledBitmap(uint8_t index) {
        ROffscreenBitmap* bitmap = NewOffscreenBitmap();
        bitmap->Allocate(8, 32, 32, false);
        int32_t rowBytes = 0;
        auto* base = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) base[y * rowBytes + x] = index;
        return bitmap;
    }

    RResourceFile* data = nullptr;
    RResourceFile* icons = nullptr;
    HWND window = nullptr;
    HDC dc = nullptr;
};

}  // namespace
