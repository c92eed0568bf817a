/*
 * Tests the X11 display from both ends: winsys calls change windows while user_, a second client,
 * looks at the result, and input, focus changes or window manager requests sent by user_ must come
 * back as window messages. The two connections are not synchronous, so results are awaited with
 * RunUntil instead of being read at once. Fake keys go to whichever X window has the focus, so the
 * key tests set it themselves.
 */
#include "tests/winsys/x11/X11HostFixture.h"
#include "winsys/control/WindowHost.h"

// After the fixture, whose test framework headers Xlib's macros would break.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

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
        // A failed read counts as "not yet", and RunUntil tries again.
        if (image == nullptr) return false;
        bool same = true;
        // Compares row by row, 90 pixels each, and only the 24 colour bits, as the top byte of an
        // X pixel carries no colour.
        for (int y = 0; y < 60 && same; ++y)
            for (int x = 0; x < 90 && same; ++x)
                same = (XGetPixel(image, x, y) & 0xFFFFFF) == surface.pixels[y * 90 + x];
        XDestroyImage(image);
        return same;
    };
    // Viewable is asked first because reading an image from an unmapped window is an X error,
    // which by default ends the process.
    ASSERT_TRUE(RunUntil([&] { return Viewable(xwindow) && showsSurface(); }));
    // Surface pixels have red in the upper byte of the 24 bits, the reverse of the order RGB()
    // produces.
    EXPECT_EQ(surface.pixels[0], 0xFF0000u);
    // The last pixel, x 89 and y 59, lies in the blue corner: 200 is 0xC8.
    EXPECT_EQ(surface.pixels[59 * 90 + 89], 0x0000C8u);

    // Another client's requests reach the server in their own time: look until they did.
    // The server's notice of the first move must not move the window back.
    MoveWindow(window, 120, 100, 90, 60, FALSE);
    MoveWindow(window, 200, 150, 90, 60, FALSE);
    // Narrowed after both moves: a WM_MOVE from now on would mean that a late notice from the
    // server moved the window.
    LogOnly({WM_MOVE});
    EXPECT_TRUE(RunUntil([&] {
        int x = 0;
        int y = 0;
        Window child;
        // Translating the window's origin to the root gives its absolute position, whatever its X
        // parent is.
        XTranslateCoordinates(user_, xwindow, DefaultRootWindow(user_), 0, 0, &x, &y, &child);
        return x == 200 && y == 150;
    }));
    DWORD settled = GetTickCount() + 200;
    // That no message comes can only be shown by waiting, so the loop is kept running for 200 ms.
    RunUntil([&] { return GetTickCount() >= settled; });
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(RunUntil([&] { return !Viewable(xwindow); }));
    DestroyWindow(window);
    EXPECT_EQ(XWindowOf(window), 0u);
}

TEST_F(X11HostTest, ButtonsReachTheWindowAtTheirClientPoint) {
    ShowRecorder(100, 100, 200, 150);
    // Motion is given in screen coordinates: 130, 140 less the window's corner at 100, 100 is the
    // client point 30, 40 expected below.
    XTestFakeMotionEvent(user_, 0, 130, 140, 0);
    XTestFakeButtonEvent(user_, Button1, True, 0);
    XTestFakeButtonEvent(user_, Button1, False, 0);
    XTestFakeMotionEvent(user_, 0, 250, 200, 0);
    XTestFakeButtonEvent(user_, Button3, True, 0);
    XTestFakeButtonEvent(user_, Button3, False, 0);
    // X reports the wheel as buttons; button 5 is one notch down, hence -WHEEL_DELTA.
    XTestFakeButtonEvent(user_, Button5, True, 0);
    XTestFakeButtonEvent(user_, Button5, False, 0);
    XFlush(user_);
    // The wheel is sent last and input keeps its order, so the earlier clicks are recorded by
    // then.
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
    // HIWORD is unsigned, so without the cast to SHORT the -120 would read as 65416.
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
        // A keycode names a key without its modifiers, so Shift is pressed around it: the key 1
        // then gives '!'.
        if (typed.shift) XTestFakeKeyEvent(user_, shift, True, 0);
        XTestFakeKeyEvent(user_, key, True, 0);
        XTestFakeKeyEvent(user_, key, False, 0);
        if (typed.shift) XTestFakeKeyEvent(user_, shift, False, 0);
        XFlush(user_);
        // TranslateMessage makes WM_CHAR from the key down, so the WM_KEYDOWN is already recorded
        // when this ends.
        ASSERT_TRUE(RunUntil([] { return FindReceived(WM_CHAR) != nullptr; }));
        const Received* down = nullptr;
        // Shift sends a key down of its own, which must not be taken for that of the typed key.
        for (const Received& entry : received)
            if (entry.message == WM_KEYDOWN && entry.wParam != VK_SHIFT) down = &entry;
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->wParam, static_cast<WPARAM>(typed.virtualKey));
        EXPECT_EQ(FindReceived(WM_CHAR)->wParam, typed.character);
        // Waits for both releases before clearing, or a late WM_KEYUP or a held Shift would spill
        // into the next round.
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
    // Rebinds the highest keycode to é, so that there is a key to press for it.
    XChangeKeyboardMapping(user_, last, 1, &eacute, 1);
    XSync(user_, False);
    ASSERT_EQ(XKeysymToKeycode(user_, XK_eacute), last);
    XTestFakeKeyEvent(user_, last, True, 0);
    XTestFakeKeyEvent(user_, last, False, 0);
    XFlush(user_);
    ASSERT_TRUE(RunUntil([] { return FindReceived(WM_CHAR) != nullptr; }));
    EXPECT_EQ(FindReceived(WM_CHAR)->wParam, 0xE9u);
    // A key down would have come before the character, so its absence can be checked at once.
    EXPECT_EQ(FindReceived(WM_KEYDOWN), nullptr);
}

// Alt+F4 closes the window that has the keyboard on the press, so the release goes to
// whichever window the server gives the keyboard meanwhile: the key must not stay held.
TEST_F(X11HostTest, AKeyReleasedWhileAnotherWindowHasTheKeyboardIsUpWhenItComesBack) {
    HWND window = ShowRecorder(0, 0, 100, 100);
    SetFocus(window);
    XSetInputFocus(user_, XWindowOf(window), RevertToParent, CurrentTime);
    const KeyCode alt = XKeysymToKeycode(user_, XK_Alt_L);
    XTestFakeKeyEvent(user_, alt, True, 0);
    XFlush(user_);
    // The press must have arrived before the focus moves away, or there would be no held key to
    // correct. A negative state means the key is down.
    ASSERT_TRUE(RunUntil([] { return GetKeyState(VK_MENU) < 0; }));
    // With the focus on None the server discards key events, so no window sees the release; the
    // window must learn that Alt is up when the focus returns.
    XSetInputFocus(user_, None, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(user_, alt, False, 0);
    XSetInputFocus(user_, XWindowOf(window), RevertToParent, CurrentTime);
    XFlush(user_);
    EXPECT_TRUE(RunUntil([] { return GetKeyState(VK_MENU) >= 0; }));
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(X11HostTest, FocusOnTheDisplayActivatesTheWindow) {
    HWND first = ShowRecorder(0, 0, 100, 100);
    HWND second = ShowRecorder(200, 0, 100, 100);
    // The window shown last is active, so the switch to first can only come from the focus change
    // on the display.
    ASSERT_EQ(GetActiveWindow(), second);
    XSetInputFocus(user_, XWindowOf(first), RevertToParent, CurrentTime);
    XFlush(user_);
    EXPECT_TRUE(RunUntil([&] { return GetActiveWindow() == first; }));
}

TEST_F(X11HostTest, TheWindowManagersCloseArrivesAsWmClose) {
    HWND window = ShowRecorder(10, 10, 80, 80);
    // A window manager asks for a close with a WM_PROTOCOLS message that has WM_DELETE_WINDOW as
    // its first value and a time as its second.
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
    // Each try refreshes rect, so the checks below see the rectangle from the moment the width
    // matched; position and height must have changed along with it.
    ASSERT_TRUE(RunUntil([&] {
        GetWindowRect(window, &rect);
        return rect.right - rect.left == 240;
    }));
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.top, 70);
    EXPECT_EQ(rect.bottom - rect.top, 130);
    EXPECT_EQ(GetWindowSurface(window)->width, 240);
    // ShowRecorder cleared the list, so this is the WM_SIZE of the resize and not that of the
    // creation.
    const Received* size = FindReceived(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(size->lParam), 240);
}

}  // namespace
