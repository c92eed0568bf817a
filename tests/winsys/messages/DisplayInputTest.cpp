// Looks at the queue that find nothing take what a display host has waiting, so that loops
// polling with PeekMessageA (mouse tracking, still-down tests) see the user's input.
#include <functional>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/WindowHost.h"

namespace {

// A display whose input arrives as the program looks for it: each wait delivers the next
// pending step, and the waits' limits are recorded.
class FakeDisplay : public WindowHost {
public:
    void SurfaceCreated(HWND, const WindowSurface&) override {}
    void SurfaceDestroyed(HWND) override {}
    void SurfaceChanged(HWND, const RECT&, bool) override {}
    void Present(HWND, const WindowSurface&, const RECT&) override {}
    bool WaitForInput(DWORD timeout) override {
        waits.push_back(timeout);
        if (!pending.empty()) {
            std::function<void()> next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
        return true;
    }

    std::vector<std::function<void()>> pending;
    std::vector<DWORD> waits;
};

class DisplayInputTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        window_ = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        Pump();
    }
    void TearDown() override {
        SetWindowHost(nullptr);
        WinsysTest::TearDown();
    }

    FakeDisplay display_;
    HWND window_ = nullptr;
};

}  // namespace

// A drag as a still-down loop meets it: the moves and the release come from the display
// while the loop only peeks, each look taking what the display has at once.
TEST_F(DisplayInputTest, PeekTakesTheDisplaysPendingInput) {
    InjectMouseMove(10, 10);
    InjectMouseButton(MouseButton::Left, true);
    Pump();
    SetWindowHost(&display_);
    display_.pending = {[] { InjectMouseMove(30, 20); },
                        [] { InjectMouseButton(MouseButton::Left, false); }};
    std::vector<UINT> taken;
    MSG message;
    for (int look = 0; look < 4; ++look)
        if (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            taken.push_back(message.message);
    EXPECT_EQ(taken, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    ASSERT_GE(display_.waits.size(), 2u);
    // The first look happened with the button held and nothing queued.
    EXPECT_GT(display_.waits[0], 0u);
    // Once released, a look that finds nothing only polls.
    EXPECT_EQ(display_.waits.back(), 0u);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 30);
    EXPECT_EQ(cursor.y, 20);
}

// A look waits on the display only while a mouse button is held and nothing is queued,
// briefly, and never past the next timer; otherwise it polls without waiting.
TEST_F(DisplayInputTest, EmptyLooksWaitBrieflyOnlyWhileAButtonIsHeld) {
    struct Case {
        const char* what;
        bool held;
        bool queued;
        DWORD timerDueIn;
        bool waits;
    };
    const Case cases[] = {
        {"no button held", false, false, 0, false},
        {"held, nothing queued", true, false, 0, true},
        {"held, a message of another range queued", true, true, 0, false},
        {"held, a timer due soon", true, false, 3, true},
    };
    MSG message;
    for (const Case& c : cases) {
        SetWindowHost(nullptr);
        InjectMouseMove(50, 50);
        InjectMouseButton(MouseButton::Left, c.held);
        Pump();
        if (c.queued) PostMessageA(window_, WM_USER, 0, 0);
        if (c.timerDueIn != 0) {
            SetTimer(window_, 1, USER_TIMER_MINIMUM, nullptr);
            AdvanceClock(USER_TIMER_MINIMUM - c.timerDueIn);
        }
        SetWindowHost(&display_);
        display_.waits.clear();
        EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            << c.what;
        ASSERT_EQ(display_.waits.size(), 1u) << c.what;
        const DWORD wait = display_.waits[0];
        EXPECT_EQ(wait > 0, c.waits) << c.what;
        EXPECT_LE(wait, c.timerDueIn != 0 ? c.timerDueIn : 50u) << c.what;
        KillTimer(window_, 1);
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
        InjectMouseButton(MouseButton::Left, false);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    }
}
