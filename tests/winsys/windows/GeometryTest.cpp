/*
 * Tests where windows are and how they are ordered: coordinate mapping, front-to-back order, child
 * lists, the messages a move sends, maximising and minimising, hit testing and reparenting. The
 * expected numbers are built from the positions given to MakeWindow plus borders and frame widths.
 * CollectWindow is the callback that both EnumWindows and EnumChildWindows use to fill a vector,
 * so list comparisons check order as well as content.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/WindowHost.h"

namespace {

// data carries the address of the caller's vector, and returning TRUE keeps the enumeration going.
BOOL CollectWindow(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// EnumWindows visits the windows from front to back, so element 0 is the frontmost.
std::vector<HWND> TopLevelOrder() {
    std::vector<HWND> order;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&order));
    return order;
}

}  // namespace

TEST_F(WinsysTest, PointsMapBetweenNestedClientAreasAndTheScreen) {
    HWND top = MakeWindow(WS_POPUP | WS_BORDER, 100, 200, 300, 300);
    HWND child = MakeWindow(WS_CHILD, 10, 20, 100, 100, top);
    POINT point{1, 2};
    ClientToScreen(child, &point);
    // Window position, border, child position within the parent's client area, then the point
    // itself: 112. Taking off the parent's client origin, 101, leaves the 11 expected below.
    EXPECT_EQ(point.x, 100 + 1 + 10 + 1);
    EXPECT_EQ(point.y, 200 + 1 + 20 + 2);
    ScreenToClient(top, &point);
    EXPECT_EQ(point.x, 11);
    POINT points[2] = {{0, 0}, {5, 5}};
    int offset = MapWindowPoints(child, nullptr, points, 2);
    EXPECT_EQ(points[1].x, 116);
    // The low word is the horizontal shift and is signed, so it needs the cast to SHORT before it
    // is compared.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(offset)), 111);
    RECT rect;
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 111);
    EXPECT_EQ(rect.top, 221);
    EXPECT_EQ(ChildWindowFromPoint(top, {15, 25}), child);
    // The child was made without WS_VISIBLE, so skipping invisible windows leaves the parent
    // itself as the answer.
    EXPECT_EQ(ChildWindowFromPointEx(top, {15, 25}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {-500, 0}), nullptr);
}

TEST_F(WinsysTest, ZOrderFollowsSetWindowPosAndKeepsTopmostWindowsInFront) {
    HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND b = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND c = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    // A new top-level window goes in front of the older ones.
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{c, b, a}));
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{a, b, c}));
    // HWND_TOP lifts c in front of the ordinary windows but not past a, which is topmost.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{a, c, b}));
    SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetNextWindow(b, GW_HWNDPREV), c);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    HWND owned = MakeWindow(WS_POPUP, 0, 0, 10, 10, b);
    // Sending the owned window to the back first makes sure that it is the raising of b that
    // brings it forward again.
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(b);  // owned windows stay in front of their owner
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{a, owned, b, c}));
}

TEST_F(WinsysTest, ChildrenAreListedInCreationOrderAndEnumeratedDepthFirst) {
    HWND top = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND first = MakeWindow(WS_CHILD, 0, 0, 10, 10, top);
    HWND inner = MakeWindow(WS_CHILD, 0, 0, 5, 5, first);
    HWND second = MakeWindow(WS_CHILD, 0, 0, 10, 10, top);
    // Unlike top-level windows, a new child goes behind its older siblings, so the first one made
    // stays on top.
    EXPECT_EQ(GetTopWindow(top), first);
    std::vector<HWND> found;
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&found));
    EXPECT_EQ(found, (std::vector<HWND>{first, inner, second}));
    EXPECT_EQ(GetParent(inner), first);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(inner, top));
}

TEST_F(WinsysTest, MovingSendsPositionChangesAndSizeAndMoveOnlyWhenTheyChanged) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    LogOnly({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
    MoveWindow(window, 10, 10, 100, 100, TRUE);
    // 0x46 and 0x47 are WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. The size stays 100 x 100, so
    // no SIZE follows.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"0x46", "0x47", "MOVE"}));
    // SWP_NOMOVE makes the 0, 0 position count for nothing, so the window stays at 10, 10 and no
    // MOVE is logged.
    SetWindowPos(window, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"0x46", "0x47", "SIZE"}));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 60);
}

TEST_F(WinsysTest, MaximisingFillsTheParentAndRestoringReturnsToTheNormalPlace) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200);
    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(window));
    RECT rect, client;
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    int frame = GetSystemMetrics(SM_CXFRAME);
    // A maximised window hangs over the screen by its frame on each side, which lets the client
    // area span the full width of 1024.
    EXPECT_EQ(rect.left, -frame);
    EXPECT_EQ(client.right, 1024);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // The normal place is remembered while the window is maximised; the restore below goes back to
    // it, from 40 to 40 + 300 = 340.
    EXPECT_EQ(placement.rcNormalPosition.left, 40);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));
    GetClientRect(window, &client);
    EXPECT_TRUE(IsRectEmpty(&client));
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right, 340);
}

TEST_F(WinsysTest, TheDefaultProcedureHitTestsTheStandardFrame) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    // The points are screen coordinates, and the window covers 100 to 400 across and 100 to 300
    // down.
    auto hit = [&](int x, int y) {
        return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    };
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(hit(200, 200), HTCLIENT);
    EXPECT_EQ(hit(200, 100 + frame + 3), HTCAPTION);
    EXPECT_EQ(hit(100 + frame + 2, 100 + frame + 3), HTSYSMENU);
    EXPECT_EQ(hit(400 - frame - 3, 100 + frame + 3), HTCLOSE);
    EXPECT_EQ(hit(400 - frame - 20, 100 + frame + 3), HTMAXBUTTON);
    EXPECT_EQ(hit(101, 200), HTLEFT);
    // Right and bottom edges are exclusive, so (399, 299) is the last point inside the window.
    EXPECT_EQ(hit(399, 299), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(50, 50), HTNOWHERE);
    ShowWindow(window, SW_SHOW);
    // The window must already be gone when this call returns.
    SendMessageA(window, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(390, 105));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WinsysTest, ReparentingKeepsCoordinatesInTheNewParent) {
    HWND frame = MakeWindow(WS_POPUP, 100, 100, 400, 400);
    HWND floating = MakeWindow(WS_POPUP, 10, 10, 50, 50);
    ASSERT_NE(GetWindowSurface(floating), nullptr);
    // SetParent does not change the style bits, so the window is made a child first; for a popup
    // GetParent would report the owner instead.
    SetWindowLongA(floating, GWL_STYLE, static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(SetParent(floating, frame), GetDesktopWindow());
    EXPECT_EQ(GetParent(floating), frame);
    RECT rect;
    GetWindowRect(floating, &rect);
    // The position 10, 10 is kept but now counts from the new parent: 100 + 10 = 110.
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(SetParent(frame, floating), nullptr);  // no cycles
    SetWindowLongA(floating, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(SetParent(floating, nullptr), frame);
    // Back at top level, the window is placed in front of the others.
    EXPECT_EQ(GetTopWindow(nullptr), floating);
}
