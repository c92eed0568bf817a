// The erase and paint passes over the native update area, and the window's focus.
#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/windows/RWindow.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/RGDPort.h"

// Runs one pass between BeginUpdate and EndUpdate. The updating_ flag turns away a second pass
// started from within the first, and is cleared on failure too, or the window would never update
// again.
template <typename Pass>
void RWindow::RunUpdatePass(Pass&& pass) {
    if (updating_ || nativeWindow_ == nullptr || !NeedsUpdate()) return;
    updating_ = true;
    ShortRect rect;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        nativeWindow_->BeginUpdate(&rect);
        // Caught separately so that EndUpdate still matches BeginUpdate when the pass fails.
        std::optional<CaughtFailure> inner = CatchFailure([&] { pass(rect); });
        nativeWindow_->EndUpdate();
        if (inner) RaiseFailure(inner->code, inner->message);
    });
    updating_ = false;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RWindow::UpdateErase() {
    RunUpdatePass([&](const ShortRect& rect) { EraseUpdateRegion(rect); });
}

void RWindow::UpdatePaint() {
    // The native update area is in window coordinates, while DrawAll expects local ones.
    RunUpdatePass([&](const ShortRect& rect) {
        LongRect local;
        WindowToLocalRect(rect, &local);
        DrawAll(local);
    });
}

void RWindow::EraseUpdateRegion(const ShortRect& rect) {
    // The port's clip and origin are changed directly below, so a view must not go on believing
    // that it is focused.
    ClearFocus();
    nativeWindow_->ResetClip();
    RGDPort* port = nativeWindow_->GetPort();
    port->SetOrigin({});
    port->EraseRect(rect);
    port->FrameRect(rect);
    // A missing icon leaves the plain background.
    const int32_t key = AddIconToSharedCache(GetBackgroundPatternID(), kIconPlain);
    if (key != 0) GetIconCache()->DrawIconAt(port, {3, 3}, key);
}

bool RWindow::NeedsUpdate() {
    return nativeWindow_ != nullptr && nativeWindow_->NeedsUpdate();
}

void RWindow::UpdateNow() {
    if (nativeWindow_ != nullptr) nativeWindow_->UpdateNow();
}

// Answers false when there is no surface to draw on: no native window, or a minimised one.
bool RWindow::Focus(bool clip) {
    if (IsFocused()) return true;
    if (nativeWindow_ == nullptr || GetShowState() == NativeWindowSpec::kMinimised) return false;
    return RView::Focus(clip);
}
