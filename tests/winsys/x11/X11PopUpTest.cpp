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
    ScriptInput([&] {
        HWND popup = nullptr;
        EnumWindows(
            [](HWND w, LPARAM out) {
                char name[16];
                GetClassNameA(w, name, sizeof name);
                if (std::string(name) == "ComboLBox") *reinterpret_cast<HWND*>(out) = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&popup));
        list = XWindowOf(popup);
        XWindowAttributes attributes{};
        listRedirected = RunUntil([&] { return Viewable(list); }) &&
                         XGetWindowAttributes(user_, list, &attributes) != 0 &&
                         attributes.override_redirect == True;
        PressKey(VK_ESCAPE);
    });
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_NE(list, Window(0));
    EXPECT_TRUE(listRedirected);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(user_, XWindowOf(owner), &attributes), 0);
    EXPECT_EQ(attributes.override_redirect, False);
}

}  // namespace
