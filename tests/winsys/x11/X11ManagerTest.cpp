// What the X11 host tells a window manager and asks of it, seen from another client of
// the display that plays the manager's part (no manager runs here).
#include "tests/winsys/x11/X11HostFixture.h"
#include "tests/winsys/x11/XProperty.h"

// After the fixture, whose test framework headers Xlib's macros would break.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {

XProperty Read(Display* display, Window window, const char* name) {
    return ReadXProperty(display, window, name);
}

Atom AtomOf(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

class X11ManagerTest : public X11HostTest {
protected:
    // A window shown on the display with its X window ready.
    Window Show(HWND window) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        const Window xwindow = XWindowOf(window);
        EXPECT_TRUE(RunUntil([&] { return Viewable(xwindow); }));
        return xwindow;
    }
    std::string Type(Window xwindow) {
        return ReadXAtomName(user_, xwindow, "_NET_WM_WINDOW_TYPE");
    }
    // Plays the manager: hears the requests clients send to the root window.
    void ListenOnRoot() {
        XSelectInput(user_, DefaultRootWindow(user_), SubstructureNotifyMask);
        XSync(user_, False);
    }
    // The next request of the type sent to the root window about the X window.
    bool TakeRequest(const char* type, Window xwindow, XClientMessageEvent& found) {
        return RunUntil([&] {
            XEvent event;
            while (XCheckTypedEvent(user_, ClientMessage, &event)) {
                if (event.xclient.message_type == AtomOf(user_, type) &&
                    event.xclient.window == xwindow) {
                    found = event.xclient;
                    return true;
                }
            }
            return false;
        });
    }
};

// Names are the window's text: Latin-1 as it stands in WM_NAME, 1252's own characters in
// UTF-8 there, and always UTF-8 in _NET_WM_NAME; they follow SetWindowTextA.
TEST_F(X11ManagerTest, NamesFollowTheWindowTextInUtf8) {
    struct Case {
        const char* text;
        const char* utf8;
        bool latin1;
    };
    const Case cases[] = {
        {"Velmora", "Velmora", true},
        {"Caf\xE9 \xA9", "Caf\xC3\xA9 \xC2\xA9", true},
        {"\x80 5 \x93quoted\x94", "\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D", false},
        {"", "", true},
    };
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    SetWindowTextA(window, "First");
    const Window xwindow = Show(window);
    EXPECT_EQ(Read(user_, xwindow, "_NET_WM_NAME").bytes, "First");
    for (const Case& c : cases) {
        SetWindowTextA(window, c.text);
        ASSERT_TRUE(RunUntil([&] { return Read(user_, xwindow, "_NET_WM_NAME").bytes == c.utf8; }))
            << c.utf8;
        const XProperty name = Read(user_, xwindow, "WM_NAME");
        EXPECT_EQ(name.bytes, c.latin1 ? c.text : c.utf8);
        EXPECT_EQ(name.type, c.latin1 ? XA_STRING : AtomOf(user_, "UTF8_STRING")) << c.utf8;
        EXPECT_EQ(Read(user_, xwindow, "_NET_WM_NAME").type, AtomOf(user_, "UTF8_STRING"));
        EXPECT_EQ(Read(user_, xwindow, "WM_ICON_NAME").bytes, name.bytes);
    }
    EXPECT_EQ(Read(user_, xwindow, "WM_CLASS").bytes, std::string("velmora\0Velmora\0", 16));
    EXPECT_EQ(Read(user_, xwindow, "_NET_WM_PID").longs, std::vector<long>{getpid()});
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    EXPECT_EQ(Read(user_, xwindow, "WM_CLIENT_MACHINE").bytes, host);
}

// Every managed window draws its own frame and asks for no decoration; each kind of window
// says what it is, and an owned one names its owner's X window.
TEST_F(X11ManagerTest, WindowsSayWhatTheyAreAndWhoOwnsThem) {
    WNDCLASSA tipClass{CS_SAVEBITS, DefWindowProcA, 0,       0,       nullptr,
                       nullptr,     nullptr,        nullptr, nullptr, "Tip"};
    ASSERT_NE(RegisterClassA(&tipClass), 0);
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    const Window frameX = Show(frame);
    struct Case {
        DWORD style;
        DWORD exStyle;
        const char* className;
        const char* type;
        bool owned;
    };
    const Case cases[] = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, "Probe",
         "_NET_WM_WINDOW_TYPE_DIALOG", true},
        {WS_POPUP | WS_CAPTION, 0, "#32770", "_NET_WM_WINDOW_TYPE_DIALOG", true},
        {WS_POPUP, 0, "Probe", "_NET_WM_WINDOW_TYPE_UTILITY", true},
        {WS_POPUP | WS_BORDER, 0, "Tip", "_NET_WM_WINDOW_TYPE_TOOLTIP", true},
        {WS_OVERLAPPEDWINDOW, 0, "Probe", "_NET_WM_WINDOW_TYPE_NORMAL", false},
    };
    EXPECT_EQ(Type(frameX), "_NET_WM_WINDOW_TYPE_NORMAL");
    for (const Case& c : cases) {
        HWND window = CreateWindowExA(c.exStyle, c.className, "Window", c.style, 50, 50, 200, 100,
                                      c.owned ? frame : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << c.type;
        const Window xwindow = Show(window);
        EXPECT_EQ(Type(xwindow), c.type);
        Window transientFor = 0;
        XGetTransientForHint(user_, xwindow, &transientFor);
        EXPECT_EQ(transientFor, c.owned ? frameX : 0) << c.type;
        XWindowAttributes attributes{};
        XGetWindowAttributes(user_, xwindow, &attributes);
        const bool tip = std::string(c.className) == "Tip";
        EXPECT_EQ(attributes.override_redirect != 0, tip) << c.type;
        const XProperty motif = Read(user_, xwindow, "_MOTIF_WM_HINTS");
        const std::vector<long> noDecoration{2, 0, 0, 0, 0};
        EXPECT_EQ(motif.longs, tip ? std::vector<long>() : noDecoration) << c.type;
        EXPECT_TRUE(Read(user_, xwindow, "_NET_WM_STATE").longs.empty()) << c.type;
        DestroyWindow(window);
    }
}

// A dialog runs modally while its owner is disabled; it is modal from its first map.
TEST_F(X11ManagerTest, AModalDialogSaysSo) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    Show(frame);
    EnableWindow(frame, FALSE);
    HWND dialog =
        CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "Open", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        50, 50, 200, 100, frame, nullptr, nullptr, nullptr);
    const Window dialogX = Show(dialog);
    EXPECT_EQ(Read(user_, dialogX, "_NET_WM_STATE").longs,
              std::vector<long>{static_cast<long>(AtomOf(user_, "_NET_WM_STATE_MODAL"))});
}

// The size hints hold the window's limits: a sizing border's track sizes from
// WM_GETMINMAXINFO, else its own size alone.
TEST_F(X11ManagerTest, SizeHintsGiveTheTrackSizes) {
    HWND sizable = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HWND fixed = MakeWindow(WS_POPUP | WS_CAPTION, 0, 0, 250, 120);
    struct Case {
        HWND window;
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    const Case cases[] = {
        {sizable, GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK),
         GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)},
        {fixed, 250, 120, 250, 120},
    };
    for (const Case& c : cases) {
        const Window xwindow = Show(c.window);
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(user_, xwindow, &hints, &supplied), 0);
        EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
        EXPECT_EQ(hints.min_width, c.minWidth);
        EXPECT_EQ(hints.min_height, c.minHeight);
        EXPECT_EQ(hints.max_width, c.maxWidth);
        EXPECT_EQ(hints.max_height, c.maxHeight);
    }
}

// The manager's work area is what SPI_GETWORKAREA answers and where windows maximise,
// their borders just outside it; without one it is the screen.
TEST_F(X11ManagerTest, TheManagersWorkAreaIsWhereWindowsMaximise) {
    const Window root = DefaultRootWindow(user_);
    const long area[4] = {0, 30, 1024, 700};
    XChangeProperty(user_, root, AtomOf(user_, "_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XFlush(user_);
    RECT work{};
    ASSERT_TRUE(RunUntil([&] {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work.top == 30;
    }));
    EXPECT_EQ(work.left, 0);
    EXPECT_EQ(work.right, 1024);
    EXPECT_EQ(work.bottom, 730);
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 50, 300, 200);
    Show(window);
    ShowWindow(window, SW_MAXIMIZE);
    RECT rect{};
    GetWindowRect(window, &rect);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(rect.left, -frame);
    EXPECT_EQ(rect.top, 30 - frame);
    EXPECT_EQ(rect.right, 1024 + frame);
    EXPECT_EQ(rect.bottom, 730 + frame);

    XDeleteProperty(user_, root, AtomOf(user_, "_NET_WORKAREA"));
    XFlush(user_);
    EXPECT_TRUE(RunUntil([&] {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work.top == 0 && work.bottom == 768;
    }));
}

// Minimising asks the manager to iconify; the manager's own iconify and map minimise and
// restore the window.
TEST_F(X11ManagerTest, IconifyingGoesBothWays) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    const Window xwindow = Show(window);
    ListenOnRoot();
    ShowWindow(window, SW_MINIMIZE);
    XClientMessageEvent request{};
    ASSERT_TRUE(TakeRequest("WM_CHANGE_STATE", xwindow, request));
    EXPECT_EQ(request.data.l[0], IconicState);
    XWindowAttributes attributes{};
    XGetWindowAttributes(user_, xwindow, &attributes);
    EXPECT_EQ(attributes.width, 300) << "iconified where it was, not shrunk";
    ShowWindow(window, SW_RESTORE);
    ASSERT_FALSE(IsIconic(window));

    const Atom wmState = AtomOf(user_, "WM_STATE");
    for (long state : {long{IconicState}, long{NormalState}}) {
        const long value[2] = {state, 0};
        XChangeProperty(user_, xwindow, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
        XFlush(user_);
        EXPECT_TRUE(RunUntil([&] { return (IsIconic(window) != FALSE) == (state == IconicState); }))
            << state;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
}

// A press on the caption or a sizing border hands the drag to a manager that can move and
// size windows; any press asks it to raise and activate the window.
TEST_F(X11ManagerTest, PressesOnTheFrameGoToTheManager) {
    const Window root = DefaultRootWindow(user_);
    const Atom supported[] = {AtomOf(user_, "_NET_WM_MOVERESIZE"),
                              AtomOf(user_, "_NET_ACTIVE_WINDOW")};
    XChangeProperty(user_, root, AtomOf(user_, "_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    const Window xwindow = Show(window);
    ListenOnRoot();
    struct Case {
        int x, y;
        long direction;
    };
    const Case cases[] = {{250, 110, 8}, {398, 298, 4}, {101, 200, 7}};
    for (const Case& c : cases) {
        XTestFakeMotionEvent(user_, 0, c.x, c.y, 0);
        XTestFakeButtonEvent(user_, Button1, True, 0);
        XFlush(user_);
        XClientMessageEvent active{};
        EXPECT_TRUE(TakeRequest("_NET_ACTIVE_WINDOW", xwindow, active));
        XClientMessageEvent drag{};
        ASSERT_TRUE(TakeRequest("_NET_WM_MOVERESIZE", xwindow, drag)) << c.direction;
        EXPECT_EQ(drag.data.l[0], c.x);
        EXPECT_EQ(drag.data.l[1], c.y);
        EXPECT_EQ(drag.data.l[2], c.direction);
        EXPECT_EQ(drag.data.l[3], Button1);
        XTestFakeButtonEvent(user_, Button1, False, 0);
        XFlush(user_);
        RunUntil([] { return GetKeyState(VK_LBUTTON) >= 0; });
    }
    XDeleteProperty(user_, root, AtomOf(user_, "_NET_SUPPORTED"));
    XFlush(user_);
}

}  // namespace
