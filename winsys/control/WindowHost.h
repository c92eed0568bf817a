#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "winsys/api/WinDef.h"

// Where top-level windows appear. Every top-level window owns a surface: its whole
// window area (frame included) as 32-bit pixels 0x00RRGGBB, rows top to bottom, kept in
// memory by winsys so that drawing and tests work without a display. A host shows the
// surfaces somewhere and feeds the user's input back through the injection functions of
// WinsysControl.h. Without a host installed winsys runs headless.
struct WindowSurface {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    // The part drawn since the last present, in window coordinates; empty when none.
    RECT damage{};
};

class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual void SurfaceCreated(HWND window, const WindowSurface& surface) = 0;
    virtual void SurfaceDestroyed(HWND window) = 0;
    // The window moved, changed size (its surface already has the new size), was shown
    // or was hidden. The rectangle is in screen coordinates.
    virtual void SurfaceChanged(HWND window, const RECT& screenRect, bool shown) = 0;
    virtual void Present(HWND window, const WindowSurface& surface, const RECT& area) = 0;
    // The screen's device context inverted a rectangle (screen coordinates) with a pattern,
    // as drag outlines are drawn; a host showing a real screen inverts it there too, so
    // that the same call again removes it.
    virtual void InvertScreenRect(const RECT&) {}
    // The window's text (Windows-1252) changed; a host names its window after it.
    virtual void TextChanged(HWND, const std::string&) {}
    // The user pressed on the frame to move the window (HTCAPTION) or to size it by an
    // edge (HTLEFT to HTBOTTOMRIGHT). A host whose window manager moves its windows hands
    // the drag to it and answers true; without one the press does nothing more.
    virtual bool BeginMoveOrSize(HWND, LRESULT) { return false; }
    // Waits at most the given milliseconds (0xFFFFFFFF: without limit) for the user's
    // input, injects what arrived, and answers false when no input can ever arrive.
    virtual bool WaitForInput(DWORD timeout) = 0;
};

// Installs the host (null: headless). The host must outlive its installation.
void SetWindowHost(WindowHost* host);

// The surface of the window's top-level ancestor, or null for an invalid window.
WindowSurface* GetWindowSurface(HWND window);

// Shows the damaged part of the surface of the window's top-level ancestor and clears
// the damage. EndPaint does this for the painted area.
void PresentWindowSurface(HWND window);
