#pragma once
#include <cstdint>

// The platform's clock: ticks are the millisecond count shifted right by four (about
// 16 ms). The millisecond count of the system wraps after about 49.7 days; the clock here
// keeps counting across that wrap, so that ticks run the full 32 bits as the program's
// tick comparisons expect. Until the first wrap both agree with GetTickCount() >> 4.

uint32_t ReadTickCount();
// Whole seconds of the same count.
uint32_t ReadSecondsSinceStart();

// Two clicks within this many ticks make a double click; twice as long is a press and hold.
inline constexpr uint32_t kDoubleClickInterval = 20;
inline uint32_t DoubleClickInterval() {
    return kDoubleClickInterval;
}
