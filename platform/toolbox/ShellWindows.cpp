/*
 * Holds the two shell window handles for the rest of the toolbox; it neither creates nor destroys
 * the windows.
 */
#include "platform/toolbox/ShellWindows.h"

#include "winsys/api/WinBase.h"

namespace {

HWND frameWindow = nullptr;
HWND mdiClientWindow = nullptr;

}  // namespace

void SetShellWindows(HWND frame, HWND mdiClient) {
    frameWindow = frame;
    mdiClientWindow = mdiClient;
}

HWND GetFrameWindow() {
    return frameWindow;
}

HWND GetMDIClientWindow() {
    return mdiClientWindow;
}

HINSTANCE GetProgramInstance() {
    // A null name asks for the module of the running executable, and the handle needs no release.
    return GetModuleHandleA(nullptr);
}
