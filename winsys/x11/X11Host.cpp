/*
 * Shows each top-level surface in an X window and turns the display's events into winsys calls.
 * The records in windows_ tie the two sides together: surface calls and X events both compare with
 * a record and update it before acting, so that a change made on one side does not come back from
 * the other as a new one. WaitForInput drains the connection into Dispatch, which offers an event
 * to the drop target, then to the input, and then handles what concerns the window itself.
 * SurfaceCreated has to come first for a window; the other calls ignore a window without a record.
 */
#include "winsys/x11/X11Host.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <vector>

#include "winsys/api/WinUser.h"
#include "winsys/input/Activation.h"
#include "winsys/system/WorkArea.h"
#include "winsys/x11/ManagedWindow.h"

namespace {

constexpr DWORD kWaitForever = 0xFFFFFFFF;
// StructureNotifyMask brings the ConfigureNotify and ReparentNotify that Dispatch handles,
// PropertyChangeMask the manager's state changes and FocusChangeMask the activation.
constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                            FocusChangeMask | PropertyChangeMask;

// Surfaces hold 0x00RRGGBB; a visual with exactly those masks takes them as they are.
bool FindVisual(Display* display, XVisualInfo& found) {
    int screen = DefaultScreen(display);
    // Depth 24 is tried first; only a 32-bit visual makes Put fill in the alpha byte.
    for (int depth : {24, 32}) {
        if (XMatchVisualInfo(display, screen, depth, TrueColor, &found) != 0 &&
            found.red_mask == 0xFF0000 && found.green_mask == 0xFF00 && found.blue_mask == 0xFF)
            return true;
    }
    return false;
}

// A protocol error (a window that went away meanwhile, a bad drop source) costs the one
// request, never the program.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// X windows cannot be empty; a surface without area is shown one pixel large.
unsigned XSize(int size) {
    return static_cast<unsigned>(std::max(size, 1));
}

}  // namespace

std::unique_ptr<X11Host> X11Host::Open(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) return nullptr;
    XVisualInfo visual;
    if (!FindVisual(display, visual)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // The handler counts for the whole process and errors arrive after their requests, so it is
    // set before the constructor sends the first ones.
    XSetErrorHandler(IgnoreError);
    return std::unique_ptr<X11Host>(new X11Host(display, visual.visual, visual.depth));
}

X11Host::X11Host(Display* display, Visual* visual, int depth)
    : display_(display),
      visual_(visual),
      depth_(depth),
      colormap_(XCreateColormap(display, DefaultRootWindow(display), visual, AllocNone)),
      protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      deleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False)),
      dnd_(display),
      input_(display),
      manager_(display) {
    // The manager's constructor has already selected property notices on the root, so a change
    // after this first reading is still announced.
    manager_.TakeWorkArea();
}

// The server's objects are released while the connection is open. The members dnd_, input_ and
// manager_ are destroyed after this body, when it is closed, so their destructors must not send
// requests.
X11Host::~X11Host() {
    SetWorkArea(nullptr);
    for (auto& [window, shown] : windows_) {
        XFreeGC(display_, shown.gc);
        XDestroyWindow(display_, shown.xwindow);
    }
    XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
}

Window X11Host::XWindowOf(HWND window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? 0 : found->second.xwindow;
}

void X11Host::InvertScreenRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    constexpr unsigned long kOutlineGrey = 0x404040;
    XGCValues values{};
    // Exclusive-or undoes itself: white 0xFFFFFF turns to 0xBFBFBF, and a second call with the
    // same rectangle turns it back.
    values.function = GXxor;
    values.foreground = kOutlineGrey;
    // Without this the root's drawing would be clipped away wherever a window covers it.
    values.subwindow_mode = IncludeInferiors;
    const Window root = DefaultRootWindow(display_);
    GC gc = XCreateGC(display_, root, GCFunction | GCForeground | GCSubwindowMode, &values);
    XFillRectangle(display_, root, gc, rect.left, rect.top, XSize(Width(rect)),
                   XSize(Height(rect)));
    XFreeGC(display_, gc);
    XFlush(display_);
}

// The map is keyed by HWND, so this is a linear search. Null is a normal answer: the root window
// has no record, and events may still be queued for a window already destroyed.
HWND X11Host::Find(Window xwindow) const {
    for (const auto& [window, shown] : windows_)
        if (shown.xwindow == xwindow) return window;
    return nullptr;
}

void X11Host::SurfaceCreated(HWND window, const WindowSurface& surface) {
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap_;
    // A window whose visual differs from its parent's needs its own colormap and border pixel, or
    // the server refuses it with BadMatch.
    attributes.border_pixel = 0;
    // With no background the server does not clear exposed parts before Put fills them.
    attributes.background_pixmap = None;
    attributes.event_mask = kEventMask;
    // The role is read once; SurfaceChanged and Dispatch go by the stored popUp afterwards.
    const bool popUp = IsPopUpRole(DescribeManagedWindow(window).role);
    attributes.override_redirect = popUp ? True : False;
    Window xwindow = XCreateWindow(
        display_, DefaultRootWindow(display_), 0, 0, XSize(surface.width), XSize(surface.height), 0,
        depth_, InputOutput, visual_,
        CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask | CWOverrideRedirect, &attributes);
    XSetWMProtocols(display_, xwindow, &deleteWindow_, 1);
    dnd_.Advertise(xwindow);
    // The window starts unmapped at 0,0; SurfaceChanged places and maps it.
    Shown& shown = windows_[window];
    shown.xwindow = xwindow;
    shown.gc = XCreateGC(display_, xwindow, 0, nullptr);
    shown.rect = RECT{0, 0, surface.width, surface.height};
    shown.popUp = popUp;
}

void X11Host::SurfaceDestroyed(HWND window) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    XFreeGC(display_, found->second.gc);
    XDestroyWindow(display_, found->second.xwindow);
    windows_.erase(found);
    XFlush(display_);
}

// The position is the user's, so that a window manager places the window there. A
// minimised window keeps its place and size on the display and is iconified there; the
// manager's map of it brings it back.
void X11Host::SurfaceChanged(HWND window, const RECT& screenRect, bool shown) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    Shown& record = found->second;
    const bool minimized = IsIconic(window) != FALSE;
    // The record takes the new rectangle before the request goes out, so the notice that answers
    // it compares equal in Configured.
    if (!minimized && !EqualRect(&record.rect, &screenRect)) {
        record.rect = screenRect;
        if (!record.popUp) manager_.SizeHints(record.xwindow, window, screenRect);
        // NextRequest gives the serial of the very next request, so nothing may be sent between
        // these two lines; SizeHints sends a request of its own and has to stay above.
        record.moveSerial = NextRequest(display_);
        XMoveResizeWindow(display_, record.xwindow, screenRect.left, screenRect.top,
                          XSize(Width(screenRect)), XSize(Height(screenRect)));
    }
    if (shown != record.mapped) {
        record.mapped = shown;
        // Mapping starts from the normal state. A window first shown while minimised is therefore
        // mapped here and iconified by the step below, which finds iconic false.
        record.iconic = false;
        if (shown) {
            // The manager reads these properties when the window is mapped, so they are written
            // first.
            manager_.Describe(record.xwindow, window, record.rect,
                              XWindowOf(GetWindow(window, GW_OWNER)));
            if (record.popUp)
                XMapRaised(display_, record.xwindow);
            else
                XMapWindow(display_, record.xwindow);
        } else {
            // Unlike a plain unmap, withdrawing also tells the manager to let go of a window that
            // is iconified and so already unmapped.
            XWithdrawWindow(display_, record.xwindow, DefaultScreen(display_));
        }
    }
    if (shown && minimized != record.iconic) {
        record.iconic = minimized;
        if (minimized)
            XIconifyWindow(display_, record.xwindow, DefaultScreen(display_));
        else
            XMapWindow(display_, record.xwindow);
    }
    XFlush(display_);
}

void X11Host::TextChanged(HWND window, const std::string& text) {
    const Window xwindow = XWindowOf(window);
    if (xwindow == 0) return;
    manager_.Name(xwindow, text);
    XFlush(display_);
}

bool X11Host::BeginMoveOrSize(HWND window, LRESULT hit) {
    const Window xwindow = XWindowOf(window);
    POINT cursor{};
    return xwindow != 0 && GetCursorPos(&cursor) && manager_.MoveOrSize(xwindow, hit, cursor);
}

// Drawing before the window is mapped would be lost; the Expose that follows the mapping draws it
// from the surface.
void X11Host::Present(HWND window, const WindowSurface& surface, const RECT& area) {
    auto found = windows_.find(window);
    if (found == windows_.end() || !found->second.mapped) return;
    Put(found->second, surface, area);
    XFlush(display_);
}

void X11Host::Put(const Shown& shown, const WindowSurface& surface, RECT area) {
    RECT bounds{0, 0, surface.width, surface.height};
    // The area is a copy, cut here to the surface so that the row arithmetic below stays inside
    // the pixels. With width 100, area.top 10 and area.left 5, row y = 2 starts at 12 * 100 + 5 =
    // 1205.
    if (!IntersectRect(&area, &area, &bounds)) return;
    int width = Width(area);
    int height = Height(area);
    // A 32-bit visual reads the top byte as alpha: the surface is opaque.
    uint32_t opaque = depth_ == 32 ? 0xFF000000u : 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row =
            surface.pixels.data() + static_cast<size_t>(area.top + y) * surface.width + area.left;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = row[x] | opaque;
    }
    // The image lives on the stack and borrows the vector's memory, so it must not go to
    // XDestroyImage, which would free both.
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(pixels.data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth_;
    image.bytes_per_line = width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    // XInitImage checks the fields and fills in the functions XPutImage calls, so it comes after
    // all of them are set.
    if (XInitImage(&image) == 0) return;
    XPutImage(display_, shown.xwindow, shown.gc, &image, 0, 0, area.left, area.top,
              static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool X11Host::WaitForInput(DWORD timeout) {
    XFlush(display_);
    // Events Xlib has already read no longer make the socket readable, so its queue is checked
    // before poll, which could otherwise sleep on them. A timeout of 0 skips the wait and only
    // drains.
    if (XPending(display_) == 0 && timeout != 0) {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // poll takes a signed count, with -1 for no limit; a longer finite timeout is cut to the
        // largest int instead of turning negative.
        int milliseconds =
            timeout == kWaitForever ? -1 : static_cast<int>(std::min<DWORD>(timeout, 0x7FFFFFFF));
        poll(&connection, 1, milliseconds);
    }
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Dispatch(event);
    }
    return true;
}

void X11Host::Dispatch(XEvent& event) {
    if (event.type == PropertyNotify && manager_.IsWorkAreaChange(event.xproperty))
        manager_.TakeWorkArea();
    // A press raises and activates the window through the manager too.
    if (event.type == ButtonPress) {
        HWND pressed = Find(event.xbutton.window);
        if (pressed != nullptr && !windows_[pressed].popUp)
            manager_.Activate(event.xbutton.window, event.xbutton.time);
    }
    // The input handler notes FocusIn but answers false, so the event still reaches the switch
    // below.
    if (dnd_.Handle(event) || input_.Handle(event)) return;
    HWND window = Find(event.xany.window);
    if (window == nullptr) return;
    switch (event.type) {
        case PropertyNotify:
            if (manager_.IsStateChange(event.xproperty)) StateChanged(window);
            break;
        case Expose:
            if (WindowSurface* surface = GetWindowSurface(window))
                Put(windows_[window], *surface,
                    RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                         event.xexpose.y + event.xexpose.height});
            break;
        case ConfigureNotify:
            Configured(window, event.xconfigure);
            break;
        case ReparentNotify:
            // Any parent but the root counts as a manager's frame; being put back on the root
            // clears the flag. Configured relies on it to judge positions.
            windows_[window].framed = event.xreparent.parent != DefaultRootWindow(display_);
            break;
        case ClientMessage:
            // Posted, not sent: the window handles the close from its message queue and not in the
            // middle of this dispatch.
            if (event.xclient.message_type == protocols_ && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_)
                PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        case FocusIn:
            // Focus that merely follows the pointer, or comes back from inside, activates
            // nothing.
            if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyPointer &&
                event.xfocus.detail != NotifyInferior && GetActiveWindow() != window)
                ActivateTopLevel(window, WA_ACTIVE);
            break;
        default:
            break;
    }
}

// The manager iconified the window or brought it back.
void X11Host::StateChanged(HWND window) {
    Shown& shown = windows_[window];
    const bool iconic = manager_.IsIconified(shown.xwindow);
    // An unmapped window was hidden by us, which is no minimising. Equal states are the echo of
    // our own request. The record changes before ShowWindow, so a SurfaceChanged that results
    // finds nothing left to ask of the manager.
    if (!shown.mapped || iconic == shown.iconic) return;
    shown.iconic = iconic;
    ShowWindow(window, iconic ? SW_MINIMIZE : SW_RESTORE);
}

// A notice from before our last move is stale: taking it would move the window back.
// Inside a window manager's frame only the manager's own notices give the position on
// the screen; the server's give it within the frame.
void X11Host::Configured(HWND window, const XConfigureEvent& configure) {
    Shown& shown = windows_[window];
    if (configure.serial < shown.moveSerial) return;
    RECT rect = shown.rect;
    // From a record at 100,100 a notice of 150,120 shifts the rectangle by 50,20. A server notice
    // inside a frame leaves the position alone and only its size is taken.
    if (configure.send_event || !shown.framed)
        OffsetRect(&rect, configure.x - rect.left, configure.y - rect.top);
    rect.right = rect.left + configure.width;
    rect.bottom = rect.top + configure.height;
    if (EqualRect(&rect, &shown.rect)) return;
    // Stored first, so that a SurfaceChanged caused by SetWindowPos sees the same rectangle and
    // sends no move back.
    shown.rect = rect;
    SetWindowPos(window, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
