#pragma once
#include <cstdint>

// The program's clock: ticks of 16 ms. Tick counts wrap at 2^32 and are compared only
// through TickIsBefore, so that schedules stay right across the wrap as long as the
// two ticks compared lie less than 2^31 ticks apart.
//
// The tick source is the clock hook (FoundationHooks.h): the platform installs its own
// clock, tests install a clock they drive. A source must count the full 32 bits before it
// wraps; a 32-bit millisecond count shifted right by four does not (it would fall back to
// 0 at 2^28).

uint32_t CurrentTick();
// The default source: the monotonic clock in 16 ms units.
uint32_t MonotonicTicks();

// Whether tick a comes strictly before tick b, across the 32-bit wrap.
inline bool TickIsBefore(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) < 0;
}
