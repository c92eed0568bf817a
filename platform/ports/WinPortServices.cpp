/*
 * Keeps the one services object that the port code asks, starting with a built-in default, and
 * answers the default questions from the system.
 */
#include "platform/ports/WinPortServices.h"

#include "winsys/WinBase.h"

namespace {

RWinPortServices gDefaultServices;
RWinPortServices* gServices = &gDefaultServices;

}  // namespace

RWinPortServices& GetWinPortServices() {
    return *gServices;
}

void SetWinPortServices(RWinPortServices* services) {
    gServices = services != nullptr ? services : &gDefaultServices;
}

HDC RWinPortServices::GetScreenDC() {
    if (screenDC_ == nullptr) screenDC_ = GetDC(nullptr);
    return screenDC_;
}

HDC RWinPortServices::RefreshScreenDC() {
    // Handles from earlier calls are no longer valid after this.
    if (screenDC_ != nullptr) ReleaseDC(nullptr, screenDC_);
    screenDC_ = GetDC(nullptr);
    return screenDC_;
}

int32_t RWinPortServices::GetWindowsVersion() {
    const DWORD version = GetVersion();
    // Version 4.10 has 4 in the low byte and 10 in the next, giving 410.
    return LOBYTE(version) * 100 + LOBYTE(version >> 8);
}

uint32_t RWinPortServices::GetPlatformId() {
    OSVERSIONINFOA info{};
    // The call fails unless the size is set first.
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) ? info.dwPlatformId : 0;
}

void RWinPortServices::GetDialogBaseUnits(int32_t* width, int32_t* height) {
    *width = 8;
    *height = 16;
}
