/*
 * Checks what the toolbox reads from keyboard and mouse, and how its paint pump treats the message
 * queue. Input is injected first; a test then queries the toolbox directly or runs a pump and
 * compares the logged messages. The order matters, because Pump drains the queue while
 * PumpPaintMessages leaves some messages for a later Pump.
 */
#include "tests/support/platform/ToolboxTestSupport.h"

namespace {

using test_support::ToolboxTest;

class ModifierTest : public ToolboxTest {
protected:
    // Keys reach the synchronous key state through a focused window's queue.
    void SetUp() override {
        ToolboxTest::SetUp();
        HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
        SetActiveWindow(window);
        SetFocus(window);
    }
};

TEST_F(ModifierTest, KeysHeldAndCapsLockMakeTheModifierBits) {
    struct Case {
        std::vector<int> held;
        bool capsLock;
        uint16_t expected;
    };
    // Control and Shift together give 9, Alt 4 and Caps Lock 16; the last case is their sum, 9 + 4
    // + 16 = 29.
    const Case cases[] = {
        {{}, false, 0},
        {{}, true, 16},
        {{VK_CONTROL, VK_SHIFT}, false, 9},
        {{VK_MENU}, false, 4},
        {{VK_CONTROL, VK_MENU, VK_SHIFT}, true, 29},
    };
    for (const Case& c : cases) {
        // Caps Lock is a toggle, so a full press turns it on and a second one after the check
        // turns it off for the next case.
        if (c.capsLock) PressKey(VK_CAPITAL);
        for (int key : c.held) InjectKey(key, true);
        // The synchronous key state changes only as key messages are taken from the queue.
        Pump();
        EXPECT_EQ(GetModifierKeys(), c.expected) << "case " << c.expected;
        for (int key : c.held) InjectKey(key, false);
        if (c.capsLock) PressKey(VK_CAPITAL);
        Pump();
        EXPECT_EQ(GetModifierKeys(), 0) << "after case " << c.expected;
    }
}

TEST_F(ModifierTest, EscapeCountsWhileDownAndOnceAfterAPress) {
    EXPECT_EQ(IsEscapeKeyDown(), 0);
    InjectKey(VK_ESCAPE, true);
    // The high byte tells that the key is down now.
    EXPECT_NE(IsEscapeKeyDown() & 0xFF00, 0);
    InjectKey(VK_ESCAPE, false);
    // The query above has already seen this press, so nothing is left to report after the release.
    EXPECT_EQ(IsEscapeKeyDown(), 0);
    // A press and release between two queries still shows once.
    PressKey(VK_ESCAPE);
    EXPECT_EQ(IsEscapeKeyDown(), 1);
    // Reading the low bit clears it, so one press is reported once.
    EXPECT_EQ(IsEscapeKeyDown(), 0);
}

TEST_F(ToolboxTest, MousePositionIsTheScreenCursor) {
    InjectMouseMove(300, 200);
    ShortPoint point;
    GetMouseScreenPosition(&point);
    EXPECT_EQ(point.h, 300);
    EXPECT_EQ(point.v, 200);
}

TEST_F(ToolboxTest, ThePumpRunsMessagesButNotPaints) {
    HWND frame = MakeFrame();
    Pump();
    LogOnly({WM_PAINT, WM_USER, WM_SYSKEYDOWN, WM_SYSKEYUP});
    InvalidateRect(frame, nullptr, FALSE);
    PostMessageA(frame, WM_USER, 0, 0);
    SetActiveWindow(frame);
    SetFocus(nullptr);
    PressKey('A');  // without a focus window keys arrive as system keys
    EXPECT_TRUE(PumpPaintMessages());
    // The posted message was run, but the invalidated window has not been painted yet.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"USER"});
    Pump();
    // The paint was still pending. The system keys appear in neither log, so they did not reach
    // the window.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"PAINT"});
}

TEST_F(ToolboxTest, ThePumpStopsAtAReleaseAndLeavesItForTheLoop) {
    MakeFrame();
    Pump();
    LogOnly({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_USER});
    Click(200, 200);
    // False tells the caller that a button release waits in the queue. The press before it was
    // dispatched.
    EXPECT_FALSE(PumpPaintMessages());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"LBUTTONDOWN"});
    Pump();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"LBUTTONUP"});
}

TEST_F(ToolboxTest, AButtonIsHeldUntilItsReleaseIsSeen) {
    MakeFrame();
    Pump();
    EXPECT_FALSE(IsMouseButtonHeld());

    InjectMouseMove(200, 200);
    InjectMouseButton(MouseButton::Right, true);
    // No pump has run since the press, so the test sets the button flag itself.
    SetRightButtonDown(true);
    EXPECT_TRUE(IsMouseButtonHeld());
    // A release that the client reports as queued ends the hold, even with the button physically
    // down.
    client_.mouseUpQueued = true;
    EXPECT_FALSE(IsMouseButtonHeld());
    client_.mouseUpQueued = false;

    LogOnly({WM_RBUTTONUP});
    InjectMouseButton(MouseButton::Right, false);
    EXPECT_FALSE(IsMouseButtonHeld());
    // The release was noticed without being dispatched; it reaches the window only in the Pump
    // below.
    EXPECT_TRUE(TakeLog().empty());
    Pump();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"RBUTTONUP"});
}

}  // namespace
