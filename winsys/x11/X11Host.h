#pragma once
#include <X11/Xlib.h>

#include <map>
#include <memory>

#include "winsys/control/WindowHost.h"
#include "winsys/x11/X11Input.h"
#include "winsys/x11/X11Manager.h"
#include "winsys/x11/XdndTarget.h"

// Internal to winsys: top-level windows shown on an X display. Each surface gets an X
// window of its size that shows its pixels, frame included; the window manager (when there
// is one) places it without a decoration of its own. The X server's events become winsys
// input: pointer and keys through the injection functions, the window manager's close as
// WM_CLOSE, its moves and resizes as new window positions, its iconifying as minimising,
// focus as activation, and file drops as WM_DROPFILES.
class X11Host : public WindowHost {
public:
    // Null when the display cannot be opened or has no visual for 0x00RRGGBB pixels.
    static std::unique_ptr<X11Host> Open(const char* displayName);
    ~X11Host() override;

    // The X window that shows a top-level window; 0 for none.
    Window XWindowOf(HWND window) const;

    void SurfaceCreated(HWND window, const WindowSurface& surface) override;
    void SurfaceDestroyed(HWND window) override;
    void SurfaceChanged(HWND window, const RECT& screenRect, bool shown) override;
    void Present(HWND window, const WindowSurface& surface, const RECT& area) override;
    bool WaitForInput(DWORD timeout) override;
    // Inverted on the root window over every window, in the outline's dark grey.
    void InvertScreenRect(const RECT& rect) override;
    void TextChanged(HWND window, const std::string& text) override;
    bool BeginMoveOrSize(HWND window, LRESULT hit) override;

private:
    struct Shown {
        Window xwindow = 0;
        GC gc = nullptr;
        RECT rect{};  // in screen coordinates, as last agreed with the server
        bool mapped = false;
        bool framed = false;           // reparented by a window manager
        bool popUp = false;            // override-redirect: a menu, a drop-down list or a tip
        bool iconic = false;           // iconified by us or by the manager
        unsigned long moveSerial = 0;  // the request that last moved or sized it
    };

    X11Host(Display* display, Visual* visual, int depth);
    HWND Find(Window xwindow) const;
    void Dispatch(XEvent& event);
    void Configured(HWND window, const XConfigureEvent& configure);
    void StateChanged(HWND window);
    void Put(const Shown& shown, const WindowSurface& surface, RECT area);

    Display* display_;
    Visual* visual_;
    int depth_;
    Colormap colormap_;
    Atom protocols_;
    Atom deleteWindow_;
    std::map<HWND, Shown> windows_;
    XdndTarget dnd_;
    X11Input input_;
    X11Manager manager_;
};

// The host that UseX11DisplayIfAvailable installed; null when headless.
X11Host* CurrentX11Host();
