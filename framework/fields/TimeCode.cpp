/*
 * Turns animation ticks into clock-style text; the frame length derived from the rate splits the
 * last partial second into frames.
 */
#include "framework/fields/TimeCode.h"

#include <cstdio>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/RString.h"

bool IsValidFrameRate(int32_t rate) {
    return rate >= 1 && rate <= kTicksPerSecond;
}

int32_t TicksPerFrame(int32_t rate) {
    if (!IsValidFrameRate(rate)) RaiseFailure(kFailNullObject);
    // The division drops any remainder: rate 24 gives exactly 75 ticks, rate 7 gives 257.
    return kTicksPerSecond / rate;
}

void FormatTimeCode(int32_t ticks, int32_t rate, RString* text) {
    const int32_t perFrame = TicksPerFrame(rate);
    if (ticks < 0) ticks = 0;
    const int32_t hours = ticks / kTicksPerHour;
    // At rate 30 a frame is 60 ticks, so 113550 ticks give minute 1, second 63 % 60 = 3 and frame
    // 150 / 60 = 2, written "01:03:02".
    const int minutes = ticks / kTicksPerMinute % 60;
    const int seconds = ticks / kTicksPerSecond % 60;
    const int frames = ticks % kTicksPerSecond / perFrame;
    char buffer[32];
    int length = 0;
    if (hours != 0)
        length = std::snprintf(buffer, sizeof buffer, "%d:", static_cast<int>(hours % 10));
    length += std::snprintf(buffer + length, sizeof buffer - static_cast<size_t>(length),
                            "%02d:%02d:%02d", minutes, seconds, frames);
    text->AssignBytes(buffer, length);
}
