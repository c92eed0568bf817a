#include "platform/toolbox/ToolboxTime.h"

#include "foundation/timers/Ticks.h"
#include "winsys/WinBase.h"

namespace {

// The millisecond count widened to 64 bits. The clock is read at least every 40 ms
// while the program runs, far more often than the 24 days that would make a forward step
// look like a backward one. A clock that steps back (only a test's virtual clock does)
// starts the count afresh from its new value.
struct WideClock {
    bool started = false;
    DWORD last = 0;
    uint64_t milliseconds = 0;
};

WideClock wideClock;

uint64_t ReadMilliseconds() {
    DWORD now = GetTickCount();
    DWORD step = now - wideClock.last;
    if (wideClock.started && static_cast<int32_t>(step) >= 0)
        wideClock.milliseconds += step;
    else
        wideClock.milliseconds = now;
    wideClock.started = true;
    wideClock.last = now;
    return wideClock.milliseconds;
}

}  // namespace

uint32_t ReadTickCount() {
    return static_cast<uint32_t>(ReadMilliseconds() >> 4);
}

uint32_t ReadSecondsSinceStart() {
    return static_cast<uint32_t>(ReadMilliseconds() / 1000);
}

void InstallPlatformTickSource() {
    SetTickSource(ReadTickCount);
}
