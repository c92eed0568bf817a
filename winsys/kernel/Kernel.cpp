/*
 * Keeps the last error code and the system version reported to the program. Both version calls
 * answer from the same replaceable record, while the build number is fixed.
 */
#include <cstring>

#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"

namespace {

DWORD lastError = ERROR_SUCCESS;

struct ReportedVersion {
    DWORD major = 4;
    DWORD minor = 0;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
};
constexpr DWORD kBuildNumber = 1381;

ReportedVersion version;

}  // namespace

void ReportSystemVersion(DWORD major, DWORD minor, DWORD platformId) {
    version = ReportedVersion{major, minor, platformId};
}

void ResetReportedVersion() {
    version = ReportedVersion{};
}

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}

DWORD GetVersion() {
    // Major sits in the low byte, minor in the next and the build in the high word: 4.0 build 1381
    // gives 0x05650004.
    return version.major | (version.minor << 8) | (kBuildNumber << 16);
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    // The caller must fill in the structure's size first; any other size is refused before a field
    // is written.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = kBuildNumber;
    info->dwPlatformId = version.platformId;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}
