/*
 * Keeps the timers in one list and turns them into WM_TIMER messages only when someone asks.
 * TakeTimerMessage first marks what fell due and then hands out one marked timer;
 * RunTimerProcedure later finds the timer again from the message. NextTimerDue tells a waiting
 * caller when the next look is worthwhile.
 */
#include "winsys/messages/Timers.h"

#include <algorithm>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/kernel/Clock.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

// Thread timers (without window) get IDs from here on.
constexpr UINT_PTR kFirstThreadTimer = 0x7FF0;

struct Timer {
    HWND window;
    UINT_PTR id;
    DWORD interval;
    TIMERPROC procedure;
    DWORD due;
    bool pending;  // a WM_TIMER waits to be taken
};

struct TimerState {
    std::vector<Timer> timers;  // in order of creation
    UINT_PTR nextThreadTimer = kFirstThreadTimer;
};

TimerState state;

std::vector<Timer>::iterator Find(HWND window, UINT_PTR id) {
    return std::find_if(state.timers.begin(), state.timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
}

// A timer that fell due waits with one message; its next period starts now, so a late
// queue never sees a burst of messages.
void MarkDueTimers() {
    DWORD now = GetTickCount();
    for (Timer& timer : state.timers) {
        if (timer.pending || !IsAtOrAfter(now, timer.due)) continue;
        timer.pending = true;
        // With an interval of 100, a timer due at 1000 but first looked at when the clock shows
        // 1350 gets one message and is next due at 1450.
        timer.due = now + timer.interval;
    }
}

bool Passes(const Timer& timer, HWND filter) {
    if (filter == nullptr) return true;
    // The handle -1 asks for thread timers alone; a real window also lets its descendants' timers
    // through.
    if (filter == reinterpret_cast<HWND>(-1)) return timer.window == nullptr;
    return timer.window != nullptr && IsDescendant(filter, timer.window);
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (window != nullptr && FindWindowRecord(window) == nullptr) return 0;
    // Without a window the caller's ID counts only if it names a running thread timer, which is
    // then set anew; otherwise a fresh ID replaces it.
    if (window == nullptr && Find(nullptr, id) == state.timers.end()) id = state.nextThreadTimer++;
    DWORD interval = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    // Setting an existing timer again drops its waiting message and starts a full new period.
    Timer timer{window, id, interval, procedure, GetTickCount() + interval, false};
    auto existing = Find(window, id);
    if (existing != state.timers.end())
        *existing = timer;
    else
        state.timers.push_back(timer);
    // A window's timer may have the ID 0 and is stored under it, but a return of 0 would mean
    // failure.
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto found = Find(window, id);
    if (found == state.timers.end()) return FALSE;
    state.timers.erase(found);
    return TRUE;
}

void KillWindowTimers(HWND window) {
    std::erase_if(state.timers, [window](const Timer& timer) { return timer.window == window; });
}

bool TakeTimerMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& message) {
    if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax))
        return false;
    MarkDueTimers();
    // Among the waiting timers the one created first is taken, whichever fell due first.
    for (Timer& timer : state.timers) {
        if (!timer.pending || !Passes(timer, filter)) continue;
        if (remove) timer.pending = false;
        message = MSG{
            timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), 0, {0, 0}};
        return true;
    }
    return false;
}

std::optional<DWORD> NextTimerDue() {
    std::optional<DWORD> next;
    DWORD now = GetTickCount();
    for (const Timer& timer : state.timers) {
        if (timer.pending) continue;
        // Distances from now are compared as signed numbers, so overdue timers sort first and the
        // order holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32.
        if (!next || static_cast<int32_t>(timer.due - now) < static_cast<int32_t>(*next - now))
            next = timer.due;
    }
    return next;
}

bool RunTimerProcedure(const MSG& message) {
    auto found = Find(message.hwnd, message.wParam);
    if (found == state.timers.end() || reinterpret_cast<LPARAM>(found->procedure) != message.lParam)
        return false;
    found->procedure(message.hwnd, WM_TIMER, message.wParam, GetTickCount());
    return true;
}

void ResetTimers() {
    state = TimerState{};
}
