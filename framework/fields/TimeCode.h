#pragma once
#include <cstdint>

class RString;

// Animation times count ticks of 1/1800 second; a frame lasts 1800 / rate ticks, so only
// rates of 1 to 1800 frames per second have frames at all.
inline constexpr int32_t kTicksPerSecond = 1800;
inline constexpr int32_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int32_t kTicksPerHour = 60 * kTicksPerMinute;

bool IsValidFrameRate(int32_t rate);
// Raises -5 for a rate outside 1 to 1800.
int32_t TicksPerFrame(int32_t rate);

// "M:SS:FF"-style text: the hour's last digit and ":" when the hours are not 0, then
// minutes, seconds and frames of two digits each. Negative times show as 0. Raises -5 for
// a rate outside 1 to 1800.
void FormatTimeCode(int32_t ticks, int32_t rate, RString* text);
