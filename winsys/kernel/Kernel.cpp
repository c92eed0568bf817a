#include <cstring>

#include "winsys/api/WinBase.h"

namespace {

DWORD lastError = ERROR_SUCCESS;

constexpr DWORD kMajorVersion = 4;
constexpr DWORD kMinorVersion = 0;
constexpr DWORD kBuildNumber = 1381;

}  // namespace

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}

DWORD GetVersion() {
    return kMajorVersion | (kMinorVersion << 8) | (kBuildNumber << 16);
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = kMajorVersion;
    info->dwMinorVersion = kMinorVersion;
    info->dwBuildNumber = kBuildNumber;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}
