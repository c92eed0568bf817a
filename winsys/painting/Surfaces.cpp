/*
 * Holds the pixels of top-level windows and reports their changes to a host that can be exchanged.
 * A child window is drawn into the surface of its top-level window, so areas and clips are given
 * relative to that window's corner on the screen. Damage gathers in the surface until
 * PresentWindowSurface empties it and passes the part inside the surface to the host. CurrentHost
 * falls back on one that shows nothing, so the code here can call it without testing for null.
 */
#include <chrono>
#include <thread>

#include "winsys/gdi/WindowDC.h"
#include "winsys/painting/HostAccess.h"
#include "winsys/painting/Painting.h"

namespace {

// Without a display nothing is shown and no input arrives but what is injected.
class HeadlessHost : public WindowHost {
public:
    void SurfaceCreated(HWND, const WindowSurface&) override {}
    void SurfaceDestroyed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&, bool) override {}
    void Present(HWND, const WindowSurface&, const RECT&) override {}
    // The all-ones timeout returns at once: taken as milliseconds it would sleep for about 49
    // days, with no input to cut it short.
    bool WaitForInput(DWORD timeout) override {
        if (timeout != 0xFFFFFFFF) std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        return false;
    }
};

// Borrowed, not owned: nothing here deletes it, so a host must be taken out with
// SetWindowHost(nullptr) before it goes.
WindowHost* installedHost = nullptr;

// The surface keeps what it showed where the new size still covers it.
void Resize(WindowSurface& surface, int32_t width, int32_t height) {
    // An unchanged size keeps both the pixels and the waiting damage, as when a window is only
    // moved.
    if (surface.width == width && surface.height == height) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Copied pixel by pixel because the row length changes: from width 4 to width 6, the pixel at
    // x 1, y 2 moves from index 9 to index 13. What the old surface did not cover stays 0.
    for (int32_t y = 0; y < std::min(height, surface.height); ++y)
        for (int32_t x = 0; x < std::min(width, surface.width); ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                surface.pixels[static_cast<size_t>(y) * surface.width + x];
    surface.pixels = std::move(pixels);
    surface.width = width;
    surface.height = height;
    // Damage recorded for the old size is dropped; both callers report the surface to the host
    // right afterwards.
    SetRectEmpty(&surface.damage);
}

}  // namespace

WindowHost& CurrentHost() {
    static HeadlessHost headless;
    return installedHost != nullptr ? *installedHost : headless;
}

bool IsHostInstalled() {
    return installedHost != nullptr;
}

void SetWindowHost(WindowHost* host) {
    installedHost = host;
}

void CreateSurface(Window& window) {
    window.surface = std::make_unique<WindowSurface>();
    Resize(*window.surface, window.rect.right - window.rect.left,
           window.rect.bottom - window.rect.top);
    CurrentHost().SurfaceCreated(window.handle, *window.surface);
}

void DestroySurface(Window& window) {
    // The host is told first, while the surface it was given at creation still exists.
    CurrentHost().SurfaceDestroyed(window.handle);
    window.surface.reset();
}

void SurfaceGeometryChanged(Window& window) {
    if (!window.surface) return;
    Resize(*window.surface, window.rect.right - window.rect.left,
           window.rect.bottom - window.rect.top);
    // Called even when the size stayed the same, since a move or a change of visibility concerns
    // the host too.
    CurrentHost().SurfaceChanged(window.handle, ScreenRect(window), IsShownOnScreen(window.handle));
}

WindowSurface* GetWindowSurface(HWND window) {
    Window* top = LookupWindowRecord(TopLevelOf(window));
    return top != nullptr ? top->surface.get() : nullptr;
}

// Gives the window's whole or client area in surface coordinates. With the top-level window at
// (100, 50) and a 200 by 100 client area starting at (130, 90) on the screen, the area is {30, 40,
// 230, 140}. On false, area is left unset.
bool GetWindowSurfaceArea(HWND window, bool wholeWindow, RECT* area) {
    Window* record = LookupWindowRecord(window);
    Window* top = LookupWindowRecord(TopLevelOf(window));
    if (record == nullptr || top == nullptr || !top->surface) return false;
    const RECT topRect = ScreenRect(*top);
    if (wholeWindow) {
        *area = ScreenRect(*record);
    } else {
        RECT client;
        GetClientRect(window, &client);
        const POINT origin = ClientOriginOnScreen(*record);
        *area = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    OffsetRect(area, -topRect.left, -topRect.top);
    return true;
}

// Drawing may touch what lies in bounds and in none of the excluded rectangles, all in surface
// coordinates. A window that is not drawn on a surface gets empty bounds and no exclusions.
void GetWindowDrawingClip(HWND window, RECT* bounds, std::vector<RECT>* excluded) {
    Window* record = LookupWindowRecord(window);
    Window* top = LookupWindowRecord(TopLevelOf(window));
    excluded->clear();
    if (record == nullptr || top == nullptr || !top->surface || !IsDrawnOnSurface(window)) {
        SetRectEmpty(bounds);
        return;
    }
    const RECT topRect = ScreenRect(*top);
    const auto exclude = [&](HWND other) {
        const Window* shown = LookupWindowRecord(other);
        if (shown == nullptr || (shown->style & WS_VISIBLE) == 0) return;
        RECT rect = ScreenRect(*shown);
        OffsetRect(&rect, -topRect.left, -topRect.top);
        excluded->push_back(rect);
    };
    *bounds = RECT{0, 0, top->surface->width, top->surface->height};
    if ((record->style & WS_CLIPCHILDREN) != 0)
        for (HWND child : record->children) exclude(child);
    // Climbs to the top-level window: each parent's client area narrows the bounds, and at each
    // level the style of the window below decides whether its siblings are cut out.
    for (Window* inner = record; inner != top;) {
        Window* parent = LookupWindowRecord(inner->parent);
        if (parent == nullptr) break;
        RECT client;
        GetWindowSurfaceArea(parent->handle, false, &client);
        IntersectRect(bounds, bounds, &client);
        if ((inner->style & WS_CLIPSIBLINGS) != 0)
            for (HWND sibling : parent->children) {
                // Siblings listed before this window count as lying over it; those after it lie
                // beneath and take nothing away.
                if (sibling == inner->handle) break;
                exclude(sibling);
            }
        inner = parent;
    }
}

void PresentWindowSurface(HWND window) {
    HWND top = TopLevelOf(window);
    Window* record = LookupWindowRecord(top);
    if (record == nullptr || !record->surface || IsRectEmpty(&record->surface->damage)) return;
    RECT area = record->surface->damage;
    RECT bounds{0, 0, record->surface->width, record->surface->height};
    IntersectRect(&area, &area, &bounds);
    // Emptied before the host is called, so that damage added during the call is kept for the next
    // present.
    SetRectEmpty(&record->surface->damage);
    if (!IsRectEmpty(&area)) CurrentHost().Present(top, *record->surface, area);
}

void PresentDrawnSurfaces() {
    // With no host installed the damage stays recorded instead of being used up by the headless
    // one.
    if (!IsHostInstalled()) return;
    // Presenting sends no message: the list of windows stays as it is meanwhile.
    for (HWND top : DesktopRecord().children) PresentWindowSurface(top);
}
