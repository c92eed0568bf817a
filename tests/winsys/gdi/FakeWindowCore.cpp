// A stand-in for the window core, enough for GDI tests: windows are numbers, each with a
// surface and a client area placed inside it.

#include "tests/winsys/gdi/FakeWindowCore.h"

#include <cstddef>
#include <map>

namespace {

struct FakeWindow {
    WindowSurface surface;
    RECT client;
};

// Created on first use. Map entries do not move when others come or go, so a surface pointer stays
// valid until its own window is destroyed.
std::map<uintptr_t, FakeWindow>& Windows() {
    static std::map<uintptr_t, FakeWindow> windows;
    return windows;
}

}  // namespace

// Handles count up from 0x1000 and are not used twice, so the handle of a destroyed window finds
// nothing rather than a newer window. client is in surface coordinates.
HWND MakeFakeWindow(int32_t width, int32_t height, const RECT& client) {
    static uintptr_t next = 0x1000;
    FakeWindow& window = Windows()[next];
    window.surface.width = width;
    window.surface.height = height;
    window.surface.pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFF);
    window.client = client;
    return reinterpret_cast<HWND>(next++);
}

void DestroyFakeWindow(HWND window) {
    Windows().erase(reinterpret_cast<uintptr_t>(window));
}

WindowSurface* GetWindowSurface(HWND window) {
    auto found = Windows().find(reinterpret_cast<uintptr_t>(window));
    return found == Windows().end() ? nullptr : &found->second.surface;
}

// For an unknown window, area is left untouched.
bool GetWindowSurfaceArea(HWND window, bool wholeWindow, RECT* area) {
    auto found = Windows().find(reinterpret_cast<uintptr_t>(window));
    if (found == Windows().end()) return false;
    const FakeWindow& w = found->second;
    *area = wholeWindow ? RECT{0, 0, w.surface.width, w.surface.height} : w.client;
    return true;
}
