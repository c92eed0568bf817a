/*
 * Serves tick counts from the steady clock or, once UseVirtualClock is called, from a counter that
 * moves only when told to, so that Sleep adds to it and returns at once.
 */
#include "winsys/kernel/Clock.h"

#include <chrono>
#include <thread>

#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"

namespace {

bool virtualClock = false;
DWORD virtualTime = 0;

DWORD RealTime() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<DWORD>(static_cast<uint64_t>(milliseconds));
}

}  // namespace

DWORD GetTickCount() {
    return virtualClock ? virtualTime : RealTime();
}
DWORD timeGetTime() {
    return GetTickCount();
}

void Sleep(DWORD milliseconds) {
    if (virtualClock)
        virtualTime += milliseconds;
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void UseVirtualClock(DWORD startTime) {
    virtualClock = true;
    virtualTime = startTime;
}

void UseRealClock() {
    virtualClock = false;
}

void AdvanceClock(DWORD milliseconds) {
    if (virtualClock) virtualTime += milliseconds;
}

bool IsClockVirtual() {
    return virtualClock;
}

void JumpVirtualClockTo(DWORD time) {
    // An earlier time is ignored, so a jump cannot turn the clock back.
    if (virtualClock && IsAtOrAfter(time, virtualTime)) virtualTime = time;
}
