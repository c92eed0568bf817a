#include "foundation/failure/Failure.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinStyles.h"

namespace {

// The next handle of the walk: into the frame and the client window, else the next
// sibling, else the owner of the last sibling.
HWND NextInWalk(HWND handle) {
    if (handle == GetFrameWindow() || handle == GetMDIClientWindow()) {
        if (HWND child = GetWindow(handle, GW_CHILD)) return child;
    }
    if (HWND next = GetWindow(handle, GW_HWNDNEXT)) return next;
    return GetWindow(handle, GW_OWNER);
}

}  // namespace

RNativeWindowOwner* GetNextProgramWindow(RNativeWindowOwner* window) {
    RWinNativeWindow* own = RWinNativeWindow::FromOwner(window);
    HWND start = own != nullptr ? own->GetHandle() : nullptr;
    HWND handle = start;
    if (handle == nullptr) {
        HWND active = GetActiveWindow();
        handle = active != nullptr ? GetWindow(active, GW_HWNDFIRST) : nullptr;
    } else {
        handle = NextInWalk(handle);
    }
    // Each handle is visited once at most: the walk can come back through an owner.
    for (int guard = 0; handle != nullptr && handle != start && guard < 100000; ++guard) {
        RWinNativeWindow* native = RWinNativeWindow::FromHandle(handle);
        if (native != nullptr && !native->GetSpec().floating && native->GetOwner() != window)
            return native->GetOwner();
        handle = NextInWalk(handle);
    }
    return nullptr;
}

bool PositionWindow(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    SetWindowPos(handle, insertAfter, x, y, cx, cy, flags);
    return true;
}

void ShowHideWindowDeferred(HWND handle, int flag) {
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (flag == 8)
        flags |= SWP_SHOWWINDOW;
    else if (flag == 0)
        flags |= SWP_HIDEWINDOW;
    else
        flags |= SWP_NOZORDER;
    PositionWindow(handle, nullptr, 0, 0, 0, 0, flags);
}

// Every move happens at once, so grouping moves changes nothing.
void BeginDeferredPositioning() {}
void EndDeferredPositioning() {}

namespace {

void MapFrameClientRect(ShortRect* rect, bool toScreen) {
    HWND client = GetMDIClientWindow();
    if (client == nullptr) return;
    POINT origin{0, 0};
    ClientToScreen(client, &origin);
    int sign = toScreen ? 1 : -1;
    rect->OffsetInPlace(nullptr, WrapShort(sign * origin.x), WrapShort(sign * origin.y));
}

}  // namespace

void FrameClientToScreen(ShortRect* rect) {
    MapFrameClientRect(rect, true);
}
void ScreenToFrameClient(ShortRect* rect) {
    MapFrameClientRect(rect, false);
}
