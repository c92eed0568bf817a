#include "platform/toolbox/ToolboxTime.h"

#include "platform/toolbox/WideClock.h"
#include "winsys/api/WinBase.h"

namespace {

// The clock is read at least every 40 ms while the program runs.
WideMillisecondClock wideClock;

uint64_t ReadMilliseconds() {
    return wideClock.Advance(GetTickCount());
}

}  // namespace

uint32_t ReadTickCount() {
    return static_cast<uint32_t>(ReadMilliseconds() >> 4);
}

uint32_t ReadSecondsSinceStart() {
    return static_cast<uint32_t>(ReadMilliseconds() / 1000);
}
