/*
 * Shows one tooltip for a rectangle of a view and takes it away when the mouse leaves. SetTip
 * stores the text and the rectangle in screen coordinates, then shows the tip at once or leaves it
 * pending. DoIdle compares the mouse with the stored rectangle, to show a pending tip or drop a
 * shown one. The screen rectangle is computed only at registration and does not follow a window
 * that moves.
 */
#include "framework/application/RTooltipBehavior.h"

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "framework/views/RView.h"
#include "framework/windows/RWindow.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/tooltips/ToolTipWindow.h"

namespace {

uint32_t Now() {
    return GetFoundationHooks().input.getTicks();
}

bool MouseIsInside(const ShortRect& rect) {
    ShortPoint mouse;
    GetMouseScreenPosition(&mouse);
    return mouse.v >= rect.top && mouse.v < rect.bottom && mouse.h >= rect.left &&
           mouse.h < rect.right;
}

// The view's rectangle on the screen, through its window; empty without a native window.
ShortRect ToScreen(RView* view, const LongRect& rect) {
    ShortRect local;
    view->LocalToWindowRect(rect, &local);
    RWindow* window = view->GetWindowView();
    RNativeWindow* native = window != nullptr ? window->GetNativeWindow() : nullptr;
    if (native == nullptr) return {};
    ShortPoint topLeft{local.left, local.top};
    ShortPoint bottomRight{local.right, local.bottom};
    native->LocalToGlobal(&topLeft);
    native->LocalToGlobal(&bottomRight);
    return {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

}  // namespace

RTooltipBehavior::RTooltipBehavior() {
    SetIdentifier(kIdentifier);
    SetIdleFrequency(kIdleTicks);
}

void RTooltipBehavior::SetTip(RView* view, const LongRect& rect, const RString& text,
                              uint32_t delayTick) {
    // An all-zero rectangle never counts as the current one.
    if (rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0) {
        rect_ = {-1, -1, -1, -1};
    }
    // Only the view and rectangle are compared, so a view may register the same tip repeatedly
    // without restarting its delay.
    if (view == view_ && rect.top == rect_.top && rect.left == rect_.left &&
        rect.bottom == rect_.bottom && rect.right == rect_.right) {
        return;
    }
    HideToolTip();
    registrationTick_ = delayTick;
    text_.Assign(text);
    view_ = view;
    rect_ = rect;
    screenRect_ = view != nullptr ? ToScreen(view, rect) : ShortRect{};
    if (delayTick != 0) {
        pending_ = true;
    } else {
        pending_ = false;
        Show();
    }
}

void RTooltipBehavior::HideTip(bool restart) {
    HideToolTip();
    if (restart) registrationTick_ = Now();
}

bool RTooltipBehavior::DoIdle(int32_t) {
    if (pending_) {
        // The comparison is strict: registered at tick 100, the tip can show from tick 131. The
        // unsigned difference stays right when the tick count wraps.
        if (Now() - registrationTick_ > kDelayTicks && MouseIsInside(screenRect_)) {
            pending_ = false;
            Show();
        }
    } else if (view_ != nullptr && !MouseIsInside(screenRect_)) {
        HideToolTip();
        // Forgetting the view lets the same view and rectangle register again; SetTip would
        // otherwise return early.
        view_ = nullptr;
        rect_ = {};
        screenRect_ = {};
    }
    return false;
}

void RTooltipBehavior::Show() {
    // Holds the 63 bytes that text_ can have plus the terminating NUL.
    char bytes[64];
    text_.CopyToNulTerminated(bytes);
    ShowToolTip({-1, -1}, bytes, &GetUISettings().textStyle);
}
