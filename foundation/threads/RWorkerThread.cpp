#include "foundation/threads/RWorkerThread.h"

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/timers/Ticks.h"

RWorkerThread::RWorkerThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                             void* argument)
    : RThread(name, stack, stackSize),
      nextSwitchTick(CurrentTick()),
      entry(entry),
      argument(argument) {}

void RWorkerThread::Run() {
    if (entry != nullptr) entry(GetID(), argument);
}

void RWorkerThread::ReportFailure(int32_t, int32_t) {}

void RWorkerThread::SwitchOut() {
    ownTopHandler = gTopHandler;
    gTopHandler = outsideTopHandler;
}

void RWorkerThread::SwitchIn() {
    outsideTopHandler = gTopHandler;
    gTopHandler = ownTopHandler;
}

void RWorkerThread::Yield(int32_t interval) {
    if (!MaySwitch()) return;
    // Time only moves on from the latest switch in, so the clock need not be read
    // when the interval of the previous yield was 0.
    if (TickIsBefore(GetLastSwitchTick(), nextSwitchTick) &&
        TickIsBefore(CurrentTick(), nextSwitchTick))
        return;
    SwitchToScheduler();
    nextSwitchTick = GetLastSwitchTick() + static_cast<uint32_t>(interval);
}

void RWorkerThread::SwitchNow() {
    if (MaySwitch()) SwitchToScheduler();
}

void RWorkerThread::EndNoSwitch() {
    if (--noSwitchDepth >= 0) return;
    // Left below 0, the next section would not protect anything.
    noSwitchDepth = 0;
    RaiseFailure(kFailUnbalancedNoSwitch, 0);
}

bool RWorkerThread::MaySwitch() {
    if (killed && !killAcknowledged) RaiseFailure(kFailThreadKilled, killMessage);
    return noSwitchDepth <= 0 && !killed;
}

void RWorkerThread::SwitchToScheduler() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler == nullptr) return;
    SwitchOut();
    SwitchThreadContext(this, scheduler);
    SwitchIn();
    if (killed && !killAcknowledged) {
        killAcknowledged = 1;
        RaiseFailure(kFailThreadKilled, killMessage);
    }
}

void RWorkerThread::SuspendSelf() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler != nullptr && scheduler->GetCurrentThread() == this) scheduler->SuspendCurrent();
}

void RWorkerThread::PrepareFirstRun() {
    outsideTopHandler = gTopHandler;
    gTopHandler = nullptr;
}

void RWorkerThread::MarkKilled(int32_t message) {
    killMessage = message;
    killed = 1;
    killAcknowledged = 0;
}

RViewThread::RViewThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                         void* argument, RViewInterface* view)
    : RWorkerThread(name, stack, stackSize, entry, argument) {
    if (view == nullptr) return;
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    viewFocus = hooks.focusRefOfView(view);
    if (viewFocus != nullptr) hooks.addFocusRef(viewFocus);
}

RViewThread::~RViewThread() {
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (viewFocus != nullptr) hooks.releaseFocusRef(viewFocus);
    if (rememberedFocus != nullptr) hooks.releaseFocusRef(rememberedFocus);
}

void RViewThread::ReportFailure(int32_t code, int32_t message) {
    GetFoundationHooks().threads.postWorkerFailure(code, message);
}

void RViewThread::SwitchOut() {
    RWorkerThread::SwitchOut();
    if (viewFocus != nullptr) return;
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (rememberedFocus != nullptr) hooks.releaseFocusRef(rememberedFocus);
    rememberedFocus = hooks.focusedViewRef();
    if (rememberedFocus != nullptr) hooks.addFocusRef(rememberedFocus);
}

void RViewThread::SwitchIn() {
    RWorkerThread::SwitchIn();
    const ThreadHooks& hooks = GetFoundationHooks().threads;
    if (viewFocus != nullptr) {
        hooks.refocus(viewFocus);
    } else if (rememberedFocus != nullptr) {
        hooks.refocus(rememberedFocus);
        hooks.releaseFocusRef(rememberedFocus);
        rememberedFocus = nullptr;
    }
}
