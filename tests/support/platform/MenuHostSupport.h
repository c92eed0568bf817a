#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/MenuTracking.h"
#include "platform/windowprocs/OwnerDrawnItems.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace test_support {

// A window that stands in for the frame: its procedure filters as the program's do while
// a menu tracks, measures and draws owner-drawn menu items, and keeps their draw records.
class MenuHost {
public:
    MenuHost() {
        drawn_ = &drawn;
        WNDCLASSA host{0, Procedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "MenuHost"};
        RegisterClassA(&host);
        window = CreateWindowExA(0, "MenuHost", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        SetShellWindows(window, nullptr);
        GetMenuTrackingState() = {};
    }
    ~MenuHost() {
        SetShellWindows(nullptr, nullptr);
        drawn_ = nullptr;
    }
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // The last draw record of the item.
    const DRAWITEMSTRUCT* LastDrawn(UINT item) const {
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->itemID == item) return &*it;
        return nullptr;
    }

    // The menu windows shown now.
    static std::vector<HWND> ShownMenus() {
        std::vector<HWND> menus;
        EnumWindows(
            [](HWND w, LPARAM data) {
                char name[16] = {};
                GetClassNameA(w, name, sizeof name);
                if (std::string(name) == "#32768" && IsWindowVisible(w))
                    reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&menus));
        return menus;
    }
    // A point of a menu's client area on the screen.
    static POINT OnScreen(HWND menu, POINT point) {
        ClientToScreen(menu, &point);
        return point;
    }
    static COLORREF PixelOf(HWND window, int x, int y) {
        HDC dc = GetDC(window);
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return pixel;
    }
    // Writes the window's pixels to a PNG in the tests' temporary folder.
    static bool SavePng(HWND window, const char* name) {
        const WindowSurface* surface = GetWindowSurface(window);
        return surface != nullptr &&
               WriteSurfacePng((::testing::TempDir() + name).c_str(), *surface);
    }

    HWND window = nullptr;
    std::vector<DRAWITEMSTRUCT> drawn;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The program's windows paint their views here, tracking or not.
        if (message == WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
        LRESULT result = 0;
        if (FilterModalMessage(window, message, wParam, lParam, &result)) return result;
        if (message == WM_DRAWITEM && drawn_ != nullptr)
            drawn_->push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (HandleOwnerDrawnMenuMessage(message, lParam, &result)) return result;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static inline std::vector<DRAWITEMSTRUCT>* drawn_ = nullptr;
};

}  // namespace test_support
