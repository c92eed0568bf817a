/*
 * Runs RunModalLoop until each of its endings occurs: its window is gone, its condition holds, a
 * quit request arrives, or no further input can come. The loop blocks its caller, so user input is
 * queued beforehand with ScriptInput and played while the loop runs. ModalProc opens a modal box
 * from within a message, which lets one loop nest inside another, and the results are read from
 * the recorded events and the fixture's log.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/messages/ModalLoop.h"

namespace {

// Enter on WM_USER runs a nested loop that ends when its window is closed by Escape.
int depth = 0;
// Filled by ModalProc on the way in and out of each loop. It outlives a test, as does depth, so
// the test resets both before use.
std::vector<std::string> events;

LRESULT ModalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++depth;
        events.push_back("enter " + std::to_string(depth));
        // The box has the same class as its owner and so the same procedure, which is what lets a
        // key pressed in it open a further box.
        HWND box = CreateWindowExA(0, "Modal", nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                   window, nullptr, nullptr, nullptr);
        ModalLoopEnd end = RunModalLoop(box, MSGF_DIALOGBOX, nullptr);
        events.push_back(std::string("leave ") + std::to_string(depth) +
                         (end == ModalLoopEnd::WindowGone ? " gone" : " other"));
        --depth;
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        DestroyWindow(window);
        return 0;
    }
    // Pressing N without Shift arrives as a lower-case character. WM_USER is posted, so the next
    // loop starts from a later dispatch and not from within the handling of this key.
    if (message == WM_CHAR && wParam == 'n') {
        PostMessageA(window, WM_USER, 0, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinsysTest, NestedModalLoopsEndOnScriptedInput) {
    WNDCLASSA modal{0, ModalProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Modal"};
    RegisterClassA(&modal);
    depth = 0;
    events.clear();
    HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, 0, "Modal");
    ScriptInput([] { PressKey('N'); });        // opens a second box from inside the first
    ScriptInput([] { PressKey(VK_ESCAPE); });  // closes the inner box
    ScriptInput([] { PressKey(VK_ESCAPE); });  // closes the outer box
    // Does not return until both loops have ended, so the three key presses had to be scripted
    // before it.
    SendMessageA(owner, WM_USER, 0, 0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"enter 1", "enter 2", "leave 2 gone", "leave 1 gone"}));
    EXPECT_EQ(PendingScriptSteps(), 0u);
    // Each Escape destroyed the box that received it, never the owner.
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(WinsysTest, AModalLoopEndsWhenDoneAndHandsQuitOnToTheOuterLoop) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    bool finished = false;
    ScriptInput([&] {
        finished = true;
        // WM_NULL has no effect of its own; it gives the loop a message to take after the flag has
        // been set.
        PostMessageA(window, WM_NULL, 0, 0);
    });
    EXPECT_EQ(RunModalLoop(window, MSGF_DIALOGBOX, [&] { return finished; }), ModalLoopEnd::Done);
    PostQuitMessage(9);
    EXPECT_EQ(RunModalLoop(window, MSGF_DIALOGBOX, nullptr), ModalLoopEnd::Quit);
    MSG message;
    // The modal loop ended on the quit request without using it up, so the outer loop still gets
    // it with its exit code of 9.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 9u);
    EXPECT_EQ(RunModalLoop(window, MSGF_DIALOGBOX, nullptr), ModalLoopEnd::NoInput);
}

// A timer keeps coming, but answers no modal state: with no input that can arrive the loop
// ends once the queue is empty, after the messages already waiting.
TEST_F(WinsysTest, AModalLoopEndsWhenOnlyTimersCanComeAnyMore) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    LogOnly({WM_USER, WM_TIMER});
    ASSERT_NE(SetTimer(window, 1, 10, nullptr), 0u);
    PostMessageA(window, WM_USER, 0, 0);
    int turns = 0;
    // The turn limit is a backstop: if timers kept the loop alive it would end as Done after 21
    // turns, and the test would fail instead of hanging.
    EXPECT_EQ(RunModalLoop(window, MSGF_DIALOGBOX, [&] { return ++turns > 20; }),
              ModalLoopEnd::NoInput);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"USER"}));
    KillTimer(window, 1);
}

TEST_F(WinsysTest, AModalLoopPassesEachMessageToTheMessageFilterFirst) {
    // Static, because the hook lambda must convert to a plain function pointer and so cannot
    // capture a local.
    static int swallowed = 0;
    swallowed = 0;
    HHOOK hook = SetWindowsHookExA(
        WH_MSGFILTER,
        [](int code, WPARAM, LPARAM lParam) -> LRESULT {
            auto* message = reinterpret_cast<MSG*>(lParam);
            if (code != MSGF_MENU || message->message != WM_KEYDOWN) return 0;
            ++swallowed;
            return 1;
        },
        nullptr, 0);
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    LogOnly({WM_KEYDOWN, WM_KEYUP});
    ScriptInput([] { PressKey(VK_LEFT); });
    int steps = 0;
    RunModalLoop(window, MSGF_MENU, [&] { return ++steps > 3; });
    EXPECT_EQ(swallowed, 1);
    // The key press was stopped by the hook before it reached the window; its release was let
    // through.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"KEYUP"}));
    UnhookWindowsHookEx(hook);
}
