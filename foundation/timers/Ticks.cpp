#include "foundation/timers/Ticks.h"

#include <time.h>

#include "foundation/hooks/FoundationHooks.h"

// The coarse clock is a few milliseconds fine, plenty for 16 ms ticks, and much
// cheaper to read; the scheduler reads it at every switch.
uint32_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds >> 4);
}

uint32_t CurrentTick() {
    return GetFoundationHooks().clock.currentTick();
}
