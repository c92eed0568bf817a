/*
 * Moves the keyboard target when Tab is pressed. MoveTarget clears the search state, lets the
 * subclass's SearchRoots choose which view trees to search, and then makes the result the target.
 * SearchView records its progress in fields rather than locals, so one search can continue over
 * several roots; the state must therefore be reset before each new search.
 */
#include "framework/behaviors/RTabOrderBehavior.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/application/RApplication.h"
#include "framework/views/RView.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"

REGISTER_CLASS(RViewTabBehavior)

namespace {

constexpr uint16_t kTabCharacter = 9;

}  // namespace

bool RTabOrderBehavior::HandleKeyEvent(REvent* event) {
    if (event->character != kTabCharacter) return RBehavior::HandleKeyEvent(event);
    MoveTarget(event->IsShiftKeyDown());
    return true;
}

void RTabOrderBehavior::ResetSearch() {
    passedTarget_ = false;
    firstCandidate_ = nullptr;
    found_ = nullptr;
}

void RTabOrderBehavior::MoveTarget(bool backwards) {
    ResetSearch();
    SearchRoots(backwards);
    // With candidates A, B and C and the target on C, nothing is found after it, so A is chosen. A
    // is also chosen when the search meets no target at all.
    RView* chosen = found_ != nullptr ? found_ : firstCandidate_;
    if (chosen == nullptr) return;
    // A target that refuses to resign keeps the target, and nothing scrolls.
    if (chosen->MakeTarget()) chosen->BringIntoView(true);
}

bool RTabOrderBehavior::SearchView(RView* view, bool backwards) {
    // The view passed in is never a candidate itself; only its subviews are tested.
    if (!view->TabsIntoSubviews()) return false;
    int32_t count = view->CountSubviews();
    for (int32_t step = 0; step < count; ++step) {
        // Subviews count from 1: with three of them, forwards visits 1, 2, 3 and backwards 3, 2,
        // 1.
        RView* subview = view->GetSubviewAt(backwards ? count - step : step + 1);
        bool candidate = subview->IsEnabled() && subview->IsShown() && subview->WantsToBeTarget();
        if (candidate && firstCandidate_ == nullptr) firstCandidate_ = subview;
        // Tested apart from candidacy, so a target that has since been disabled or hidden still
        // marks the place to continue from.
        if (subview->IsTarget()) {
            passedTarget_ = true;
        } else if (candidate && passedTarget_) {
            found_ = subview;
            return true;
        }
        if (descend_ && SearchView(subview, backwards)) return true;
    }
    return false;
}

void RViewTabBehavior::SearchRoots(bool backwards) {
    if (auto* view = dynamic_cast<RView*>(GetOwner())) SearchView(view, backwards);
}

void RAppTabBehavior::SearchRoots(bool backwards) {
    RApplication* application = GetApplication();
    REventHandler* target = application != nullptr ? application->GetTarget() : nullptr;
    if (RWindow* window = target != nullptr ? target->GetWindow() : nullptr) {
        SearchView(window, backwards);
        return;
    }
    RWindow* active = GetActiveProgramWindow();
    if (active != nullptr && active->IsInModalLoop()) {
        SearchView(active, backwards);
        return;
    }
    // The first candidate is kept across windows, so when nothing is found, one in the active
    // window wins over those in windows further back.
    for (RWindow* window = active; window != nullptr && GetFound() == nullptr;
         window = GetNextProgramWindowAfter(window))
        SearchView(window, backwards);
}
