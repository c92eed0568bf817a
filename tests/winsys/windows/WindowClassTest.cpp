/*
 * Checks window classes through the ANSI Win32 calls: which names collide, when a class can be
 * removed, how replaced procedures chain, and how the class and window storage read back. The
 * tests start from a class "Probe" that is registered before each body runs and whose procedure
 * feeds the log read by TakeLog. Superclass and Subclass each answer one private message and hand
 * on the rest through a file-wide pointer, so a test must fill that pointer before messages flow
 * through the procedure.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

// Needed from the first creation message of a "Derived" window on, so it is set before that window
// is made.
WNDPROC baseProcedure = nullptr;
// Filled from the return value of the call that installs Subclass, so no message may reach the
// window between the two.
WNDPROC previousProcedure = nullptr;

LRESULT Superclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 7;
    return CallWindowProcA(baseProcedure, window, message, wParam, lParam);
}

LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) return 11;
    return CallWindowProcA(previousProcedure, window, message, wParam, lParam);
}

LRESULT Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinsysTest, ClassNamesAreUniquePerInstanceAndFoundWithoutCase) {
    // Differs from "Probe" only in letter case and has the same null instance, so it counts as the
    // same class.
    WNDCLASSA description{0, Plain, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "PROBE"};
    EXPECT_EQ(RegisterClassA(&description), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // The class key is name plus instance, so another instance value is enough to let the same
    // name register again.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(0x400000);
    description.hInstance = other;
    ATOM atom = RegisterClassA(&description);
    EXPECT_NE(atom, 0);
    WNDCLASSA found{};
    EXPECT_NE(GetClassInfoA(other, "probe", &found), 0);
    EXPECT_EQ(found.lpfnWndProc, Plain);
    EXPECT_NE(GetClassInfoA(other, MAKEINTATOM(atom), &found), 0);
    EXPECT_EQ(GetClassInfoA(other, "Missing", &found), 0);
    description.lpszClassName = "";
    EXPECT_EQ(RegisterClassA(&description), 0);
}

TEST_F(WinsysTest, AClassWithWindowsCannotBeUnregistered) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(UnregisterClassA("Probe", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    // The class can go only once its last window is destroyed; the same call failed just before.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("Probe", nullptr));
    EXPECT_FALSE(UnregisterClassA("Probe", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WinsysTest, SuperclassingAndSubclassingChainToTheEarlierProcedure) {
    WNDCLASSA base{};
    ASSERT_NE(GetClassInfoA(nullptr, "MDICLIENT", &base), 0);
    WNDCLASSEXA probe{};
    probe.cbSize = sizeof(probe);
    ASSERT_NE(GetClassInfoExA(nullptr, "Probe", &probe), 0);
    // Saved before the field is overwritten, or Superclass would end up calling itself.
    baseProcedure = probe.lpfnWndProc;
    probe.lpfnWndProc = Superclass;
    probe.lpszClassName = "Derived";
    ASSERT_NE(RegisterClassExA(&probe), 0);
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Derived");
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 7);
    previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(previousProcedure, Superclass);
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 11);
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 7);
    // Neither replacement answers WM_USER + 2, so its log entry shows that the message ran through
    // Subclass and Superclass down to the procedure of "Probe".
    SendMessageA(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(TakeLog().back(), "USER+2");
    char name[16];
    EXPECT_EQ(GetClassNameA(window, name, sizeof(name)), 7);
    EXPECT_STREQ(name, "Derived");
}

TEST_F(WinsysTest, ExtraBytesHoldValuesWithinTheirSizeOnly) {
    // 16 extra bytes belong to the class and 12 to each window: room for one 8-byte value at 0 and
    // one 4-byte value at 8.
    WNDCLASSA description{0, Plain, 16, 12, nullptr, nullptr, nullptr, nullptr, nullptr, "Bytes"};
    ASSERT_NE(RegisterClassA(&description), 0);
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Bytes");
    EXPECT_EQ(SetWindowLongPtrA(window, 0, 0x1122334455667788), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, 0), 0x1122334455667788);
    EXPECT_EQ(SetWindowLongA(window, 8, -5), 0);
    EXPECT_EQ(GetWindowLongA(window, 8), -5);
    // A returned 0 could also be a stored value, so the last error is cleared first to tell a
    // failure apart.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(window, 8), 0);  // 8 + 8 bytes lie past the 12
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // Four bytes from offset 9 would end at 13, past the 12.
    EXPECT_EQ(GetWindowLongA(window, 9), 0);
    EXPECT_EQ(GetWindowLongA(window, GWLP_WNDPROC), 0);  // addresses need the wide form
    EXPECT_EQ(GetClassLongPtrA(window, GCL_CBWNDEXTRA), 12u);
    // Bytes 8 to 15 just fit the 16 class bytes, while a read at 9 would end at 17 and gives 0.
    SetClassLongPtrA(window, 8, 99);
    EXPECT_EQ(GetClassLongPtrA(window, 8), 99u);
    EXPECT_EQ(GetClassLongPtrA(window, 9), 0u);
}

TEST_F(WinsysTest, StyleChangesAreAnnouncedAndIdsAndUserDataKept) {
    LogOnly({WM_STYLECHANGING, WM_STYLECHANGED});
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    // The log shows these two messages by number: 0x7c is WM_STYLECHANGING, 0x7d WM_STYLECHANGED.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"0x7c", "0x7d"}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_BORDER);
    SetWindowLongPtrA(window, GWLP_USERDATA, 42);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
    HWND child = CreateWindowExA(0, "Probe", nullptr, WS_CHILD, 0, 0, 5, 5, window,
                                 reinterpret_cast<HMENU>(30000), nullptr, nullptr);
    // For a child window the menu argument of the creation call carries its ID.
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 30000);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(window));
}
