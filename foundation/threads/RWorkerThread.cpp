/*
 * Carries a cooperative worker through its turns: a yield asks MaySwitch for permission, then
 * SwitchToScheduler puts the outside state back, moves to the scheduler's stack and, once the
 * worker is continued, reinstalls the worker's own state. The chain of catch frames hangs on one
 * global, so it has to be swapped in step with the stack, and the resource context goes with it. A
 * kill is only a mark until the worker itself reaches a switch point and raises the failure. View
 * threads add the drawing focus to what is swapped.
 */
#include "foundation/threads/RWorkerThread.h"

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/timers/Ticks.h"

// Starting from the current tick means that no interval holds back the first Yield.
RWorkerThread::RWorkerThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                             void* argument)
    : RThread(name, stack, stackSize),
      nextSwitchTick_(CurrentTick()),
      entry_(entry),
      argument_(argument) {}

void RWorkerThread::Run() {
    if (entry_ != nullptr) entry_(GetID(), argument_);
}

void RWorkerThread::ReportFailure(int32_t, int32_t) {}

void RWorkerThread::SwitchOut() {
    ownTopHandler_ = gTopHandler;
    gTopHandler = outsideTopHandler_;
    ownResources_ = SaveResourceContext();
    RestoreResourceContext(outsideResources_);
}

void RWorkerThread::SwitchIn() {
    // Saved anew on each return, since the outside chain and resources may have changed while the
    // worker was away.
    outsideTopHandler_ = gTopHandler;
    gTopHandler = ownTopHandler_;
    outsideResources_ = SaveResourceContext();
    RestoreResourceContext(ownResources_);
}

void RWorkerThread::Yield(int32_t interval) {
    if (!MaySwitch()) return;
    // Time only moves on from the latest switch in, so the clock need not be read
    // when the interval of the previous yield was 0.
    if (TickIsBefore(GetLastSwitchTick(), nextSwitchTick_) &&
        TickIsBefore(CurrentTick(), nextSwitchTick_))
        return;
    SwitchToScheduler();
    // The interval governs the next Yield, not this one: after a switch in at tick 100 with
    // interval 5, a call at tick 104 returns at once and one at 105 switches.
    nextSwitchTick_ = GetLastSwitchTick() + static_cast<uint32_t>(interval);
}

void RWorkerThread::SwitchNow() {
    if (MaySwitch()) SwitchToScheduler();
}

void RWorkerThread::EndNoSwitch() {
    if (--noSwitchDepth_ >= 0) return;
    // Left below 0, the next section would not protect anything.
    noSwitchDepth_ = 0;
    RaiseFailure(kFailUnbalancedNoSwitch, 0);
}

bool RWorkerThread::MaySwitch() {
    if (killed_ && !killAcknowledged_) RaiseFailure(kFailThreadKilled, killMessage_);
    return noSwitchDepth_ <= 0 && !killed_;
}

void RWorkerThread::SwitchToScheduler() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler == nullptr) return;
    SwitchOut();
    SwitchThreadContext(this, scheduler);
    SwitchIn();
    if (killed_ && !killAcknowledged_) {
        // Set before raising, so that yields made while the frames unwind get false from MaySwitch
        // instead of a second failure.
        killAcknowledged_ = 1;
        RaiseFailure(kFailThreadKilled, killMessage_);
    }
}

void RWorkerThread::SuspendSelf() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler != nullptr && scheduler->GetCurrentThread() == this) scheduler->SuspendCurrent();
}

void RWorkerThread::PrepareFirstRun() {
    // The first run does not come through SwitchIn, so the outside state is recorded here for the
    // first SwitchOut to restore.
    outsideResources_ = SaveResourceContext();
    outsideTopHandler_ = gTopHandler;
    gTopHandler = nullptr;
}

void RWorkerThread::MarkKilled(int32_t message) {
    killMessage_ = message;
    killed_ = 1;
    killAcknowledged_ = 0;
}

RViewThread::RViewThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                         void* argument, RViewInterface* view)
    : RWorkerThread(name, stack, stackSize, entry, argument) {
    if (view == nullptr) return;
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    viewFocus_ = hooks.focusRefOfView(view);
    // The destructor gives back the count taken here.
    if (viewFocus_ != nullptr) hooks.addFocusRef(viewFocus_);
}

RViewThread::~RViewThread() {
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (viewFocus_ != nullptr) hooks.releaseFocusRef(viewFocus_);
    if (rememberedFocus_ != nullptr) hooks.releaseFocusRef(rememberedFocus_);
}

void RViewThread::ReportFailure(int32_t code, int32_t message) {
    GetFoundationHooks().threads.postWorkerFailure(code, message);
}

void RViewThread::SwitchOut() {
    RWorkerThread::SwitchOut();
    // A thread with its own view returns to that view, so the focus at leaving matters only to
    // threads without one.
    if (viewFocus_ != nullptr) return;
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (rememberedFocus_ != nullptr) hooks.releaseFocusRef(rememberedFocus_);
    rememberedFocus_ = hooks.focusedViewRef();
    if (rememberedFocus_ != nullptr) hooks.addFocusRef(rememberedFocus_);
}

void RViewThread::SwitchIn() {
    RWorkerThread::SwitchIn();
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (viewFocus_ != nullptr) {
        hooks.refocus(viewFocus_);
    } else if (rememberedFocus_ != nullptr) {
        hooks.refocus(rememberedFocus_);
        hooks.releaseFocusRef(rememberedFocus_);
        rememberedFocus_ = nullptr;
    }
}
