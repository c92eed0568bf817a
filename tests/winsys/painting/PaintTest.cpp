/*
 * Drives invalidation, erasing, painting and clipping from the outside and checks the update
 * areas, the surface pixels and the calls a window host gets. Windows of the "Painter" class note
 * the area of each paint in a shared vector, which SetUp empties before a test starts. Tests
 * create windows, usually pump the queue to get the first paint out of the way, then invalidate
 * and look at the result. Pixel tests wipe the surface first, so whatever is no longer zero was
 * drawn by the step under test.
 */
#include <algorithm>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"
#include "winsys/control/WindowHost.h"

namespace {

// Global because a window procedure is a plain function with no test object at hand. It outlives a
// single test, hence the clearing in SetUp.
std::vector<RECT> painted;

// Notes the area of each paint. BeginPaint is what validates the window: without it WM_PAINT would
// be handed out again and again, and pumping the queue would not come to an end.
LRESULT Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        painted.push_back(paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Keeps the arguments of each host call in the order they came, so a test can compare them later.
// WaitForInput returns at once, so no test blocks on it.
class RecordingHost : public WindowHost {
public:
    void SurfaceCreated(HWND window, const WindowSurface&) override { created.push_back(window); }
    void SurfaceDestroyed(HWND window) override { destroyed.push_back(window); }
    void SurfaceChanged(HWND, const RECT& rect, bool shown) override {
        changes.push_back({rect, shown});
    }
    void Present(HWND, const WindowSurface&, const RECT& area) override {
        presented.push_back(area);
    }
    bool WaitForInput(DWORD) override { return false; }

    std::vector<HWND> created, destroyed;
    std::vector<std::pair<RECT, bool>> changes;
    std::vector<RECT> presented;
};

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

class PaintTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        painted.clear();
        WNDCLASSA painter{0, Painter, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Painter"};
        RegisterClassA(&painter);
    }
};

}  // namespace

TEST_F(PaintTest, InvalidAreasCollectIntoOnePaintThatValidatesThem) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0, "Painter");
    Pump();
    // The paint a shown window starts with is dropped here, so the count of one below belongs to
    // the three invalidations alone.
    painted.clear();
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, beyond{150, 50, 400, 400};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, TRUE);
    InvalidateRect(window, &beyond, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    // Left is the least of 10, 50 and 150, top the least of 10, 5 and 50; right and bottom would
    // be 400 but stop at 200 and 100.
    EXPECT_TRUE(Same(update, RECT{10, 5, 200, 100}));  // clipped to the client area
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(Same(painted[0], RECT{10, 5, 200, 100}));
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(PaintTest, ValidatingPartOfTheAreaShrinksItsBounds) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 100, 100, nullptr, 0, "Painter");
    RECT all{0, 0, 100, 100}, top{0, 0, 100, 30}, middle{40, 40, 60, 60};
    InvalidateRect(window, &all, FALSE);
    ValidateRect(window, &top);
    RECT update;
    GetUpdateRect(window, &update, FALSE);
    // The strip taken out spans the full width, so what is left is still a rectangle and its top
    // edge moves from 0 to 30.
    EXPECT_TRUE(Same(update, RECT{0, 30, 100, 100}));
    ValidateRect(window, &middle);  // a hole leaves the bounds as they are
    GetUpdateRect(window, &update, FALSE);
    EXPECT_TRUE(Same(update, RECT{0, 30, 100, 100}));
    ValidateRect(window, nullptr);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(PaintTest, PaintComesAfterInputAndOnlyForShownWindows) {
    HWND hidden = MakeWindow(WS_POPUP, 0, 0, 50, 50, nullptr, 0, "Painter");
    HWND shown = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, 0, "Painter");
    InvalidateRect(hidden, nullptr, FALSE);
    // Posted after the window became invalid and still fetched first: WM_PAINT is handed out only
    // when no posted message waits.
    PostMessageA(shown, WM_USER, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT);  // shown windows start invalid
    EXPECT_EQ(message.hwnd, shown);
    // PM_REMOVE does not take WM_PAINT away for good. It comes back until the dispatch below
    // reaches Painter, whose BeginPaint validates the window.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // not validated yet
    DispatchMessageA(&message);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    UpdateWindow(hidden);
    // The one paint is that of the shown window; UpdateWindow sends nothing to a hidden one,
    // invalid or not.
    EXPECT_EQ(painted.size(), 1u);
}

TEST_F(PaintTest, ErasingHappensInBeginPaintAndTellsWhetherTheClassErased) {
    LogOnly({WM_ERASEBKGND});
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    UpdateWindow(window);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ERASEBKGND"}));
    InvalidateRect(window, nullptr, FALSE);
    PAINTSTRUCT paint;
    // BeginPaint is called directly here, without a WM_PAINT. The invalidation above passed FALSE,
    // so no erasing is due and fErase stays clear.
    BeginPaint(window, &paint);
    EXPECT_FALSE(paint.fErase);
    EXPECT_NE(paint.hdc, nullptr);
    EndPaint(window, &paint);
    InvalidateRect(window, nullptr, TRUE);
    BeginPaint(window, &paint);
    EXPECT_TRUE(paint.fErase);  // the class has no brush: the window erases itself
    EndPaint(window, &paint);
}

// The default procedure erases with the class brush, either a brush of its own or a
// system colour index plus one, and only where the update area lies.
TEST_F(PaintTest, TheDefaultProcedureErasesWithTheClassBrush) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The index travels in the brush handle itself. Adding one keeps colour index 0 apart from a
    // null handle, which means no brush.
    WNDCLASSA white{0,       Painter,
                    0,       0,
                    nullptr, nullptr,
                    nullptr, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1)),
                    nullptr, "White"};
    WNDCLASSA plain = white;
    plain.hbrBackground = red;
    plain.lpszClassName = "Red";
    ASSERT_NE(RegisterClassA(&white), 0);
    ASSERT_NE(RegisterClassA(&plain), 0);
    HWND whiteWindow = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, 0, "White");
    HWND redWindow = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 0, 40, 30, nullptr, 0, "Red");
    Pump();
    WindowSurface* surface = GetWindowSurface(whiteWindow);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(surface->pixels.back(), 0x00FFFFFFu);

    surface = GetWindowSurface(redWindow);
    // Wiped so that only what the next erase touches differs from zero.
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0u);
    RECT corner{0, 0, 10, 10};
    InvalidateRect(redWindow, &corner, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(redWindow, &update, TRUE));  // erases at once
    // Surface pixels hold red in the third byte, while a COLORREF holds it in the lowest: RGB(255,
    // 0, 0) is 0x000000FF but lands here as 0x00FF0000.
    EXPECT_EQ(surface->pixels[0], 0x00FF0000u);
    // Rows are 40 pixels long, so this is point (9, 9), the last one inside the corner. Index 10
    // is (10, 0) and 10 * 40 is (0, 10), both just outside, since right and bottom edges do not
    // belong to a rectangle.
    EXPECT_EQ(surface->pixels[9 * 40 + 9], 0x00FF0000u);
    EXPECT_EQ(surface->pixels[10], 0u);
    EXPECT_EQ(surface->pixels[10 * 40], 0u);
    DestroyWindow(redWindow);
    DeleteObject(red);
}

TEST_F(PaintTest, ChildrenShareTheirParentsInvalidationUnlessItClipsThem) {
    HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0, "Painter");
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, parent, 0, "Painter");
    HWND clipping = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 0, 200, 200, nullptr,
                               0, "Painter");
    HWND clipped = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, clipping, 0, "Painter");
    Pump();
    RECT area{90, 90, 120, 120}, corner{0, 0, 10, 10};
    InvalidateRect(parent, &area, FALSE);
    InvalidateRect(clipping, &corner, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    // In the child's own coordinates the area runs from 90 - 100 = -10 to 120 - 100 = 20, and the
    // part below zero is cut off.
    EXPECT_TRUE(Same(update, RECT{0, 0, 20, 20}));
    EXPECT_FALSE(GetUpdateRect(clipped, &update, FALSE));
    Pump();
    MoveWindow(child, 0, 0, 50, 50, TRUE);  // the parent repaints where the child was
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{100, 100, 150, 150}));
}

// A window's drawing leaves the shown children of a WS_CLIPCHILDREN window, the shown
// siblings in front of a WS_CLIPSIBLINGS window (or of its ancestor), and stays inside
// every ancestor's client area.
TEST_F(PaintTest, DrawingLeavesWhatOtherWindowsTake) {
    HWND top =
        MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100, nullptr, 0, "Painter");
    HWND front = MakeWindow(WS_CHILD | WS_VISIBLE, 50, 50, 100, 50, top, 0, "Painter");
    HWND back =
        MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100, top, 0, "Painter");
    HWND inner = MakeWindow(WS_CHILD | WS_VISIBLE, 80, 40, 40, 20, back, 0, "Painter");
    // The child made first stays in front of the one made later. The cases with the sibling in
    // front rest on this order.
    ASSERT_EQ(GetTopWindow(top), front);
    Pump();
    WindowSurface* surface = GetWindowSurface(top);
    ASSERT_NE(surface, nullptr);
    // One fill through the window's DC: the point reached must turn red and the point left must
    // stay zero. Both are given on the top window's surface, whatever window draws.
    struct Case {
        HWND window;
        POINT reached;  // surface points
        POINT left;
        const char* rule;
    };
    // On the surface front covers 50 to 150 across and 50 to 100 down, back covers 0 to 100 both
    // ways. Inner starts at (80, 40) and would reach x = 120, but back ends at 100, so (110, 45)
    // stays clear. Point (85, 55) lies in inner and also under front: inner has no clipping style
    // itself, the limit comes from back.
    const Case cases[] = {
        {top, {150, 20}, {60, 60}, "a clipping parent leaves its children"},
        {back, {10, 10}, {60, 60}, "a clipping sibling leaves the one in front"},
        {inner, {90, 45}, {110, 45}, "a child stays inside its parent"},
        {inner, {85, 45}, {85, 55}, "an ancestor's sibling in front is left"},
    };
    const uint32_t red = 0x00FF0000;
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    for (const Case& c : cases) {
        std::fill(surface->pixels.begin(), surface->pixels.end(), 0u);
        HDC dc = GetDC(c.window);
        // Larger than the windows on purpose, so that clipping alone decides where the fill ends.
        RECT all{0, 0, 200, 200};
        FillRect(dc, &all, brush);
        ReleaseDC(c.window, dc);
        EXPECT_EQ(surface->pixels[c.reached.y * 200 + c.reached.x], red) << c.rule;
        EXPECT_EQ(surface->pixels[c.left.y * 200 + c.left.x], 0u) << c.rule;
    }
    DeleteObject(brush);
}

// Showing a window paints the children that come into view with it, even where the
// parent's own invalidation leaves them out.
TEST_F(PaintTest, ShowingAParentPaintsItsClippedChildren) {
    HWND top = MakeWindow(WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, 0, "Painter");
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top, 0, "Painter");
    Pump();
    ShowWindow(top, SW_SHOW);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{0, 0, 20, 20}));
}

TEST_F(PaintTest, RedrawingCanBeSwitchedOff) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0, "Painter");
    Pump();
    SendMessageA(window, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(window, nullptr, TRUE);
    RECT update;
    // An invalidation made while redrawing is off adds nothing to the update area.
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // One paint came from the Pump at the start and one from RDW_UPDATENOW, which paints without
    // waiting for the queue.
    EXPECT_EQ(painted.size(), 2u);
}

TEST_F(PaintTest, TopLevelWindowsOwnASurfaceThatTheHostSees) {
    RecordingHost host;
    // Set before the window is made, or its creation would go unseen.
    SetWindowHost(&host);
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 120, 80, nullptr, 0, "Painter");
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, window, 0, "Painter");
    // The child has no surface of its own: GetWindowSurface gives it that of its top-level window,
    // 120 by 80 with the frame counted in.
    ASSERT_EQ(host.created, (std::vector<HWND>{window}));
    WindowSurface* surface = GetWindowSurface(child);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 120);
    EXPECT_EQ(surface->pixels.size(), 120u * 80u);
    ShowWindow(window, SW_SHOW);
    ASSERT_FALSE(host.changes.empty());
    EXPECT_TRUE(host.changes.back().second);
    Pump();
    ASSERT_FALSE(host.presented.empty());
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    // Presented areas are relative to the surface, whose corner lies at screen point (10, 10);
    // hence the 10 taken off. The child is 20 wide and 20 high.
    RECT expected{origin.x - 10, origin.y - 10, origin.x - 10 + 20, origin.y - 10 + 20};
    EXPECT_TRUE(std::any_of(host.presented.begin(), host.presented.end(),
                            [&](const RECT& area) { return Same(area, expected); }));
    SetWindowPos(window, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    // The pointer fetched before the resize still reaches the surface, which has grown in place.
    EXPECT_EQ(surface->width, 200);
    DestroyWindow(window);
    EXPECT_EQ(host.destroyed, (std::vector<HWND>{window}));
    // The host lives on this test's stack, so it must be unset before the test returns.
    SetWindowHost(nullptr);
}
