/*
 * Converts file times from UTC to local time and to calendar fields. A FILETIME counts ticks of
 * 100 nanoseconds in two 32-bit halves, which TicksOf joins and FromTicks splits, while the C
 * library does the zone and calendar work on whole seconds. Times out of range fail and leave the
 * output untouched.
 */
#include <ctime>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/KernelSupport.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000ULL;
constexpr uint64_t kLargestTime = 0x7FFFFFFFFFFFFFFFULL;

uint64_t TicksOf(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localTime) {
    if (fileTime == nullptr || localTime == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    uint64_t ticks = TicksOf(*fileTime);
    time_t seconds = ToTimespec(*fileTime).tv_sec;
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    // The offset of the zone at that time, east of UTC positive.
    int64_t offset = static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
    // Checks the range before adding. Five hours west of UTC the offset is -180000000000, so a
    // smaller tick count is refused; for a larger one the unsigned sum wraps round to the correct
    // difference.
    if ((offset < 0 && ticks < static_cast<uint64_t>(-offset)) ||
        (offset > 0 && ticks > kLargestTime - static_cast<uint64_t>(offset)))
        return FailWith(ERROR_INVALID_PARAMETER);
    *localTime = FromTicks(ticks + static_cast<uint64_t>(offset));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    if (fileTime == nullptr || systemTime == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    uint64_t ticks = TicksOf(*fileTime);
    if (ticks > kLargestTime) return FailWith(ERROR_INVALID_PARAMETER);
    timespec time = ToTimespec(*fileTime);
    struct tm parts;
    // A SYSTEMTIME is defined only up to the year 30827.
    if (gmtime_r(&time.tv_sec, &parts) == nullptr || parts.tm_year + 1900 > 30827)
        return FailWith(ERROR_INVALID_PARAMETER);
    systemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
    systemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    systemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    systemTime->wDay = static_cast<WORD>(parts.tm_mday);
    systemTime->wHour = static_cast<WORD>(parts.tm_hour);
    systemTime->wMinute = static_cast<WORD>(parts.tm_min);
    systemTime->wSecond = static_cast<WORD>(parts.tm_sec);
    // Takes the ticks within the second and drops what is below a millisecond: 1234567 ticks give
    // 123.
    systemTime->wMilliseconds = static_cast<WORD>((ticks % kTicksPerSecond) / 10000);
    return TRUE;
}
