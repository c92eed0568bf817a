/*
 * Checks the order in which the message queue hands messages out, and how filters and hooks act on
 * them on the way. Small window and hook procedures write what they see into the fixture's log or
 * into globals, and the tests compare that record with an exact sequence. Messages are posted,
 * sent or produced by simulated input, then taken with PeekMessageA or GetMessageA. Many checks
 * depend on what earlier lines left in the queue, so the order of the calls within a test is part
 * of what it tests.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

using Log = std::vector<std::string>;

// Posts from inside a sent message, then sends: the sent one runs first, the posted
// ones wait for the loop.
LRESULT Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        WinsysTest::log->push_back("relay:USER");
        // Posted before the send below, yet logged after it: a post waits in the queue until a
        // loop dispatches it, while the send calls this procedure again before returning.
        PostMessageA(window, WM_USER + 1, 0, 0);
        SendMessageA(window, WM_USER + 2, 0, 0);
        return 0;
    }
    if (message == WM_USER + 1) WinsysTest::log->push_back("relay:USER+1");
    if (message == WM_USER + 2) WinsysTest::log->push_back("relay:USER+2");
    return DefWindowProcA(window, message, wParam, lParam);
}

// lParam points at the very MSG that the taking call returns, so adding to wParam here changes
// what the caller of PeekMessageA sees. Other messages pass through untouched.
LRESULT CountUp(int code, WPARAM, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && message->message == WM_USER) message->wParam += 100;
    return 0;
}

std::vector<int> filterCodes;

// A nonzero result tells the caller of CallMsgFilterA that the message was dealt with; zero lets
// it go on to normal handling. The code is recorded before that choice, so refused messages leave
// a trace too.
LRESULT SwallowEscape(int code, WPARAM, LPARAM lParam) {
    filterCodes.push_back(code);
    auto* message = reinterpret_cast<MSG*>(lParam);
    return message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE ? 1 : 0;
}

// A hook procedure gets no handle of its own, so the test stores it here for PassOnAllButEscape to
// name its place in the chain.
HHOOK newerHook = nullptr;

// Swallows Escape itself and leaves every other message to the older hooks.
LRESULT PassOnAllButEscape(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) return 1;
    return CallNextHookEx(newerHook, code, wParam, lParam);
}

// Installed as the older hook, so it sees a message when the newer one passes it on. Its result
// travels back through CallNextHookEx.
LRESULT SwallowTab(int, WPARAM, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    return message->message == WM_KEYDOWN && message->wParam == VK_TAB ? 1 : 0;
}

}  // namespace

TEST_F(WinsysTest, SentMessagesRunAtOncePostedOnesInTheirTurn) {
    WNDCLASSA description{0, Relay, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Relay"};
    RegisterClassA(&description);
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "Relay");
    PostMessageA(window, WM_USER + 2, 0, 0);
    // Runs Relay to its end before returning: it logs USER, posts USER+1 behind the USER+2 already
    // queued, and sends a second USER+2 that is logged at once. The pump then delivers the two
    // posted messages in the order they were posted.
    SendMessageA(window, WM_USER, 0, 0);
    log->push_back("sent");
    Pump();
    EXPECT_EQ(TakeLog(),
              (Log{"relay:USER", "relay:USER+2", "sent", "relay:USER+2", "relay:USER+1"}));
}

TEST_F(WinsysTest, PeekTakesMessagesByRangeAndWindow) {
    HWND parent = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND child = MakeWindow(WS_CHILD, 0, 0, 10, 10, parent);
    HWND other = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    // The wParam values 1 to 4 number the messages in posting order, so each check below can tell
    // which one it was given.
    PostMessageA(other, WM_USER, 1, 0);
    PostMessageA(child, WM_USER + 5, 2, 0);
    PostMessageA(nullptr, WM_USER + 1, 3, 0);
    PostMessageA(parent, WM_USER + 9, 4, 0);
    MSG message;
    // Both the 2 (WM_USER + 5) and the 4 (WM_USER + 9) lie in this range; the earlier one is
    // shown. PM_NOREMOVE leaves it for the next call.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 4, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 2u);
    EXPECT_TRUE(PeekMessageA(&message, parent, 0, 0, PM_REMOVE));  // the child's counts
    EXPECT_EQ(message.wParam, 2u);
    // A window of -1 asks for messages posted to no window, which passes over 1 and 4 and takes 3.
    EXPECT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    // The child's one message already went to the call that filtered by its parent.
    EXPECT_FALSE(PeekMessageA(&message, child, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 4u);
    // The clock stands at 1000 throughout, as no step of this test advances it.
    EXPECT_EQ(message.time, 1000u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // 0x77 is not the handle of a window, so the post itself fails instead of queueing a message
    // that nobody could receive.
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x77), WM_USER, 0, 0));
}

TEST_F(WinsysTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    // Asked for before the post below, yet delivered after it: a quit request waits until the
    // posted messages are gone.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 0, 0);
    MSG message;
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_FALSE(
        PeekMessageA(&message, window, 0, 0, PM_NOREMOVE));  // a window filter never sees it
    // A loop that takes only mouse messages still sees the quit request.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    // The peek above left the quit request in place, so this call can take it, although its key
    // range does not contain WM_QUIT. FALSE is the signal that ends an ordinary message loop.
    EXPECT_EQ(GetMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST), FALSE);
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    // With the quit request used up and no timer or scripted input left, waiting would never end,
    // so the call reports an error instead of blocking.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1);  // nothing can arrive any more
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
}

TEST_F(WinsysTest, GetMessageHooksSeeAndMayChangeEveryTakenMessage) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountUp, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    PostMessageA(window, WM_USER, 1, 0);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    // The posted 1 plus the 100 added by the hook.
    EXPECT_EQ(message.wParam, 101u);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    // The first call retired the handle, so a second removal finds nothing to remove.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_EQ(SetWindowsHookExA(13, CountUp, nullptr, 0), nullptr);
}

TEST_F(WinsysTest, MessageFilterHooksAnswerForTheLoopThatCallsThem) {
    HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, SwallowEscape, nullptr, 0);
    MSG escape{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    MSG other{nullptr, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(CallMsgFilterA(&escape, MSGF_MENU));
    EXPECT_FALSE(CallMsgFilterA(&other, MSGF_DIALOGBOX));
    // The hook receives the code given to CallMsgFilterA, so it can tell a menu loop from a dialog
    // loop.
    EXPECT_EQ(filterCodes, (std::vector<int>{MSGF_MENU, MSGF_DIALOGBOX}));
    UnhookWindowsHookEx(hook);
    // The same Escape that was swallowed before now goes through, as no hook is left to answer.
    EXPECT_FALSE(CallMsgFilterA(&escape, MSGF_MENU));
}

TEST_F(WinsysTest, AHookPassesWhatItLeavesToTheOlderHooks) {
    HHOOK older = SetWindowsHookExA(WH_MSGFILTER, SwallowTab, nullptr, 0);
    // Installed last and therefore called first. It settles Escape alone, while Tab reaches
    // SwallowTab through CallNextHookEx.
    newerHook = SetWindowsHookExA(WH_MSGFILTER, PassOnAllButEscape, nullptr, 0);
    MSG escape{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    MSG other{nullptr, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(CallMsgFilterA(&escape, MSGF_MENU));
    EXPECT_TRUE(CallMsgFilterA(&tab, MSGF_MENU));
    EXPECT_FALSE(CallMsgFilterA(&other, MSGF_MENU));
    UnhookWindowsHookEx(older);
    EXPECT_FALSE(CallMsgFilterA(&tab, MSGF_MENU));  // the chain ends with the newer hook
    UnhookWindowsHookEx(newerHook);
    // A removed hook has no place in the chain, so passing on from it gives 0, even for the Tab
    // that SwallowTab would have answered with 1.
    EXPECT_EQ(CallNextHookEx(newerHook, HC_ACTION, 0, reinterpret_cast<LPARAM>(&tab)), 0);
}

TEST_F(WinsysTest, MessagesToADestroyedWindowAreDroppedQuietly) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    PostMessageA(window, WM_USER, 0, 0);
    DestroyWindow(window);
    MSG message;
    // Destroying the window does not take its posted message out of the queue; it is the dispatch
    // that finds no window and returns 0.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&message), 0);
}

// Every kind waits at once; the queue hands them out posted, quit, input, paint, timers,
// and a look that leaves the message shows the one the next take gets.
TEST_F(WinsysTest, EachKindOfMessageWaitsForTheKindsBeforeIt) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(window);
    // Clears whatever showing and focusing the window queued, so that the sequence below holds
    // nothing but the messages made on purpose.
    Pump();
    SetTimer(window, 1, 10, nullptr);
    AdvanceClock(10);
    InvalidateRect(window, nullptr, FALSE);
    PressKey('A');
    PostQuitMessage(0);
    PostMessageA(window, WM_USER, 0, 0);
    std::vector<UINT> taken;
    MSG look, message;
    while (PeekMessageA(&look, nullptr, 0, 0, PM_NOREMOVE)) {
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(look.message, message.message);
        taken.push_back(message.message);
        // A paint message is not stored but follows from the window having an update area. Unless
        // the area is validated, WM_PAINT would come again each time and the timer's turn would
        // never be reached.
        if (message.message == WM_PAINT) ValidateRect(window, nullptr);
    }
    // No WM_CHAR appears between the key messages, because this loop does not call
    // TranslateMessage.
    EXPECT_EQ(taken,
              (std::vector<UINT>{WM_USER, WM_QUIT, WM_KEYDOWN, WM_KEYUP, WM_PAINT, WM_TIMER}));
}

// Takes from the middle of a queue that has wrapped around and grown keep the others in
// the order they came, whichever end is nearer.
TEST_F(WinsysTest, FilteredTakesLeaveTheRestInOrder) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    MSG message;
    for (WPARAM i = 0; i < 60; ++i) PostMessageA(window, WM_USER, i, 0);
    // Leaves 50 to 59 waiting with the front of the queue moved on. The next 140 posts make 150
    // messages, with 70 at position 20, near the front, and 190 at position 140, near the back.
    for (int i = 0; i < 50; ++i) PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    for (WPARAM i = 60; i < 200; ++i)
        PostMessageA(window, i == 70 || i == 190 ? WM_USER + 1 : WM_USER, i, 0);
    std::vector<WPARAM> marked, rest, expected;
    while (PeekMessageA(&message, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE))
        marked.push_back(message.wParam);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) rest.push_back(message.wParam);
    // The 148 unmarked numbers from 50 to 199 in rising order, so a lost, doubled or swapped
    // message would show.
    for (WPARAM i = 50; i < 200; ++i)
        if (i != 70 && i != 190) expected.push_back(i);
    EXPECT_EQ(marked, (std::vector<WPARAM>{70, 190}));
    EXPECT_EQ(rest, expected);
}

// A loop that takes only mouse input passes keys over; they keep their order.
TEST_F(WinsysTest, InputTakenByRangeLeavesOtherInputWaiting) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(window);
    Pump();
    PressKey('A');
    Click(10, 10);
    PressKey('B');
    MSG message;
    std::vector<UINT> mouse;
    while (PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE))
        mouse.push_back(message.message);
    EXPECT_EQ(mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    std::vector<WPARAM> keys;
    // The range holds just WM_KEYDOWN, so the key releases stay behind and each key is counted
    // once.
    while (PeekMessageA(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        keys.push_back(message.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', 'B'}));
}
