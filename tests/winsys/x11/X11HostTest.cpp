#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/winsys/WinsysFixture.h"
#include "tests/winsys/x11/XvfbServer.h"
#include "winsys/control/DisplayHost.h"

// Xlib's macros (None, Bool) would break the test framework's headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "winsys/x11/X11Host.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> received;

LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

const Received* FindReceived(UINT message) {
    for (const Received& entry : received)
        if (entry.message == message) return &entry;
    return nullptr;
}

// Every test gets winsys shown on a private X server, and a connection of its own to
// that server to look at the windows and to act as the user or the window manager.
class X11HostTest : public WinsysTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (!server_->Start(failure_)) server_.reset();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        if (!server_) {
            if (std::getenv("CI") != nullptr) FAIL() << failure_;
            GTEST_SKIP() << "no X server for the display tests: " << failure_;
        }
        WinsysTest::SetUp();
        UseRealClock();
        received.clear();
        WNDCLASSA recorder{0,       RecorderProc, 0,       0,       nullptr,
                           nullptr, nullptr,      nullptr, nullptr, "Recorder"};
        ASSERT_NE(RegisterClassA(&recorder), 0);
        setenv("DISPLAY", server_->Name().c_str(), 1);
        ASSERT_TRUE(UseX11DisplayIfAvailable());
        user_ = XOpenDisplay(server_->Name().c_str());
        ASSERT_NE(user_, nullptr);
    }

    void TearDown() override {
        if (!server_) return;
        WinsysTest::TearDown();
        UseHeadlessDisplay();
        if (user_ != nullptr) XCloseDisplay(user_);
    }

    // Runs winsys's message loop until the condition holds, at most two seconds. A short
    // timer keeps the loop looking while the other connection's answers are on their way.
    static bool RunUntil(const std::function<bool()>& done) {
        UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
        DWORD start = GetTickCount();
        MSG message;
        bool met = done();
        while (!met && GetTickCount() - start < 2000 && GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            met = done();
        }
        KillTimer(nullptr, tick);
        return met;
    }

    static Window XWindowOf(HWND window) { return CurrentX11Host()->XWindowOf(window); }

    bool Viewable(Window xwindow) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(user_, xwindow, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    // A recorder window shown on the display, ready for the user's input.
    HWND ShowRecorder(int x, int y, int width, int height) {
        HWND window =
            MakeWindow(WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, 0, "Recorder");
        Window xwindow = XWindowOf(window);
        EXPECT_TRUE(RunUntil([&] { return Viewable(xwindow); }));
        received.clear();
        return window;
    }

    static std::unique_ptr<XvfbServer> server_;
    static std::string failure_;
    Display* user_ = nullptr;
};

std::unique_ptr<XvfbServer> X11HostTest::server_;
std::string X11HostTest::failure_;

TEST_F(X11HostTest, TheXWindowShowsTheSurfaceWhereTheWindowIs) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 40, 30, 90, 60);
    HDC dc = GetDC(window);
    RECT left{0, 0, 45, 60};
    RECT corner{60, 40, 90, 60};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(dc, &left, red);
    FillRect(dc, &corner, blue);
    ReleaseDC(window, dc);
    PresentWindowSurface(window);
    DeleteObject(red);
    DeleteObject(blue);

    Window xwindow = XWindowOf(window);
    const WindowSurface& surface = *GetWindowSurface(window);
    auto showsSurface = [&] {
        XImage* image = XGetImage(user_, xwindow, 0, 0, 90, 60, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool same = true;
        for (int y = 0; y < 60 && same; ++y)
            for (int x = 0; x < 90 && same; ++x)
                same = (XGetPixel(image, x, y) & 0xFFFFFF) == surface.pixels[y * 90 + x];
        XDestroyImage(image);
        return same;
    };
    ASSERT_TRUE(RunUntil([&] { return Viewable(xwindow) && showsSurface(); }));
    EXPECT_EQ(surface.pixels[0], 0xFF0000u);
    EXPECT_EQ(surface.pixels[59 * 90 + 89], 0x0000C8u);

    // Another client's requests reach the server in their own time: look until they did.
    // The server's notice of the first move must not move the window back.
    MoveWindow(window, 120, 100, 90, 60, FALSE);
    MoveWindow(window, 200, 150, 90, 60, FALSE);
    LogOnly({WM_MOVE});
    EXPECT_TRUE(RunUntil([&] {
        int x = 0;
        int y = 0;
        Window child;
        XTranslateCoordinates(user_, xwindow, DefaultRootWindow(user_), 0, 0, &x, &y, &child);
        return x == 200 && y == 150;
    }));
    DWORD settled = GetTickCount() + 200;
    RunUntil([&] { return GetTickCount() >= settled; });
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(RunUntil([&] { return !Viewable(xwindow); }));
    DestroyWindow(window);
    EXPECT_EQ(XWindowOf(window), 0u);
}

TEST_F(X11HostTest, ButtonsReachTheWindowAtTheirClientPoint) {
    ShowRecorder(100, 100, 200, 150);
    XTestFakeMotionEvent(user_, 0, 130, 140, 0);
    XTestFakeButtonEvent(user_, Button1, True, 0);
    XTestFakeButtonEvent(user_, Button1, False, 0);
    XTestFakeMotionEvent(user_, 0, 250, 200, 0);
    XTestFakeButtonEvent(user_, Button3, True, 0);
    XTestFakeButtonEvent(user_, Button3, False, 0);
    XTestFakeButtonEvent(user_, Button5, True, 0);
    XTestFakeButtonEvent(user_, Button5, False, 0);
    XFlush(user_);
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_MOUSEWHEEL) != nullptr; }));
    const Received* left = FindReceived(WM_LBUTTONDOWN);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(GET_X_LPARAM(left->lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(left->lParam), 40);
    const Received* right = FindReceived(WM_RBUTTONDOWN);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(GET_X_LPARAM(right->lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(right->lParam), 100);
    EXPECT_NE(FindReceived(WM_LBUTTONUP), nullptr);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(FindReceived(WM_MOUSEWHEEL)->wParam)), -WHEEL_DELTA);
}

TEST_F(X11HostTest, KeysArriveAsKeyDownsAndCharacters) {
    HWND window = ShowRecorder(0, 0, 100, 100);
    SetFocus(window);
    received.clear();
    XSetInputFocus(user_, XWindowOf(window), RevertToParent, CurrentTime);
    struct Typed {
        KeySym keysym;
        bool shift;
        int virtualKey;
        WPARAM character;
    };
    for (Typed typed : {Typed{XK_a, false, 'A', 'a'}, Typed{XK_a, true, 'A', 'A'},
                        Typed{XK_1, true, '1', '!'}, Typed{XK_Return, false, VK_RETURN, '\r'}}) {
        KeyCode shift = XKeysymToKeycode(user_, XK_Shift_L);
        KeyCode key = XKeysymToKeycode(user_, typed.keysym);
        if (typed.shift) XTestFakeKeyEvent(user_, shift, True, 0);
        XTestFakeKeyEvent(user_, key, True, 0);
        XTestFakeKeyEvent(user_, key, False, 0);
        if (typed.shift) XTestFakeKeyEvent(user_, shift, False, 0);
        XFlush(user_);
        ASSERT_TRUE(RunUntil([] { return FindReceived(WM_CHAR) != nullptr; }));
        const Received* down = nullptr;
        for (const Received& entry : received)
            if (entry.message == WM_KEYDOWN && entry.wParam != VK_SHIFT) down = &entry;
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->wParam, static_cast<WPARAM>(typed.virtualKey));
        EXPECT_EQ(FindReceived(WM_CHAR)->wParam, typed.character);
        RunUntil([] { return GetKeyState(VK_SHIFT) >= 0 && FindReceived(WM_KEYUP) != nullptr; });
        received.clear();
    }
}

// A character that the US layout has no key for arrives as the character alone.
TEST_F(X11HostTest, ACharacterOfAnotherLayoutArrivesAsItsCharacter) {
    HWND window = ShowRecorder(0, 0, 100, 100);
    SetFocus(window);
    received.clear();
    XSetInputFocus(user_, XWindowOf(window), RevertToParent, CurrentTime);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(user_, &first, &last);
    KeySym eacute = XK_eacute;
    XChangeKeyboardMapping(user_, last, 1, &eacute, 1);
    XSync(user_, False);
    ASSERT_EQ(XKeysymToKeycode(user_, XK_eacute), last);
    XTestFakeKeyEvent(user_, last, True, 0);
    XTestFakeKeyEvent(user_, last, False, 0);
    XFlush(user_);
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_CHAR) != nullptr; }));
    EXPECT_EQ(FindReceived(WM_CHAR)->wParam, 0xE9u);
    EXPECT_EQ(FindReceived(WM_KEYDOWN), nullptr);
}

TEST_F(X11HostTest, FocusOnTheDisplayActivatesTheWindow) {
    HWND first = ShowRecorder(0, 0, 100, 100);
    HWND second = ShowRecorder(200, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), second);
    XSetInputFocus(user_, XWindowOf(first), RevertToParent, CurrentTime);
    XFlush(user_);
    EXPECT_TRUE(RunUntil([&] { return GetActiveWindow() == first; }));
}

TEST_F(X11HostTest, TheWindowManagersCloseArrivesAsWmClose) {
    HWND window = ShowRecorder(10, 10, 80, 80);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = XWindowOf(window);
    close.xclient.message_type = XInternAtom(user_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(user_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(user_, XWindowOf(window), False, NoEventMask, &close);
    XFlush(user_);
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_CLOSE) != nullptr; }));
    EXPECT_FALSE(IsWindow(window));  // the default procedure destroyed it
}

TEST_F(X11HostTest, AResizeOnTheDisplayResizesTheWindow) {
    HWND window = ShowRecorder(20, 20, 100, 80);
    XMoveResizeWindow(user_, XWindowOf(window), 60, 70, 240, 130);
    XFlush(user_);
    RECT rect{};
    ASSERT_TRUE(RunUntil([&] {
        GetWindowRect(window, &rect);
        return rect.right - rect.left == 240;
    }));
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.top, 70);
    EXPECT_EQ(rect.bottom - rect.top, 130);
    EXPECT_EQ(GetWindowSurface(window)->width, 240);
    const Received* size = FindReceived(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(size->lParam), 240);
}

// The user's connection plays a file manager that drags files onto the window.
class DragSource {
public:
    DragSource(Display* display, std::string uriList)
        : display_(display),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
          uriList_(std::move(uriList)) {
        XSetSelectionOwner(display, Intern("XdndSelection"), window_, CurrentTime);
    }
    ~DragSource() { XDestroyWindow(display_, window_); }

    void Send(Window target, const char* type, long l2, long l4 = 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        event.xclient.data.l[1] = type == std::string("XdndEnter") ? 5L << 24 : 0;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[4] = l4;
        XSendEvent(display_, target, False, NoEventMask, &event);
        XFlush(display_);
    }
    void Offer(Window target, int x, int y) {
        Send(target, "XdndEnter", static_cast<long>(Intern("text/uri-list")));
        Send(target, "XdndPosition", (x << 16) | y, static_cast<long>(Intern("XdndActionCopy")));
    }

    // Answers the target's requests; true once the reply of the given type came.
    bool Answered(const char* type) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) Deliver(event.xselectionrequest);
            if (event.type == ClientMessage && event.xclient.message_type == Intern(type)) {
                accepted_ = (event.xclient.data.l[1] & 1) != 0;
                return true;
            }
        }
        return false;
    }

    // Whether the last reply took the drag.
    bool Accepted() const { return accepted_; }

private:
    Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

    void Deliver(const XSelectionRequestEvent& request) {
        XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(uriList_.data()),
                        static_cast<int>(uriList_.size()));
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
        XFlush(display_);
    }

    Display* display_;
    Window window_;
    std::string uriList_;
    bool accepted_ = false;
};

TEST_F(X11HostTest, DroppedLocalFilesArriveAsAFileDrop) {
    HWND window = ShowRecorder(100, 100, 200, 100);
    DragAcceptFiles(window, TRUE);
    DragSource source(user_, "file:///tmp/a%20b.scn\r\nhttp://elsewhere/c\r\nfile:///d.png\r\n");
    source.Offer(XWindowOf(window), 150, 130);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndStatus"); }));
    EXPECT_TRUE(source.Accepted());
    source.Send(XWindowOf(window), "XdndDrop", CurrentTime);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndFinished"); }));
    EXPECT_TRUE(source.Accepted());
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_DROPFILES) != nullptr; }));
    HDROP drop = reinterpret_cast<HDROP>(FindReceived(WM_DROPFILES)->wParam);
    char path[64];
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    DragQueryFileA(drop, 0, path, sizeof(path));
    EXPECT_STREQ(path, "C:\\tmp\\a b.scn");
    POINT point;
    DragQueryPoint(drop, &point);
    EXPECT_EQ(point.x, 50);
    EXPECT_EQ(point.y, 30);
}

TEST_F(X11HostTest, ADropWithoutFilesIsRefused) {
    HWND window = ShowRecorder(100, 100, 200, 100);
    DragAcceptFiles(window, TRUE);
    DragSource source(user_, "http://elsewhere/c\r\n");
    source.Offer(XWindowOf(window), 150, 130);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndStatus"); }));
    source.Send(XWindowOf(window), "XdndDrop", CurrentTime);
    ASSERT_TRUE(RunUntil([&] { return source.Answered("XdndFinished"); }));
    EXPECT_FALSE(source.Accepted());
    EXPECT_EQ(FindReceived(WM_DROPFILES), nullptr);
}

}  // namespace
