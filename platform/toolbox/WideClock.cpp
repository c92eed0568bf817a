/*
 * Adds the unsigned 32-bit difference between readings, so passing from 0xFFFFFFF0 to 0x10 adds 32
 * ms.
 */
#include "platform/toolbox/WideClock.h"

uint64_t WideMillisecondClock::Advance(uint32_t now) {
    uint32_t step = now - last_;
    if (started_ && static_cast<int32_t>(step) >= 0)
        milliseconds_ += step;
    else
        milliseconds_ = now;
    started_ = true;
    last_ = now;
    return milliseconds_;
}
