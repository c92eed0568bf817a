#include "foundation/events/MouseTracking.h"

#include "foundation/events/RMouseAction.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"

namespace {

void FinishAction(RMouseAction* action) {
    action->Completed();
    if (action->FreeOnCompletion()) delete action;
}

// The tracking loop's actions: the one given and the current one. An action that another
// replaces (or that cancels) is freed at once, unless its creator keeps it; the given
// action is never freed twice.
class TrackedActions {
public:
    explicit TrackedActions(RMouseAction* given) : given_(given), current_(given) {}

    RMouseAction* Current() const { return current_; }

    void MoveTo(RMouseAction* next) {
        if (next == current_) return;
        if (current_ == given_) givenGone_ = true;
        if (current_->FreeOnCompletion()) delete current_;
        current_ = next;
    }

    void FinishAfterFailure() {
        if (!givenGone_) FinishAction(given_);
        if (current_ != nullptr && current_ != given_) FinishAction(current_);
    }

private:
    RMouseAction* given_;
    RMouseAction* current_;
    bool givenGone_ = false;
};

}  // namespace

RMouseAction* TrackMouseActionLoop(const LongPoint& start, ShortPoint hysteresis,
                                   RMouseAction* action) {
    if (action == nullptr) return nullptr;
    TrackedActions actions(action);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        actions.MoveTo(action->BeginTracking(start, hysteresis));
        while (actions.Current() != nullptr && !actions.Current()->IsMouseReleased()) {
            if (GetFoundationHooks().application.isInForeground())
                actions.MoveTo(actions.Current()->ContinueTracking());
        }
        if (actions.Current() != nullptr) actions.MoveTo(actions.Current()->EndTracking());
    });
    if (failure) {
        actions.FinishAfterFailure();
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return actions.Current();
}
