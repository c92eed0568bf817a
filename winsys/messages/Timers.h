#pragma once
#include <optional>

#include "winsys/api/WinUser.h"

// Internal to winsys: timers produce WM_TIMER when the queue is looked at, one pending
// message per timer however many periods passed.
void KillWindowTimers(HWND window);
// The earliest due timer that passes the filters, as a message; with `remove` the
// timer's pending message is taken.
bool TakeTimerMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& message);
std::optional<DWORD> NextTimerDue();
// Runs the procedure of the timer a WM_TIMER names; false when it names none.
bool RunTimerProcedure(const MSG& message);
