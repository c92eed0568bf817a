// The drawing focus, drawing with drawers, invalidation, visibility and dimming.
#include "foundation/events/RBehavior.h"
#include "foundation/failure/Failure.h"
#include "framework/drawers/RDrawer.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/ProgramThread.h"
#include "framework/views/RView.h"
#include "framework/views/ViewGlobals.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/FocusSaving.h"
#include "platform/windows/RNativeWindow.h"

namespace {

constexpr int8_t kMainDrawerPosition = 64;

// The local extent plus the margin its drawers paint around it. The outsets are in port units, so
// the extent goes to port coordinates and back.
LongRect GrownExtent(RView* view) {
    ShortRect grown;
    view->GetExtentInWindow(&grown);
    view->AddOutsets(&grown);
    LongRect extent;
    view->WindowToLocalRect(grown, &extent);
    return extent;
}

// Whether a hilite change is passed on, and in which direction the drawers hear it.
enum class HiliteOrder { kNone, kForwards, kBackwards };

// A rise from normal through inactive to active runs forwards and a fall runs backwards, so
// drawers undo a hilite in the reverse of the order they applied it. For example 1 to 4 is
// forwards and 4 to 2 backwards, while equal or unlisted states give none.
HiliteOrder OrderOfChange(uint8_t from, uint8_t to) {
    if (from == RView::kHiliteActive &&
        (to == RView::kHiliteInactive || to == RView::kHiliteNormal))
        return HiliteOrder::kBackwards;
    if (from == RView::kHiliteInactive && to == RView::kHiliteNormal)
        return HiliteOrder::kBackwards;
    if ((from == RView::kHiliteNormal || from == RView::kHiliteInactive) &&
        to == RView::kHiliteActive)
        return HiliteOrder::kForwards;
    if (from == RView::kHiliteNormal && to == RView::kHiliteInactive) return HiliteOrder::kForwards;
    return HiliteOrder::kNone;
}

}  // namespace

// Null also when the focus is held by something that is not an RView.
RView* RView::GetFocusedView() {
    AssertOnProgramThread();
    return dynamic_cast<RView*>(::GetFocusedView());
}

void RView::ClearFocus() {
    AssertOnProgramThread();
    RViewInterface* focused = ::GetFocusedView();
    if (focused == nullptr) return;
    // Forgotten before Unfocus runs, so that code called from there does not find the view still
    // focused.
    SetFocusedView(nullptr);
    if (auto* view = dynamic_cast<RView*>(focused)) view->Unfocus();
}

bool RView::IsFocused() const {
    AssertOnProgramThread();
    return ::GetFocusedView() == static_cast<const RViewInterface*>(this);
}

FocusRef* RView::GetFocusRef() {
    // Made on first demand and kept until the destructor reports the view as destroyed.
    if (focusRef_ == nullptr) focusRef_ = FocusRef::ForView(this);
    return focusRef_;
}

bool RView::FocusSuperview() {
    return superview_ != nullptr && superview_->Focus(true);
}

// Focusing starts at the topmost view and works down, so that each level begins with the clip its
// superview left and narrows it. A view that already has the focus returns at once, whatever clip
// asks for. On false the view is not focused, though a superview may be.
bool RView::Focus(bool clip) {
    if (IsFocused()) return true;
    if (superview_ != nullptr && !FocusSuperview()) return false;
    RNativeWindow* window = GetNativeWindow();
    if (window == nullptr || !window->SetOrigin(portOrigin_)) return false;
    // The superview has held the focus since the call above, so its Unfocus runs before this view
    // takes over.
    ClearFocus();
    SetFocusedView(this);
    // Only the topmost view starts from a fresh clip; doing this further down would lose the
    // limits set by the superviews.
    if (superview_ == nullptr) window->ResetClip();
    const ShortPoint superOrigin = superview_ != nullptr ? superview_->portOrigin_ : ShortPoint{};
    // The clip is still expressed in the superview's origin and must move with the new one: from
    // origin 10 to origin 30 it is shifted by 20.
    if (portOrigin_ != superOrigin) {
        ShortPoint delta = portOrigin_;
        delta.SubtractInPlace(superOrigin);
        window->OffsetClip(delta);
    }
    if (clip && clipsToVisible_) {
        ShortRect visible;
        GetVisibleRectInWindow(&visible);
        window->IntersectClip(visible);
    }
    window->GetPort()->SetOrigin(portOffset_);
    return true;
}

// A port set with SetOwnPort wins over the window's, and a view outside a window falls back to the
// shared default port.
RGDPort* RView::GetPort() {
    if (ownPort_ != nullptr) return ownPort_;
    if (RNativeWindow* window = GetNativeWindow()) return window->GetPort();
    return GetSharedDefaultPort();
}

// The order matters: outside drawers paint first, then the clip shrinks to the visible part, then
// come erasing, the view's content, its behavior and its subviews, and the hilite goes on top. A
// hidden view or one that cannot be focused draws nothing.
void RView::DrawAll(const LongRect& rect) {
    if (!IsShown() || !Focus(false)) return;
    // Outside drawers also hear updates that only reach the area they paint around the view.
    const bool visible = rect.Touches(visibleRect_);
    LongRect area = rect;
    if (visible) rect.Intersection(&area, visibleRect_);
    RNativeWindow* window = FailIfNull(GetNativeWindow());
    if (window == nullptr) return;
    ShortRect clipBox;
    // Taken before the clip is narrowed below; it later decides whether the view's own content
    // needs drawing.
    window->GetClipBox(&clipBox);
    ShortRect portArea;
    LocalToWindowRect(area, &portArea);
    // Runs before the clip is cut to the visible rectangle, which would remove what these drawers
    // paint around the view.
    if (drawers_ != nullptr) DrawPass(false, area);
    if (clipsToVisible_) {
        ShortRect visibleInWindow;
        GetVisibleRectInWindow(&visibleInWindow);
        window->IntersectClip(visibleInWindow);
    }
    const bool touches = visible && portArea.Touches(clipBox);
    if (touches) {
        if (eraseFlag_) DrawBackground(portArea);
        // With a drawer list the inside pass takes the place of the direct call to Draw.
        if (drawers_ != nullptr)
            DrawPass(true, area);
        else
            Draw(area);
        if (RBehavior* behavior = GetFirstEnabledBehavior()) behavior->Draw(area);
    }
    if (visible) DrawSubviews(area);
    // Drawing the subviews moved the focus to them, so it must be taken back before the drawers
    // paint here again.
    if (touches && drawers_ != nullptr && Focus(true))
        SendHiliteChange(area, kHiliteNormal, IsActive() ? activeHilite_ : inactiveHilite_);
}

// Needs a drawer list; both calls in DrawAll check for one first.
void RView::DrawPass(bool inside, const LongRect& rect) {
    DrawerListIterator drawers(drawers_, false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        if (drawer->IsInside() == inside) drawer->Draw(this, rect);
}

void RView::DrawSubviews(const LongRect& rect) {
    // Subviews are drawn in the order they were added, so a later one paints over an earlier one
    // where they overlap.
    for (int32_t i = 1; i <= subviews_.Count(); ++i) {
        RView* subview = GetSubviewAt(i);
        const LongRect grown = GrownExtent(subview);
        LongRect piece = rect;
        subview->SuperToLocalRect(&piece);
        // Tested against the grown extent, so that a subview is still drawn when only the margin
        // of its drawers is touched.
        if (!piece.Touches(grown)) continue;
        piece.Intersection(&piece, grown);
        if (!piece.IsEmpty()) subview->DrawAll(piece);
    }
}

void RView::SendHiliteChange(const LongRect& rect, uint8_t from, uint8_t to) {
    const HiliteOrder order = OrderOfChange(from, to);
    if (order == HiliteOrder::kNone || drawers_ == nullptr) return;
    DrawerListIterator drawers(drawers_, order == HiliteOrder::kBackwards);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        drawer->HiliteChanged(this, rect, from, to);
}

void RView::Activate(bool active) {
    // CanDrawNow also focuses the view, which the drawers need for painting. The subviews are told
    // below even when this view cannot draw.
    if (drawers_ != nullptr && CanDrawNow()) {
        if (active)
            SendHiliteChange(visibleRect_, inactiveHilite_, activeHilite_);
        else
            SendHiliteChange(visibleRect_, activeHilite_, inactiveHilite_);
    }
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->Activate(active);
}

// Draws at once instead of marking the area for a later update.
void RView::Redraw() {
    if (GetNativeWindow() == nullptr) return;
    LongRect extent;
    GetExtent(&extent);
    DrawAll(extent);
}

bool RView::NeedsUpdate() {
    if (superview_ != nullptr) return superview_->NeedsUpdate();
    RNativeWindow* window = GetNativeWindow();
    return window != nullptr && window->NeedsUpdate();
}

// Passed up to the topmost view, so the whole window is updated and not just this view.
void RView::UpdateNow() {
    if (superview_ != nullptr) return superview_->UpdateNow();
    if (RNativeWindow* window = GetNativeWindow()) window->UpdateNow();
}

void RView::Invalidate() {
    if (!IsVisibleOnScreen()) return;
    LongRect extent;
    GetExtent(&extent);
    InvalidateLocalRect(extent);
}

void RView::InvalidateLocalRect(const LongRect& rect) {
    // Parts outside the visible rectangle are dropped while the coordinates are still 32-bit,
    // before the conversion to 16-bit port coordinates.
    if (!rect.Touches(visibleRect_)) return;
    LongRect cut;
    rect.Intersection(&cut, visibleRect_);
    ShortRect window;
    LocalToWindowRect(cut, &window);
    InvalidateWindowRect(window);
}

void RView::InvalidateWindowRect(const ShortRect& rect) {
    // The rectangle is in this view's port coordinates, so the window must have this view's origin
    // when it receives it. Without focus nothing is invalidated.
    if (!Focus(true)) return;
    GetNativeWindow()->InvalidateRect(rect);
}

// On true the view holds the focus, so the caller can draw straight away.
bool RView::CanDrawNow() {
    if (!IsShown() || !Focus(true)) return false;
    ShortRect visible;
    GetVisibleRectInWindow(&visible);
    return !visible.IsZero();
}

bool RView::IsVisibleOnScreen() {
    if (IsShown() && Focus(true)) {
        ShortRect visible;
        GetVisibleRectInWindow(&visible);
        return !visible.IsZero();
    }
    return !visibleRect_.IsEmpty();
}

void RView::Show(bool shown, bool redraw) {
    if (shown == shown_) return;
    if (redraw) {
        // Invalidated while still shown, so that a view being hidden erases its area.
        shown_ = true;
        Invalidate();
    }
    // The focus must be set up again under the new visibility.
    ClearFocus();
    shown_ = shown;
    if (redraw) NotifyDrawersDetached();
}

bool RView::IsShown() {
    return shown_ && (superview_ == nullptr || superview_->IsShown());
}

// The base class has no state of its own: the answer comes from an override further up, and a
// plain view without a superview is inactive.
bool RView::IsActive() {
    return superview_ != nullptr && superview_->IsActive();
}

void RView::SetDimmed(bool dimmed, bool redraw, bool recurse) {
    // A view already in the requested state returns here, so its subviews are not visited even if
    // theirs differs.
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    // Subviews are told not to redraw, because the one Invalidate below covers this view's extent
    // with them in it.
    if (recurse)
        for (int32_t i = 1; i <= subviews_.Count(); ++i)
            GetSubviewAt(i)->SetDimmed(dimmed, false, true);
    if (redraw) Invalidate();
}

// Dimming disables the view without changing the handler's own enabled flag, so undimming brings
// back the earlier state.
bool RView::IsEnabled() {
    return REventHandler::IsEnabled() && !dimmed_;
}

void RView::SetEnabled(bool enabled, bool redraw) {
    REventHandler::SetEnabled(enabled);
    if (redraw) Invalidate();
}

void RView::DimExtent() {
    ShortRect extent;
    GetExtentInWindow(&extent);
    GetPort()->DimRect(extent);
}

// A new list starts with the shared main drawer. It is stored in the view only once that drawer is
// in, so a failure leaves the view without a list rather than with an incomplete one.
RDrawerList* RView::GetDrawerList() {
    if (drawers_ != nullptr) return drawers_;
    auto* list = new RDrawerList;
    CatchFrame frame;
    try {
        list->Add(FailIfNull(GetSharedDrawer(kMainDrawerIndex)), kMainDrawerPosition);
    } catch (const FailureException& failure) {
        delete list;
        RaiseFailure(failure.code, failure.message);
        return nullptr;
    }
    drawers_ = list;
    return drawers_;
}

void RView::AddDrawer(RDrawer* drawer, int8_t position, bool notify) {
    if (drawer == nullptr) return;
    RDrawerList* list = GetDrawerList();
    if (list == nullptr) return;
    list->Add(drawer, position);
    if (notify) drawer->WindowChanged(this);
}

void RView::RemoveDrawer(RDrawer* drawer, bool notify) {
    if (drawers_ == nullptr) return;
    drawers_->Remove(this, drawer, notify);
    // When only the shared main drawer is left, the list is dropped and DrawAll goes back to
    // calling Draw directly.
    if (drawers_->GetCount() == 1 &&
        drawers_->GetDrawerAt(1) == GetSharedDrawer(kMainDrawerIndex)) {
        delete drawers_;
        drawers_ = nullptr;
    }
    // Subviews may have cached the removed drawer as well, so their caches are cleared with this
    // one.
    ClearEraseDrawerCache();
}

void RView::ClearEraseDrawerCache() {
    eraseDrawer_ = nullptr;
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->ClearEraseDrawerCache();
}

RDrawer* RView::FindDrawer(uint32_t identifier) {
    if (drawers_ == nullptr) return nullptr;
    DrawerListIterator drawers(drawers_, false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        if (drawer->GetIdentifierField() == identifier) return drawer;
    return nullptr;
}

// The view's own drawers are searched first and then those of each superview, so the nearest erase
// drawer wins.
RDrawer* RView::FindEraseDrawer() {
    for (RView* view = this; view != nullptr; view = view->superview_) {
        if (view->drawers_ == nullptr) continue;
        DrawerListIterator drawers(view->drawers_, false);
        for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
            if (drawer->GetIdentifier() == RBackgroundDrawer::kEraseIdentifier) return drawer;
    }
    return nullptr;
}

RDrawer* RView::GetEraseDrawer() {
    // A miss is not remembered: while no erase drawer is found, each call searches the chain
    // again.
    if (eraseDrawer_ == nullptr) eraseDrawer_ = FindEraseDrawer();
    return eraseDrawer_;
}

void RView::DrawBackground(const ShortRect& rect) {
    RDrawer* drawer = GetEraseDrawer();
    if (drawer == nullptr) return;
    LongRect local;
    WindowToLocalRect(rect, &local);
    // The drawer may belong to a superview, but it is given this view and a rectangle in this
    // view's coordinates.
    drawer->Draw(this, local);
}

void RView::GetEraseColor(RGB16* color) {
    auto* background = dynamic_cast<RBackgroundDrawer*>(GetEraseDrawer());
    // White is also the answer when the erase drawer found is not an RBackgroundDrawer.
    if (background != nullptr)
        background->GetColor(color);
    else
        *color = {0xFFFF, 0xFFFF, 0xFFFF};
}

void RView::NotifyDrawersDetached() {
    if (drawers_ != nullptr) {
        DrawerListIterator drawers(drawers_, false);
        for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
            drawer->WindowChanged(this);
    }
    // Subviews are told even when this view has no drawers itself.
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->NotifyDrawersDetached();
}
