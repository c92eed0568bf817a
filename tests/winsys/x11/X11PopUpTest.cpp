
/*
 * Checks from a second display connection, user_, how winsys windows appear to other X clients:
 * whether a drop-down list bypasses the window manager, which decorations are asked for, and
 * whether drawing on the screen context reaches the root window. Each test acts through Win32
 * calls, then queries the X side, using XWindowOf to get from an HWND to its X window. Effects
 * that may arrive late are awaited with RunUntil rather than read once.
 */
#include "tests/winsys/x11/X11HostFixture.h"

namespace {

// Menus and drop-down lists go straight onto the display, where winsys places them;
// ordinary windows are left to a window manager.
TEST_F(X11HostTest, PopUpMenusAndListsAreOverrideRedirect) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 120);
    HWND combo = CreateWindowExA(0, "COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                 10, 10, 120, 100, owner, nullptr, nullptr, nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("One"));
    Window list = 0;
    bool listRedirected = false;
    // Handed over before CB_SHOWDROPDOWN is sent, since the checks need the list on the display.
    // The findings leave through captured variables and are asserted once the send has returned.
    ScriptInput([&] {
        HWND popup = nullptr;
        EnumWindows(
            [](HWND w, LPARAM out) {
                // Room enough for "ComboLBox" and its terminator. A longer class name is cut to 15
                // characters, so it cannot equal the nine sought.
                char name[16];
                GetClassNameA(w, name, sizeof name);
                if (std::string(name) == "ComboLBox") *reinterpret_cast<HWND*>(out) = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&popup));
        list = XWindowOf(popup);
        XWindowAttributes attributes{};
        // The order matters: the attributes are read only once the list is viewable, and
        // override_redirect is looked at only if that read succeeded.
        listRedirected = RunUntil([&] { return Viewable(list); }) &&
                         XGetWindowAttributes(user_, list, &attributes) != 0 &&
                         attributes.override_redirect == True;
        // Sent whatever the check found, so a failed check does not leave the list waiting for a
        // key.
        PressKey(VK_ESCAPE);
    });
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_NE(list, Window(0));
    EXPECT_TRUE(listRedirected);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(user_, XWindowOf(owner), &attributes), 0);
    EXPECT_EQ(attributes.override_redirect, False);
}

// winsys draws every frame, palettes' and captioned windows' alike: the window manager is
// asked for none.
TEST_F(X11HostTest, WindowsAskForNoDecorations) {
    HWND palette = MakeWindow(WS_POPUP | WS_VISIBLE, 40, 40, 120, 80);
    HWND framed = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 40, 120, 80);
    const Atom hints = XInternAtom(user_, "_MOTIF_WM_HINTS", False);
    // Gives the decorations field of the Motif hints, or -1 when the property is absent or too
    // short, so that a missing hint is not mistaken for a request for no decoration.
    const auto decorations = [&](HWND window) -> long {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(user_, XWindowOf(window), hints, 0, 5, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success ||
            data == nullptr)
            return -1;
        // The fields are flags, functions, decorations, input mode and status, which puts
        // decorations at index 2 and needs at least three items. Xlib hands format 32 items over
        // as longs, whatever the size of a long.
        const long value = count >= 3 ? reinterpret_cast<long*>(data)[2] : -1;
        XFree(data);
        return value;
    };
    EXPECT_EQ(decorations(palette), 0);
    EXPECT_EQ(decorations(framed), 0) << "a captioned window gets no second frame";
}

// A drag outline inverted on the screen's context shows on the display and goes again.
TEST_F(X11HostTest, ScreenInversionsShowOnTheDisplay) {
    const Window root = DefaultRootWindow(user_);
    // Reads one pixel back from the server, keeping its low 24 bits. A failed read gives ~0ul,
    // which no masked pixel can equal.
    const auto rootPixel = [&](int x, int y) {
        XSync(user_, False);
        XImage* image = XGetImage(user_, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return ~0ul;
        const unsigned long pixel = image->f.get_pixel(image, 0, 0) & 0xFFFFFF;
        image->f.destroy_image(image);
        return pixel;
    };
    // The point lies five pixels inside the square drawn from (300, 200) to (320, 220).
    const unsigned long before = rootPixel(305, 205);
    HDC screen = GetDC(nullptr);
    SelectObject(screen, GetStockObject(DKGRAY_BRUSH));
    PatBlt(screen, 300, 200, 20, 20, PATINVERT);
    EXPECT_TRUE(RunUntil([&] { return rootPixel(305, 205) != before; })) << "the outline shows";
    // PATINVERT XORs the brush into the screen, so the same call twice restores it: a black pixel
    // becomes 0x404040 under the dark grey brush, then 0 again.
    PatBlt(screen, 300, 200, 20, 20, PATINVERT);
    EXPECT_TRUE(RunUntil([&] { return rootPixel(305, 205) == before; })) << "and goes again";
    ReleaseDC(nullptr, screen);
}

}  // namespace
