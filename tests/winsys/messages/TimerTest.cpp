/*
 * Tests timers against a virtual clock that moves when AdvanceClock is called or when a waiting
 * call jumps to the next due time. Because no real time passes, due times can be checked to the
 * millisecond. TimerMessages counts what is due for a window, and RecordTime notes the times at
 * which a timer procedure runs. Expected times are counted from a clock that starts at 1000,
 * except where a test sets its own start.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

std::vector<DWORD> procedureTimes;

void RecordTime(HWND, UINT, UINT_PTR, DWORD time) {
    procedureTimes.push_back(time);
}

// Takes the messages away as it counts them. The loop ends because peeking does not move the
// clock, so a timer that has fired is not due again.
int TimerMessages(HWND window) {
    int count = 0;
    MSG message;
    while (PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) ++count;
    return count;
}

}  // namespace

TEST_F(WinsysTest, TimersFallDueOnTheVirtualClockOneMessageAtATime) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(window, 2, 40, nullptr), 2u);
    // One millisecond short of the 40 ms period, so nothing is due until the next step.
    AdvanceClock(39);
    EXPECT_EQ(TimerMessages(window), 0);
    AdvanceClock(1);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 2u);
    EXPECT_EQ(TimerMessages(window), 1);
    AdvanceClock(400);  // ten periods late: still one message
    EXPECT_EQ(TimerMessages(window), 1);
    EXPECT_EQ(TimerMessages(window), 0);
    EXPECT_TRUE(KillTimer(window, 2));
    EXPECT_FALSE(KillTimer(window, 2));
    AdvanceClock(100);
    EXPECT_EQ(TimerMessages(window), 0);
}

TEST_F(WinsysTest, SettingATimerAgainRestartsItAndDestroyingTheWindowKillsIt) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetTimer(window, 1, 100, nullptr);
    AdvanceClock(90);
    // Restarts the count at 90, which moves the due time from 100 to 190. Nothing is due at 180,
    // and one message is at 190.
    SetTimer(window, 1, 100, nullptr);
    AdvanceClock(90);
    EXPECT_EQ(TimerMessages(window), 0);
    AdvanceClock(10);
    EXPECT_EQ(TimerMessages(window), 1);
    SetTimer(window, 5, 1, nullptr);  // raised to the 10 ms minimum
    AdvanceClock(9);
    EXPECT_EQ(TimerMessages(window), 0);
    // Both timers are one millisecond from due here, so the silence after 1000 ms shows that they
    // died with the window.
    DestroyWindow(window);
    AdvanceClock(1000);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinsysTest, TimerProceduresRunFromDispatchAndThreadTimersGetTheirOwnIds) {
    procedureTimes.clear();
    // Without a window the requested id is not used; the returned one is what names the timer.
    UINT_PTR id = SetTimer(nullptr, 0, 50, RecordTime);
    EXPECT_NE(id, 0u);
    EXPECT_NE(SetTimer(nullptr, 0, 50, RecordTime), id);
    KillTimer(nullptr, id + 1);
    MSG message;
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);  // the clock jumps to the due time
    EXPECT_EQ(GetTickCount(), 1050u);
    EXPECT_EQ(message.hwnd, nullptr);
    DispatchMessageA(&message);
    EXPECT_EQ(procedureTimes, (std::vector<DWORD>{1050}));
    // The id is that of a live timer, so the procedure address in lParam is the one thing that is
    // wrong.
    MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(&TimerMessages), 0, {0, 0}};
    DispatchMessageA(&forged);  // a procedure the timer does not have is never called
    EXPECT_EQ(procedureTimes.size(), 1u);
}

TEST_F(WinsysTest, TheTickCountWrapsAndTimersFollowIt) {
    // Starts 16 ms before the 32-bit count wraps. After 30 ms it reads 14, and the 40 ms timer
    // falls due at 24.
    UseVirtualClock(0xFFFFFFF0);
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetTimer(window, 1, 40, nullptr);
    AdvanceClock(30);
    EXPECT_EQ(GetTickCount(), 14u);
    EXPECT_EQ(TimerMessages(window), 0);
    AdvanceClock(10);
    EXPECT_EQ(TimerMessages(window), 1);
    EXPECT_EQ(timeGetTime(), GetTickCount());
}

// The frame's 40 ms and 400 ms timers interleave in one loop on the virtual clock; each
// taken message carries the time and cursor position it was taken at.
TEST_F(WinsysTest, TwoTimersInterleaveInAWaitingLoop) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetTimer(window, 1, 400, nullptr);
    SetTimer(window, 2, 40, nullptr);
    InjectMouseMove(7, 9);
    MSG message;
    // Removes the mouse message, so that the waiting loop below meets timer messages alone.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    std::vector<std::pair<DWORD, WPARAM>> ticks;
    // Ten ticks of the 40 ms timer up to 400 and one of the 400 ms timer make eleven.
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
        ASSERT_EQ(message.message, WM_TIMER);
        EXPECT_EQ(GetMessageTime(), message.time);
        ticks.emplace_back(message.time - 1000, message.wParam);
    }
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(7, 9)));
    std::vector<std::pair<DWORD, WPARAM>> expected;
    for (DWORD time = 40; time <= 400; time += 40) expected.emplace_back(time, 2);
    expected.insert(expected.end() - 1, {400, 1});  // both due at 400: the older timer first
    EXPECT_EQ(ticks, expected);
    EXPECT_TRUE(WaitMessage());  // the clock jumps to the next due timer
    // The 40 ms timer is next, at 1000 + 440; the other is not due before 1800.
    EXPECT_EQ(GetTickCount(), 1440u);
}
