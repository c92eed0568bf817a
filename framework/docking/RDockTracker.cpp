/*
 * Tracks a dragged dockable window as an inverted outline on the screen. Until the release,
 * TrackMouse lets UpdateOutline settle the candidate side, the window under the pointer and the
 * outline's shape. The release then docks the window, floats it, or leaves the move to the base
 * class if it floats already. The outline is kept as it stands at the press position, so drawing
 * and dropping both add the distance from anchor to current point. Mind the coordinate order:
 * ShortPoint lists h first, LongPoint lists v first.
 */
#include "framework/docking/RDockTracker.h"

#include "foundation/hooks/FoundationHooks.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/Windows.h"

namespace {

// A floating window without a floating frame yet drags as a bar this wide.
constexpr int16_t kDefaultOutlineWidth = 100;

// Right and bottom edges lie outside, so an empty rectangle holds no point. The recentring tests
// in UpdateOutline follow the same convention.
bool Holds(const LongRect& rect, const LongPoint& point) {
    return rect.left <= point.h && point.h < rect.right && rect.top <= point.v &&
           point.v < rect.bottom;
}

bool IsControlDown() {
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace

RDockTracker::RDockTracker(RDockableWindow* window, const LongPoint& screenPoint)
    : RWindowOutlineTracker(window, screenPoint), dockable_(window), grab_(screenPoint) {
    // Points and the outline are the screen's, drawn on the screen's port.
    view_ = nullptr;
    ShortRect frame;
    window->GetFrameInScreen16(&frame);
    pressFrame_ = {frame.top, frame.left, frame.bottom, frame.right};
    // A docked window's frame is the client area's; its native window knows the screen.
    auto* native = dynamic_cast<RWinNativeWindow*>(window->GetNativeWindow());
    RECT screen{};
    // Without a Win32 native window, or when the call fails, the frame taken above stays in use.
    if (native != nullptr && GetWindowRect(native->GetHandle(), &screen))
        pressFrame_ = {screen.top, screen.left, screen.bottom, screen.right};
    outline_ = pressFrame_;
}

void RDockTracker::UpdateOutline(const LongPoint& current) {
    DockManager* manager = GetDockManager();
    candidate_ = manager != nullptr && !IsControlDown()
                     ? manager->SideForPoint({ClampToShort(current.h), ClampToShort(current.v)})
                     : kDockFloating;
    under_ = candidate_ != kDockFloating
                 ? GetWindowUnderPoint({ClampToShort(current.h), ClampToShort(current.v)})
                 : nullptr;
    ShortPoint size;
    if (candidate_ != kDockFloating) {
        size = {ClampToShort(dockable_->GetSize().h), ClampToShort(dockable_->GetSize().v)};
        // Measured without apply, so proposing a side does not resize the window itself during the
        // drag.
        dockable_->FitToKind(SideToLayoutKind(candidate_), &size, false);
    } else if (!dockable_->GetUndockedBounds().IsEmpty()) {
        const LongRect& bounds = dockable_->GetUndockedBounds();
        size = {ClampToShort(bounds.right - bounds.left), ClampToShort(bounds.bottom - bounds.top)};
    } else {
        size = {kDefaultOutlineWidth,
                manager != nullptr ? manager->GetSnapDistance() : DockManager::kSnapDistance};
    }
    // Each update starts again from the press frame's top left corner, so shapes tried earlier in
    // the drag leave no trace in this one.
    outline_ = {pressFrame_.top, pressFrame_.left, pressFrame_.top + size.v,
                pressFrame_.left + size.h};
    if (Holds(outline_, grab_)) return;
    // The outline stays under the pointer that holds it, a caption's height above at most.
    const LongRect raised{outline_.top - kGrabAllowance, outline_.left, outline_.bottom,
                          outline_.right};
    if (Holds(raised, grab_)) {
        outline_ = raised;
        return;
    }
    // A new shape may no longer reach the grab point, and then it is centred there. A window
    // pressed at h 350 whose frame starts at 100 and whose new width is 100 would span 100 to 200;
    // left becomes 350 - 50 = 300 and right 400.
    if (grab_.h < outline_.left || grab_.h >= outline_.right) {
        const int32_t left = grab_.h - size.h / 2;
        outline_.right = left + size.h;
        outline_.left = left;
    }
    if (grab_.v < outline_.top || grab_.v >= outline_.bottom) {
        const int32_t top = grab_.v - size.v / 2;
        outline_.bottom = top + size.v;
        outline_.top = top;
    }
    if (!Holds(outline_, grab_)) outline_.OffsetInPlace({1, 1});
}

void RDockTracker::DrawFeedback(int32_t, const LongPoint& anchor, const LongPoint&,
                                const LongPoint& current, bool, bool) {
    RGDPort* port = GetDrawingPort();
    if (port == nullptr) return;
    LongPoint offset;
    current.Minus(&offset, anchor);
    LongRect moved;
    outline_.Offset(&moved, offset);
    ShortRect frame;
    moved.ToShortRect(&frame);
    // With an inverting pen, drawing the same rectangle a second time restores the pixels beneath
    // it.
    port->SetPen(RGDPort::kPenInverting, RGDPort::kPenSolid, 1, 0, 0, 0);
    port->FrameRect(frame);
    port->ResetPen();
}

RMouseAction* RDockTracker::TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                                       LongPoint* current, bool changed) {
    if (phase != kTrackRelease) {
        UpdateOutline(*current);
        return this;
    }
    // The release computes no outline of its own: it acts on the candidate and shape of the last
    // update. A press that did not move leaves the window where it is.
    if (!HasMoved()) return this;
    if (candidate_ == kDockFloating && !dockable_->IsDocked())
        RWindowOutlineTracker::TrackMouse(phase, anchor, previous, current, changed);
    else
        Drop(*anchor, *current);
    EndDeferredPositioning();
    return this;
}

void RDockTracker::Drop(const LongPoint& anchor, const LongPoint& current) {
    DockManager* manager = GetDockManager();
    if (manager == nullptr) return;
    if (candidate_ != kDockFloating) {
        // Dropped over itself, the window keeps its place in the manager's order.
        if (under_ != dockable_) {
            auto* before = dynamic_cast<RDockableWindow*>(under_);
            // IndexOf counts from 1 and gives 0 for a window outside the list. A window that keeps
            // its place, such as the status bar, is not used as the one to go before.
            const bool listed = before != nullptr && manager->GetWindows().IndexOf(before) > 0;
            manager->MoveWindowBefore(dockable_,
                                      listed && !before->KeepsPlace() ? before : nullptr);
        }
        dockable_->SetShowRequested(true);
        DockWindowAt(dockable_, candidate_, true);
        return;
    }
    LongPoint location{outline_.top, outline_.left};
    LongPoint offset;
    current.Minus(&offset, anchor);
    location.AddInPlace(offset);
    DockWindowAt(dockable_, kDockFloating, true);
    // The location comes after the docking change because SetDockSide gives a floating window its
    // remembered bounds, which would override the drop point.
    dockable_->SetLocation(location, true);
}
