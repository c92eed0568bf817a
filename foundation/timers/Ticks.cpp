#include "foundation/timers/Ticks.h"

#include <time.h>

namespace {

// The coarse clock is a few milliseconds fine, plenty for 16 ms ticks, and much
// cheaper to read; the scheduler reads it at every switch.
uint32_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds >> 4);
}

TickSource gTickSource = MonotonicTicks;

}  // namespace

void SetTickSource(TickSource source) {
    gTickSource = source ? source : MonotonicTicks;
}

uint32_t CurrentTick() {
    return gTickSource();
}
