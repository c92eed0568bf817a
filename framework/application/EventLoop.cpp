/*
 * Runs the application's main loop and its idle work. Run queues the startup documents and then
 * calls ProcessOneEvent until quitting_ is set; each turn takes one item from the queue and
 * catches its failure. WaitNextEvent fetches messages from the shell and, when there are none,
 * gives idle time to the target and the handlers behind it. idleState_ links those calls: 0 before
 * an idle period, 1 during it.
 */
#include <algorithm>

#include "foundation/events/MouseTracking.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/application/RApplication.h"
#include "platform/shell/RPlatformShell.h"

namespace {

// UpdateCursor runs on every ninth idle call.
constexpr int32_t kIdleCallsPerCursorUpdate = 9;
// While memory is low the warning repeats at most this often (about 29 seconds).
constexpr int32_t kLowMemoryWarningInterval = 1800;
int32_t gIdleCounter = 0;

uint32_t Now() {
    return GetFoundationHooks().input.getTicks();
}

bool HasReadyThreads() {
    const RThreadScheduler* scheduler = GetThreadScheduler();
    return scheduler != nullptr && scheduler->HasReadyThreads();
}

// From the target along the chain to the application.
template <typename Visit>
void ForEachTargetHandler(REventHandler* target, Visit&& visit) {
    for (REventHandler* handler = target; handler != nullptr;
         handler = handler->GetNextHandler()) {
        visit(handler);
    }
}

}  // namespace

void RApplication::Run() {
    quitBlockLevel_ = 0;
    OpenStartupDocuments();
    EventLoop();
    SetForeground(false, true);
}

void RApplication::EventLoop() {
    if (quitting_) return;
    idleState_ = 0;
    while (!quitting_) ProcessOneEvent();
}

// Also runs nested, for a modal loop inside a handler; dispatchDepth_ counts the levels.
void RApplication::ProcessOneEvent() {
    ++dispatchDepth_;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RCommandBase* item = GetQueuedEvent();
        if (item == nullptr) return;
        // Read before Process, because the item may delete itself there, as HandleEventObject does
        // with events.
        const bool menusChanged = item->HaveMenusChanged();
        item->Process();
        if (menusChanged && !quitting_) InvalidateMenus();
    });
    // Lowered on failure too. In a nested loop the depth goes from 2 to 1, so the failure is
    // raised to the outer turn; there it goes from 1 to 0 and is reported.
    --dispatchDepth_;
    if (!failure) return;
    // A nested loop (a modal dialog's) hands the failure to the turn it runs in.
    if (dispatchDepth_ != 0) RaiseFailure(failure->code, failure->message);
    if (CatchFailure([&] {
            // Code 0 is the silent failure: nothing is shown, but the menus are still invalidated.
            // If reporting itself fails, a beep replaces it.
            if (failure->code != 0) ReportFailure(failure->code, failure->message);
            if (!quitting_) InvalidateMenus();
        })) {
        Beep(10);
    }
}

void RApplication::WaitNextEvent() {
    // Ready threads in the foreground get the time no message takes.
    const bool wait = !(HasReadyThreads() && inForeground_);
    REvent* event = shell_->GetNextEvent(wait);
    if (event != nullptr) {
        if (idleState_ == 1) {
            RunIdle(kIdleEnd);
            idleState_ = 0;
        }
        event->Process();
        return;
    }
    // The first wait without an event passes 0, later ones 1. The next event then sends kIdleEnd
    // once and sets the state back to 0.
    RunIdle(idleState_);
    idleState_ = 1;
}

void RApplication::RunIdle(int32_t phase) {
    if (++gIdleCounter >= kIdleCallsPerCursorUpdate) {
        gIdleCounter = 0;
        UpdateCursor();
    }
    ForEachTargetHandler(GetTarget(), [&](REventHandler* handler) { handler->HandleIdle(phase); });
    const uint16_t warning = shell_->CheckMemory(false);
    if (warning != 0) {
        warningInterval_ = kLowMemoryWarningInterval;
        ShowSystemWarning(static_cast<int16_t>(warning));
    } else {
        warningInterval_ = -1;
    }
}

int32_t RApplication::GetIdleInterval(bool active) {
    if (!active) return 0;
    const uint32_t now = Now();
    int32_t interval = kNeverIdle;
    ForEachTargetHandler(GetTarget(), [&](REventHandler* handler) {
        // Unsigned subtraction read as signed survives a wrap of the tick count. With now at 1000,
        // a handler due at 1030 gives 30 and one due at 940 gives -60, raised to 0; the smallest
        // wait wins.
        const auto wait = static_cast<int32_t>(handler->GetNextIdleTime() - now);
        interval = std::min(interval, std::max(wait, 0));
    });
    return interval;
}

RMouseAction* RApplication::TrackMouseAction(const LongPoint& start, ShortPoint hysteresis,
                                             RMouseAction* action) {
    return TrackMouseActionLoop(start, hysteresis, action);
}
