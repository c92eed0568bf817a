// What stays on a top-level window's surface when windows inside it are hidden, moved or
// drawn while their redrawing is off, and when drawn pixels reach the display.
#include <algorithm>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"
#include "winsys/control/WindowHost.h"

namespace {

constexpr uint32_t kBlue = 0x000000FF;
constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kInactiveCaption = 0x00808080;

class PresentingHost : public WindowHost {
public:
    void SurfaceCreated(HWND, const WindowSurface&) override {}
    void SurfaceDestroyed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&, bool) override {}
    void Present(HWND, const WindowSurface&, const RECT& area) override {
        presented.push_back(area);
    }
    bool WaitForInput(DWORD) override { return false; }

    std::vector<RECT> presented;
};

class SurfaceRedrawTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        blue_ = CreateSolidBrush(RGB(0, 0, 255));
        red_ = CreateSolidBrush(RGB(255, 0, 0));
        WNDCLASSA blue{0, DefWindowProcA, 0, 0, nullptr, nullptr, nullptr, blue_, nullptr, "Blue"};
        WNDCLASSA red{0, DefWindowProcA, 0, 0, nullptr, nullptr, nullptr, red_, nullptr, "Red"};
        RegisterClassA(&blue);
        RegisterClassA(&red);
        top_ = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0, "Blue");
        Pump();
    }
    void TearDown() override {
        DestroyWindow(top_);
        UnregisterClassA("Blue", nullptr);
        UnregisterClassA("Red", nullptr);
        DeleteObject(blue_);
        DeleteObject(red_);
        WinsysTest::TearDown();
    }

    // A captioned child of the top window, red inside.
    HWND MakeChild(DWORD style, int x, int y) {
        return MakeWindow(WS_CHILD | WS_CAPTION | style, x, y, 80, 60, top_, 0, "Red");
    }
    uint32_t At(int x, int y) const {
        return GetWindowSurface(top_)->pixels[static_cast<size_t>(y) * 200 + x];
    }

    HBRUSH blue_ = nullptr;
    HBRUSH red_ = nullptr;
    HWND top_ = nullptr;
};

}  // namespace

// Drawing reaches the surface only from a window that shows there: a hidden window, or
// one whose redrawing is off on the way up, would draw over its siblings and leave pixels
// that nothing repaints.
TEST_F(SurfaceRedrawTest, WindowsThatDoNotShowDrawNothing) {
    struct Case {
        const char* what;
        DWORD style;
        bool parentRedrawOff;
        bool ownRedrawOff;
    };
    const Case cases[] = {
        {"a hidden child", 0, false, false},
        {"a child whose parent's redrawing is off", WS_VISIBLE, true, false},
        {"a child whose own redrawing is off", WS_VISIBLE, false, true},
    };
    for (const Case& c : cases) {
        HWND child = MakeChild(c.style, 20, 20);
        Pump();
        WindowSurface* surface = GetWindowSurface(top_);
        std::fill(surface->pixels.begin(), surface->pixels.end(), 0u);
        if (c.parentRedrawOff) SendMessageA(top_, WM_SETREDRAW, FALSE, 0);
        if (c.ownRedrawOff) SendMessageA(child, WM_SETREDRAW, FALSE, 0);
        const RECT all{0, 0, 80, 60};
        for (HDC dc : {GetDC(child), GetWindowDC(child)}) {
            FillRect(dc, &all, red_);
            ReleaseDC(child, dc);
        }
        SendMessageA(child, WM_NCPAINT, 1, 0);
        RedrawWindow(child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(std::all_of(surface->pixels.begin(), surface->pixels.end(), [](uint32_t pixel) {
            return pixel == 0;
        })) << c.what;
        SendMessageA(top_, WM_SETREDRAW, TRUE, 0);
        DestroyWindow(child);
        Pump();
    }
}

// A window is made and shown while its parent's redrawing is off, hidden, moved away and
// shown again once the parent redraws: where it first lay keeps the parent's pixels.
TEST_F(SurfaceRedrawTest, AWindowMadeWhileItsParentDoesNotRedrawLeavesNoFrameBehind) {
    SendMessageA(top_, WM_SETREDRAW, FALSE, 0);
    HWND child = MakeChild(WS_VISIBLE, 20, 100);
    ShowWindow(child, SW_HIDE);
    SetWindowPos(child, nullptr, 100, 20, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessageA(top_, WM_SETREDRAW, TRUE, 0);
    ShowWindow(child, SW_SHOWNA);
    Pump();
    EXPECT_EQ(At(50, 108), kBlue);
    EXPECT_EQ(At(50, 140), kBlue);
    EXPECT_EQ(At(140, 28), kInactiveCaption);
    EXPECT_EQ(At(140, 60), kRed);
}

// The surface holds no copy of a moved window's pixels: it is painted anew where it now
// lies, its own frame and its children's included, and its parent where it was.
TEST_F(SurfaceRedrawTest, AMovedWindowIsPaintedAnewWhereItNowLies) {
    HWND child = MakeChild(WS_VISIBLE, 10, 10);
    MakeWindow(WS_CHILD | WS_CAPTION | WS_VISIBLE, 30, 0, 40, 30, child, 0, "Red");
    Pump();
    MoveWindow(child, 100, 120, 80, 60, TRUE);
    Pump();
    EXPECT_EQ(At(40, 18), kBlue);
    EXPECT_EQ(At(40, 50), kBlue);
    EXPECT_EQ(At(110, 128), kInactiveCaption);
    EXPECT_EQ(At(110, 160), kRed);
    EXPECT_EQ(At(150, 148), kInactiveCaption) << "the child's caption";
}

// Drawing outside WM_PAINT (a frame, a window's own DC) is shown once the queue has
// nothing left to do, as EndPaint shows what was painted.
TEST_F(SurfaceRedrawTest, WhatIsDrawnOutsidePaintingReachesTheDisplayWhenTheQueueIsIdle) {
    PresentingHost host;
    SetWindowHost(&host);
    HDC dc = GetDC(top_);
    const RECT square{10, 20, 30, 40};
    FillRect(dc, &square, red_);
    ReleaseDC(top_, dc);
    Pump();
    SetWindowHost(nullptr);
    ASSERT_EQ(host.presented.size(), 1u);
    EXPECT_TRUE(EqualRect(&host.presented[0], &square));
}
