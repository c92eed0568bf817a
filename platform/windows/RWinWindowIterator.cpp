#include "platform/windows/RWinWindowIterator.h"

#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"

bool RWinWindowIterator::Next(ShortRect* rect) {
    while (RWinNativeWindow* window = RWinNativeWindow::LiveWindowAt(index_++)) {
        if (!window->HasFloatingFrame() || !window->IsVisible()) continue;
        if (predicate_ != nullptr && !predicate_(window->GetOwner(), data_)) continue;
        RECT outer;
        GetWindowRect(window->GetHandle(), &outer);
        RectToShortRect(outer, rect);
        return true;
    }
    if (done_) return false;
    done_ = true;
    GetFrameClientArea(rect);
    // The area is in the client coordinates of the document client, or of the frame when
    // the document client has no area.
    HWND owner = GetMDIClientWindow();
    RECT client{};
    if (owner == nullptr || !GetClientRect(owner, &client) || IsRectEmpty(&client))
        owner = GetFrameWindow();
    POINT origin{0, 0};
    if (owner != nullptr) ClientToScreen(owner, &origin);
    rect->OffsetInPlace(nullptr, WrapShort(origin.x), WrapShort(origin.y));
    return true;
}
