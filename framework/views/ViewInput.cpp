// Presses, the cursor, keys, the target, help, context menus, scrolling and validation.
#include "foundation/events/RBehavior.h"
#include "foundation/events/REvent.h"
#include "foundation/menus/MenuSet.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/views/RMouseDownCommand.h"
#include "framework/views/RView.h"
#include "platform/toolbox/Help.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/windows/RNativeWindow.h"

namespace {

constexpr uint16_t kHelpKey = 5;
constexpr uint16_t kContextMenuKey = 17;
constexpr int32_t kEventBecameTargetButton = 40;
constexpr int32_t kEventBecameTarget = 37;

}  // namespace

// The extent starts at translation_, so the point must already be in this view's own coordinates.
// A hidden view contains no point, which is how the press and cursor walks skip it.
bool RView::ContainsPoint(const LongPoint& localPoint) {
    LongRect extent;
    GetExtent(&extent);
    return IsShown() && extent.ContainsPoint(localPoint);
}

// The enabled test covers only the view's own flag: a disabled view still accepts the mouse on
// behalf of its subviews.
bool RView::AcceptsMouse() {
    return (acceptsMouse_ && IsEnabled()) || SubviewsAcceptMouse();
}

bool RView::SubviewsAcceptMouse() {
    return subviewsAcceptMouse_ && subviews_.Count() > 0;
}

bool RView::AcceptsSecondKind() {
    return (secondKind_ && IsEnabled()) || SubviewsAcceptSecondKind();
}

bool RView::SubviewsAcceptSecondKind() {
    return subviewsSecondKind_ && subviews_.Count() > 0;
}

// True means the press may go on, not that the view became the target. A view that is disabled,
// hidden or does not want to be target changes nothing and returns true; only a refused MakeTarget
// stops the press.
bool RView::TakeTargetForPress() {
    if (!IsEnabled() || !IsShown() || !WantsToBeTarget()) return true;
    return MakeTarget();
}

bool RView::DispatchToSubviews(const LongPoint& localPoint, REvent* event, void* data) {
    // Subviews count from 1 and are tried in order. One that contains the point but declines the
    // press leaves it to the next one under the same point.
    for (int32_t i = 1; i <= subviews_.Count(); ++i) {
        RView* subview = GetSubviewAt(i);
        LongPoint point = localPoint;
        subview->SuperToLocal(&point);
        if (subview->ContainsPoint(point) && subview->DispatchMouseDown(point, event, data))
            return true;
    }
    return false;
}

// Offers the press to the subviews, then to the behavior, then to the view itself.
// targetAfterSubviews_ moves the target change behind the subviews, so a press that a subview
// handles leaves this view's target request unmade.
bool RView::DispatchMouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    if (!targetAfterSubviews_ && !TakeTargetForPress()) return false;
    if (DispatchToSubviews(localPoint, event, data)) return true;
    if (targetAfterSubviews_ && !TakeTargetForPress()) return false;
    // Subviews that declined may have taken the focus for themselves, so it is set again before
    // the behavior and MouseDown run.
    if (!Focus(true)) return false;
    if (RBehavior* behavior = GetFirstEnabledBehavior())
        if (behavior->HandleMouseDown(localPoint, event, data)) return true;
    // Tested after the behavior, which can therefore handle a press on a disabled view.
    if (!IsEnabled() || !IsShown()) return false;
    if (event != nullptr && event->rightButtonDown)
        TrackMouseDown(localPoint, event, data);
    else
        MouseDown(localPoint, event, data);
    return true;
}

// Handles the press as usual and leaves the context menu to a posted command, whose DoIt waits for
// the button to come up.
void RView::TrackMouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    MouseDown(localPoint, event, data);
    PostCommand(new RMouseDownCommand(this));
}

// An ID of -1 means no menu here, so the request climbs to the nearest superview that has one; if
// none does, nothing happens. The point is in window coordinates and needs no conversion on the
// way.
void RView::ShowContextMenu(const ShortPoint& windowPoint, REvent* event, void* data) {
    if (contextMenuID_ == -1) {
        if (superview_ != nullptr) superview_->ShowContextMenu(windowPoint, event, data);
        return;
    }
    const int32_t command = PopUpResourceMenu(static_cast<int16_t>(contextMenuID_),
                                              GetNativeWindow(), windowPoint.h, windowPoint.v);
    if (command != 0) HandleMenuCommand(command);
}

RMouseDownCommand::RMouseDownCommand(RView* view)
    : RCommand(0, view, false, false, nullptr), view_(view) {}

void RMouseDownCommand::DoIt() {
    view_->FocusSuperview();
    // The menu opens once the button is up; the wait keeps the program's messages moving.
    while (IsMouseButtonHeld()) continue;
    // Messages handled during the wait may have moved or scrolled the view, so the old focus is
    // dropped and the mapping computed again before focusing.
    RView::ClearFocus();
    view_->ComputePortMapping();
    if (!view_->Focus(true)) return;
    // The position is read after the release, so the menu opens where the mouse is now and not
    // where it was pressed.
    ShortPoint mouse;
    GetMouseScreenPosition(&mouse);
    if (RNativeWindow* window = view_->GetNativeWindow()) window->ScreenToWindow(&mouse);
    REvent none(nullptr);
    view_->ShowContextMenu(mouse, &none, nullptr);
}

// The first subview that contains the point and accepts the mouse settles the cursor alone. Unlike
// a press, the question does not come back to its siblings or to this view.
void RView::SetCursorAt(const LongPoint& localPoint) {
    if (SubviewsAcceptMouse()) {
        for (int32_t i = 1; i <= subviews_.Count(); ++i) {
            RView* subview = GetSubviewAt(i);
            LongPoint point = localPoint;
            subview->SuperToLocal(&point);
            if (subview->ContainsPoint(point) && subview->AcceptsMouse()) {
                subview->SetCursorAt(point);
                return;
            }
        }
    }
    if (!Focus(true)) return;
    if (RBehavior* behavior = GetFirstBehavior())
        if (behavior->HandleSetCursor(localPoint)) return;
    AdjustCursor(localPoint);
}

void RView::AdjustCursor(const LongPoint&) {
    const int16_t id = GetCursorID();
    SetCursorById(id == -1 ? kArrowCursor : id);
}

// Passes the key down through shown subviews until one returns true. This version handles no key
// itself, so a true result has to come from an override.
bool RView::DistributeKey(uint16_t character) {
    for (int32_t i = 1; i <= subviews_.Count(); ++i) {
        RView* subview = GetSubviewAt(i);
        if (subview->IsShown() && subview->DistributeKey(character)) return true;
    }
    return false;
}

bool RView::DoKeyEvent(REvent* event) {
    // Without a help ID the help key falls through and is handled like other keys.
    if (event->character == kHelpKey && helpID_ != -1) {
        ShowHelp(kHelpContextCommand, helpID_);
        return true;
    }
    if (event->character == kContextMenuKey) {
        // A menu asked for by key has no mouse position, so it opens at the top left of the
        // visible part. ShortPoint takes the horizontal value first, LongPoint the vertical.
        ShortRect visible;
        GetVisibleRectInWindow(&visible);
        ShowContextMenu({visible.left, visible.top}, event, nullptr);
        return true;
    }
    return REventHandler::DoKeyEvent(event);
}

int16_t RView::FindHelpID() {
    for (RView* view = this; view != nullptr; view = view->superview_)
        if (view->helpID_ != -1) return view->helpID_;
    return -1;
}

// The event goes out before the base class does its part, so its receivers run first.
void RView::BecomeTarget() {
    HandleEvent(buttonFlag_ ? kEventBecameTargetButton : kEventBecameTarget, this, nullptr);
    REventHandler::BecomeTarget();
}

void RView::ResignTarget() {
    if (!beingDestroyed_) REventHandler::ResignTarget();
}

int32_t RView::Validate() {
    return CheckValue();
}

// Checks the view before its subviews and stops at the first problem, so one call reports at most
// one.
bool RView::ValidateAll() {
    if (const int32_t problem = Validate(); problem != 0) {
        ReportValidationProblem(problem);
        return false;
    }
    for (int32_t i = 1; i <= subviews_.Count(); ++i)
        if (!GetSubviewAt(i)->ValidateAll()) return false;
    return true;
}

// Searches the subviews under the point, depth first. This version never returns the view itself,
// so a match comes from an override that tests kind and current.
RView* RView::FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current) {
    for (int32_t i = 1; i <= subviews_.Count(); ++i) {
        RView* subview = GetSubviewAt(i);
        LongPoint point = localPoint;
        subview->SuperToLocal(&point);
        if (!subview->ContainsPoint(point)) continue;
        if (RView* found = subview->FindViewAt(kind, point, current)) return found;
    }
    return nullptr;
}

void RView::ScrollIntoView(bool redraw) {
    LongRect extent;
    GetExtent(&extent);
    ScrollRectIntoView(extent, size_, redraw);
}

// Converts the rectangle one level up at a time. The climb ends without effect at the root unless
// a superview on the way overrides this and scrolls.
void RView::ScrollRectIntoView(const LongRect& rect, const LongPoint& minimumVisible, bool redraw) {
    if (superview_ == nullptr) return;
    LongRect inSuper = rect;
    LocalToSuperRect(&inSuper);
    superview_->ScrollRectIntoView(inSuper, minimumVisible, redraw);
}

void RView::ScrollSizeIntoView(bool redraw) {
    ScrollRectIntoView({0, 0, size_.v, size_.h}, size_, redraw);
}

void RView::ScrollEmptyRectIntoView(bool redraw) {
    ScrollRectIntoView({}, {}, redraw);
}

// The corner is in the superview's coordinates: a location of 20 and a size of 100 report 120.
void RView::ReportFarCorner(RScrollView* scroller) {
    if (scroller == nullptr) return;
    LongPoint corner;
    location_.Plus(&corner, size_);
    scroller->ExtendScrollSize(corner);
}

// Hands on what the superview answers, so this version never names itself. With directOnly the
// answer counts only when the superview is itself the scroller and not merely inside one.
RView* RView::GetScroller(bool directOnly) {
    if (superview_ == nullptr) return nullptr;
    RView* scroller = superview_->GetScroller(false);
    if (directOnly && scroller != superview_) return nullptr;
    return scroller;
}
