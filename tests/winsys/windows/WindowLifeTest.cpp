/*
 * Follows windows from creation to destruction: the order of their messages, creation that is
 * refused or rejected, the end of children and owned windows, frame and placement sizes, text, and
 * which handles stay valid. The usual pattern is to narrow the log with LogOnly, act, and compare
 * what TakeLog returns; TakeLog also empties the log, so a bare call drops what the preparation
 * left there. Tests that need a window to refuse its creation register classes with procedures of
 * their own.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

using Log = std::vector<std::string>;

// Refuses at the first creation message, so the creating call returns null before WM_CREATE is
// sent.
LRESULT RefuseNcCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Windows of FailCreate do not run the fixture's logging procedure, so their messages are gathered
// here.
std::vector<std::string> failedCreateLog;

// By WM_CREATE the window has already accepted WM_NCCREATE, so the -1 makes the system tear it
// down with WM_DESTROY and WM_NCDESTROY, which are recorded here.
LRESULT FailCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return -1;
    if (message == WM_DESTROY) failedCreateLog.push_back("DESTROY");
    if (message == WM_NCDESTROY) failedCreateLog.push_back("NCDESTROY");
    return DefWindowProcA(window, message, wParam, lParam);
}

// A failed ASSERT leaves only this helper; the calling test runs on and then fails at its later
// checks.
void RegisterWith(const char* name, WNDPROC procedure) {
    WNDCLASSA description{0, procedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, name};
    ASSERT_NE(RegisterClassA(&description), 0);
}

}  // namespace

TEST_F(WinsysTest, CreationSendsItsMessagesInOrderAndShowsAVisibleWindow) {
    // Set before the window is made, as all the messages of interest are sent inside the creating
    // call.
    LogOnly({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE});
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 200, 100);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TakeLog(), (Log{"NCCREATE", "CREATE", "SIZE", "MOVE", "SHOWWINDOW", "ACTIVATE"}));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(WinsysTest, CreationIsUndoneWhenTheWindowRefuses) {
    RegisterWith("NoNc", RefuseNcCreate);
    RegisterWith("NoCreate", FailCreate);
    EXPECT_EQ(MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "NoNc"), nullptr);
    EXPECT_EQ(MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "NoCreate"), nullptr);
    EXPECT_EQ(failedCreateLog, (Log{"DESTROY", "NCDESTROY"}));
    // A null argument asks for the topmost top-level window, so null back means that neither
    // failed creation left one behind.
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
    // Both classes can go: no window of theirs is left.
    EXPECT_TRUE(UnregisterClassA("NoNc", nullptr));
    EXPECT_TRUE(UnregisterClassA("NoCreate", nullptr));
}

TEST_F(WinsysTest, CreationRejectsBadClassesAndParents) {
    SetLastError(0);
    EXPECT_EQ(MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Nobody"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A child style without a parent is rejected with an error of its own, different from that for
    // a parent handle that names no window.
    EXPECT_EQ(MakeWindow(WS_CHILD, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    EXPECT_EQ(MakeWindow(WS_CHILD, 0, 0, 10, 10, reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WinsysTest, DestroyingSendsDestroyDownAndNcDestroyUpAndKillsOwnedWindows) {
    LogOnly({WM_DESTROY, WM_NCDESTROY});
    HWND parent = MakeWindow(WS_POPUP, 0, 0, 300, 300);
    // Once a window has text, the log puts it before the message name, as in "P:DESTROY", which
    // tells the four windows apart.
    SetWindowTextA(parent, "P");
    HWND child = MakeWindow(WS_CHILD, 0, 0, 50, 50, parent);
    SetWindowTextA(child, "C");
    HWND grandchild = MakeWindow(WS_CHILD, 0, 0, 10, 10, child);
    SetWindowTextA(grandchild, "G");
    // A popup cannot be owned by a child window: the owner becomes the top-level window above the
    // child given here, which is parent.
    HWND owned = MakeWindow(WS_POPUP, 0, 0, 50, 50, child);
    SetWindowTextA(owned, "O");
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    TakeLog();
    EXPECT_TRUE(DestroyWindow(parent));
    // The owned window goes first and completely. Then WM_DESTROY runs from the parent down to the
    // grandchild, and WM_NCDESTROY comes back from the grandchild up.
    EXPECT_EQ(TakeLog(), (Log{"O:DESTROY", "O:NCDESTROY", "P:DESTROY", "C:DESTROY", "G:DESTROY",
                              "G:NCDESTROY", "C:NCDESTROY", "P:NCDESTROY"}));
    for (HWND gone : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
}

// A visible window is told that it is hidden before it is destroyed; a hidden one is not.
TEST_F(WinsysTest, DestroyingAVisibleWindowTellsItThatItIsHidden) {
    LogOnly({WM_SHOWWINDOW, WM_DESTROY});
    for (const bool visible : {true, false}) {
        HWND window = MakeWindow(WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 50, 50);
        // Drops the WM_SHOWWINDOW of a visible creation, so that the entry compared below can only
        // come from the destruction.
        TakeLog();
        EXPECT_TRUE(DestroyWindow(window));
        EXPECT_EQ(TakeLog(), (visible ? Log{"SHOWWINDOW", "DESTROY"} : Log{"DESTROY"})) << visible;
    }
}

TEST_F(WinsysTest, ChildCreationAndDestructionNotifyTheParent) {
    LogOnly({WM_PARENTNOTIFY});
    HWND parent = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND quiet = MakeWindow(WS_CHILD, 0, 0, 10, 10, parent, WS_EX_NOPARENTNOTIFY);
    HWND child = MakeWindow(WS_CHILD, 0, 0, 10, 10, parent);
    DestroyWindow(child);
    DestroyWindow(quiet);
    // Both entries come from child, one for its creation and one for its destruction; the extended
    // style silences quiet at both points.
    EXPECT_EQ(TakeLog(), (Log{"PARENTNOTIFY", "PARENTNOTIFY"}));
}

TEST_F(WinsysTest, OverlappedWindowsGetACaptionAndTheirClientAreaSitsInsideTheFrame) {
    HWND window = MakeWindow(WS_OVERLAPPED | WS_THICKFRAME, 100, 50, 300, 200);
    // WS_CAPTION is made of two style bits, so the masked value is compared with the whole
    // constant and not just with zero.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // This one metric is used for both directions, so the sums below hold only while the
    // horizontal and vertical frames are equally thick.
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(client.right, 300 - 2 * frame);
    EXPECT_EQ(client.bottom, 200 - 2 * frame - GetSystemMetrics(SM_CYCAPTION));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 100 + frame);
    EXPECT_EQ(origin.y, 50 + frame + GetSystemMetrics(SM_CYCAPTION));
    // Goes the other way, from the client size back to the outer 300 by 200. The style is read
    // from the window because the caption was added during creation and must be counted.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, GetWindowLongA(window, GWL_STYLE), FALSE, 0);
    // The adjustment moves left and top as well, so the size is a difference and not simply right
    // and bottom.
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 200);
}

TEST_F(WinsysTest, DefaultPlacementCascadesOverlappedWindows) {
    // With CW_USEDEFAULT as x and as width, the system picks position and size, and the zeros for
    // y and height are ignored.
    HWND first = MakeWindow(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
    HWND second = MakeWindow(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
    RECT a, b;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    EXPECT_EQ(a.right - a.left, 768);
    EXPECT_EQ(a.bottom - a.top, 576);
    EXPECT_GT(b.left, a.left);
    EXPECT_GT(b.top, a.top);
}

TEST_F(WinsysTest, WindowTextGoesThroughMessagesAndIsCutToTheBuffer) {
    HWND window = CreateWindowExA(0, "Probe", "Title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    char buffer[4];
    EXPECT_EQ(GetWindowTextLengthA(window), 5);
    // Four bytes hold three characters and the terminator, so "Title" becomes "Tit" and the count
    // leaves out the terminator.
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof(buffer)), 3);
    EXPECT_STREQ(buffer, "Tit");
    EXPECT_TRUE(SetWindowTextA(window, nullptr));
    EXPECT_EQ(GetWindowTextLengthA(window), 0);
    EXPECT_EQ(GetWindowTextA(window, buffer, 0), 0);
}

// Handles are never reused: a destroyed window's, one from before a reset, one not yet
// made and values between handles name no window.
TEST_F(WinsysTest, OnlyLiveHandlesNameWindows) {
    HWND old = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    ResetWinsys();
    EXPECT_FALSE(IsWindow(old));
    // The windows made after the reset use a class registered after it, so nothing here depends on
    // earlier registrations.
    WNDCLASSA plain{0, DefWindowProcA, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Plain"};
    ASSERT_NE(RegisterClassA(&plain), 0);
    HWND first = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Plain");
    HWND second = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Plain");
    DestroyWindow(first);
    auto value = reinterpret_cast<uintptr_t>(second);
    // Tries values just above a live handle, one far beyond it and the largest possible one, so a
    // lookup that rounds or skips its range check would be caught.
    for (uintptr_t made : {value + 1, value + 2, value + 4, value + 4000, ~uintptr_t{0}})
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(made))) << std::hex << made;
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}
