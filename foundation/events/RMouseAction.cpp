/*
 * Runs one mouse drag as a command, from the press through repeated moves to the release. The
 * steps settle the stored points, then let TrackMouse, called through DoTrackMouse, choose the
 * action that carries on; the caller must make its next call on that answer. On a move, old
 * feedback is erased before scrolling and new feedback is drawn after tracking. The points and
 * phase are shared state that a successor takes over.
 */
#include "foundation/events/RMouseAction.h"

#include <cstdlib>

#include "foundation/containers/ElementArray.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/events/ViewInterface.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/ClassRegistry.h"

namespace {

// Mouse tracking lets the cooperative threads run at most this often, in ticks.
constexpr int32_t kTrackingYield = 15;

// Subtracting in 64 bits keeps points at opposite ends of the range from overflowing. Reaching the
// distance is enough: with 3, going from 10 to 13 counts and to 12 does not, while with 0 even a
// still mouse counts.
bool WentPast(int32_t from, int32_t to, int16_t distance) {
    return std::llabs(int64_t{to} - from) >= distance;
}

}  // namespace

REGISTER_CLASS(RMouseAction)

RMouseAction::RMouseAction()
    : RMouseAction(0, nullptr, false, false, nullptr, nullptr, nullptr, LongPoint{}) {}

RMouseAction::RMouseAction(int32_t number, RCommandContext* context, bool canUndo,
                           bool causesChange, RObject* objectToNotify, RViewInterface* view,
                           RScrollerInterface* scroller, const LongPoint& startPoint)
    : RCommand(number, context, canUndo, causesChange, objectToNotify),
      view_(view),
      scroller_(scroller),
      startPoint_(startPoint) {}

void RMouseAction::Process() {
    RMouseAction* action =
        GetFoundationHooks().application.trackMouseAction(startPoint_, {1, 1}, this);
    // Tracking may have replaced or deleted this action, so only the answer is used from here;
    // null means there is nothing to perform.
    if (action == nullptr) return;
    if (RCommandContext* handler = action->GetCommandHandler())
        handler->PerformCommand(action);
    else if (action->FreeOnCompletion())
        delete action;
}

bool RMouseAction::IsMouseReleased() {
    return !GetFoundationHooks().input.isMouseButtonDown();
}

void RMouseAction::ConstrainPoint(int32_t, const LongPoint&, const LongPoint&, LongPoint*, bool) {}

void RMouseAction::DrawFeedback(int32_t, const LongPoint&, const LongPoint&, const LongPoint&, bool,
                                bool) {}

RMouseAction* RMouseAction::TrackMouse(int32_t phase, LongPoint*, LongPoint*, LongPoint* current,
                                       bool) {
    if (phase == kTrackRelease && (view_ == nullptr || !view_->ContainsPoint(*current)))
        return nullptr;
    return this;
}

void RMouseAction::AutoScroll(const LongPoint& delta) {
    ScrollLinkedViews(delta);
}

void RMouseAction::ScrollLinkedViews(const LongPoint& delta) {
    if (scroller_ == nullptr || delta == kZeroLongPoint) return;
    ElementArray scrolls(sizeof(LinkedScroll));
    scroller_->CollectLinkedScrolls(delta, &scrolls);
    for (int32_t i = 1; i <= scrolls.Count(); ++i) {
        auto* entry = static_cast<const LinkedScroll*>(scrolls.At(i));
        entry->scroller->ScrollWithBars(entry->share, true, entry->scroller == scroller_, true);
    }
}

RGDPort* RMouseAction::GetDrawingPort() {
    return view_ != nullptr ? view_->GetPort() : GetFoundationHooks().input.getScreenPort();
}

void RMouseAction::FocusView() {
    if (view_ == nullptr || GetFocusedView() == view_) return;
    if (!view_->Focus(false)) RaiseFailure(kFailGeneral, 0);
}

void RMouseAction::TakeOverFrom(RMouseAction* other) {
    if (other != nullptr) {
        phase_ = other->phase_;
        hysteresis_ = other->hysteresis_;
        anchor_ = other->anchor_;
        previous_ = other->previous_;
        current_ = other->current_;
        drawnAnchor_ = other->drawnAnchor_;
        drawnPrevious_ = other->drawnPrevious_;
        drawnCurrent_ = other->drawnCurrent_;
    }
    // The focus is set even without a predecessor: BeginTracking passes null just for this, and
    // DoTrackMouse passes the action itself after its view changed.
    FocusView();
}

// The drawn points change only when feedback is drawn with changed set, so a later erase repeats
// the points of that drawing even though the current ones have moved on.
void RMouseAction::DoFeedback(bool changed, bool on) {
    if (!on) {
        DrawFeedback(phase_, drawnAnchor_, drawnPrevious_, drawnCurrent_, changed, false);
        return;
    }
    DrawFeedback(phase_, anchor_, previous_, current_, changed, true);
    if (!changed) return;
    drawnAnchor_ = anchor_;
    drawnPrevious_ = previous_;
    drawnCurrent_ = current_;
}

// Pinning comes first, so ConstrainPoint receives a point already pinned to the view's extent and
// has the last word, even to move it out again.
void RMouseAction::DoConstrain(bool changed) {
    if (pinToView_ && view_ != nullptr) {
        LongRect extent;
        view_->GetLocalExtent(&extent);
        current_.PinToRect(extent);
    }
    if (constrain_) ConstrainPoint(phase_, anchor_, previous_, &current_, changed);
}

RMouseAction* RMouseAction::DoTrackMouse(bool changed) {
    GetFoundationHooks().input.yieldToThreads(kTrackingYield);
    // TrackMouse works on copies, which are stored before any handover so that a successor takes
    // over the edited points.
    LongPoint anchor = anchor_;
    LongPoint previous = previous_;
    LongPoint current = current_;
    RViewInterface* viewBefore = view_;
    RMouseAction* next = TrackMouse(phase_, &anchor, &previous, &current, changed);
    anchor_ = anchor;
    previous_ = previous;
    current_ = current;
    if (next != nullptr && next != this)
        next->TakeOverFrom(this);
    else if (next == this && view_ != viewBefore)
        TakeOverFrom(this);
    return next;
}

RMouseAction* RMouseAction::BeginTracking(const LongPoint& startPoint, ShortPoint hysteresis) {
    phase_ = kTrackPress;
    moved_ = false;
    anchor_ = previous_ = current_ = startPoint;
    hysteresis_ = hysteresis;
    TakeOverFrom(nullptr);
    DoConstrain(true);
    // The anchor is set again from the pinned and constrained start, so that later distances are
    // measured from there and not from the raw press.
    anchor_ = previous_ = current_;
    tabletValue_ = GetFoundationHooks().input.pollTabletValue();
    RMouseAction* next = DoTrackMouse(true);
    if (next == nullptr) return nullptr;
    next->anchor_ = next->previous_ = next->current_;
    next->DoFeedback(true, true);
    return next;
}

void RMouseAction::ReadMouse() {
    const InputHooks& input = GetFoundationHooks().input;
    ShortPoint screen;
    input.getMouseLocation(&screen);
    tabletValue_ = input.pollTabletValue();
    if (view_ != nullptr)
        view_->ScreenToLocal(screen, &current_);
    else
        current_ = {screen.v, screen.h};
}

LongPoint RMouseAction::AutoScrollDelta() {
    LongPoint delta;
    if (scroller_ == nullptr || view_ == nullptr) return delta;
    LongPoint point = current_;
    view_->LocalToRoot(&point);
    scroller_->RootToLocal(&point);
    LongRect extent;
    scroller_->GetLocalExtent(&extent);
    if (!extent.ContainsPoint(point)) scroller_->GetAutoScrollDelta(point, &delta);
    return delta;
}

RMouseAction* RMouseAction::ContinueTracking() {
    phase_ = kTrackMove;
    // FocusView does nothing for a view that already has the focus, so clearing it forces a real
    // Focus call on every turn.
    SetFocusedView(nullptr);
    FocusView();
    ReadMouse();
    if (!moved_) {
        DoConstrain(previous_ != current_);
        moved_ = WentPast(anchor_.h, current_.h, hysteresis_.h) ||
                 WentPast(anchor_.v, current_.v, hysteresis_.v);
    }
    LongPoint delta;
    if (moved_ || trackBeforeMove_) {
        delta = AutoScrollDelta();
        // The content shifts under a still mouse, so the point moves by the same delta and is
        // constrained anew: at 200 with a delta of 16 it becomes 216 before pinning.
        current_.AddInPlace(delta);
        DoConstrain(previous_ != current_);
    }
    bool changed = previous_ != current_;
    bool scrolled = delta != kZeroLongPoint;
    // Erasing must precede the scroll, while the old feedback is still where it was drawn.
    DoFeedback(changed || scrolled, false);
    if (scrolled) {
        AutoScroll(delta);
        view_->UpdateNow();
        FocusView();
    }
    RMouseAction* next = DoTrackMouse(changed);
    if (next == nullptr) return nullptr;
    next->DoFeedback(changed || scrolled, true);
    next->previous_ = next->current_;
    return next;
}

// The mouse is not read again, so the release uses the point left by the earlier steps. Feedback
// is erased and not redrawn, whatever TrackMouse answers.
RMouseAction* RMouseAction::EndTracking() {
    phase_ = kTrackRelease;
    FocusView();
    if (!moved_) current_ = previous_;
    DoFeedback(true, false);
    return DoTrackMouse(true);
}
