#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

// A white memory context holding a 32-bit bitmap.
struct TargetSurface {
    TargetSurface(int32_t width, int32_t height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~TargetSurface() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP previous = nullptr;
};

// A Win32 port drawing into its own surface (the port goes before the surface).
class TargetPort : private TargetSurface, public RWinGDPort {
public:
    TargetPort(int32_t width, int32_t height)
        : TargetSurface(width, height), RWinGDPort(TargetSurface::dc) {}
    using TargetSurface::dc;
    COLORREF Pixel(int32_t x, int32_t y) const { return ::GetPixel(dc, x, y) & 0xFFFFFF; }
};

// The screen in the given mode with the program's screen graphics made for it.
class ScreenGraphicsTest : public ::testing::Test {
protected:
    void UseScreenMode(int bits) {
        FreeScreenGraphics();
        SetScreenMode(bits);
        InitScreenGraphics();
    }
    // The program's data file is current: 8-bit bitmaps take its default colours.
    void SetUp() override {
        ResetWinsys();
        UseScreenMode(32);
        dataFile = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(dataFile, nullptr) << VELMORA_DATA_FILE;
        SetCurrentResourceFile(dataFile);
    }
    void TearDown() override {
        DestroyAllOffscreens();
        FreePortGlobals();
        FreeScreenGraphics();
        SetScreenMode(32);
        CloseResourceFile(dataFile);
    }

    RResourceFile* dataFile = nullptr;
};

// A top-down 32-bit pixel map over the colours given as 0x00RRGGBB.
struct PixelMap32 {
    PixelMap32(int16_t width, int16_t height, std::vector<uint32_t> colors) {
        for (uint32_t c : colors) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
            bytes.push_back(uint8_t(c >> 16));
            bytes.push_back(0xFF);
        }
        desc.baseAddress = bytes.data();
        desc.width = width;
        desc.height = height;
        desc.depth = 32;
        desc.rowBytes = static_cast<uint16_t>(4 * width);
    }
    std::vector<uint8_t> bytes;
    PixelMapDesc desc;
};

}  // namespace
