/*
 * Gives each cooperative thread its stack, switch context and tick counts, and moves control
 * between threads. The constructor settles the stack and PrepareStart sets up the first resume.
 * SwitchThreadContext then saves one thread and resumes another, swapping the C++ exception state
 * and charging ticks on the way. Code entered on a new stack starts with EnterNewThreadStack, and
 * a finished thread goes through LeaveThreadForGood.
 */
#include "foundation/threads/RThread.h"

#include <cxxabi.h>

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/threads/SanitizerFibers.h"
#include "foundation/threads/ThreadStack.h"
#include "foundation/timers/Ticks.h"

namespace {

int32_t gNextThreadID = 1;

// The C++ runtime's per-thread record of exception handling; its first two fields
// are the stack of caught exceptions and the count of uncaught ones.
struct RuntimeExceptionGlobals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

// The record stays where it is for the life of the system thread; asking the
// runtime for it at every switch would cost a lookup of thread-local storage.
RuntimeExceptionGlobals* ExceptionGlobals() {
    static thread_local RuntimeExceptionGlobals* globals = nullptr;
    if (globals == nullptr)
        globals = reinterpret_cast<RuntimeExceptionGlobals*>(abi::__cxa_get_globals());
    return globals;
}

}  // namespace

RThread::RThread(const char* name, void* stack, uint32_t stackSize) : threadID_(gNextThreadID++) {
    // At most 67 characters are copied; the last byte of the zeroed array stays NUL.
    if (name != nullptr) std::strncpy(name_, name, sizeof(name_) - 1);
    if (stack != nullptr) {
        if (stackSize < kGivenStackMinimum) {
            RaiseFailure(kFailStackTooSmall, 0);
            return;
        }
        stackBlock_ = static_cast<uint8_t*>(stack);
        stackSize_ = stackSize;
    } else if (stackSize > 0) {
        uint32_t size = OwnStackSize(stackSize);
        if (size == 0) return;
        stackBlock_ = MapThreadStack(size);
        // Without a mapping the block stays null, which AddThread refuses.
        if (stackBlock_ == nullptr) return;
        stackSize_ = size;
        ownsStack_ = 1;
    } else {
        GetCurrentStack(&stackBlock_, &stackSize_);
    }
    uintptr_t top = reinterpret_cast<uintptr_t>(stackBlock_) + stackSize_;
    // Stacks grow downward, so the base is the top end, rounded down to 16 bytes: 0x1238 becomes
    // 0x1230.
    stackBase_ = reinterpret_cast<uint8_t*>(top & ~uintptr_t{15});
}

RThread::~RThread() {
    if (ownsStack_) UnmapThreadStack(stackBlock_, stackSize_);
}

uint32_t RThread::RebaseTicks() {
    uint32_t waited = waitingTicks_ - waitingSnapshot_;
    runningSnapshot_ = runningTicks_;
    waitingSnapshot_ = waitingTicks_;
    return waited;
}

void RThread::PrepareStart(ThreadEntryFunction entry, void* argument) {
    PrepareSwitchContext(&switchContext_, stackBase_, entry, argument);
}

void RThread::ChargeTicksTo(RThread* to) {
    uint32_t now = CurrentTick();
    // The flags keep a first switch from charging all ticks since 0. If this thread came in at
    // 100, the other left at 90 and now is 130, they gain 30 running and 40 waiting ticks.
    if (hasSwitched_) runningTicks_ += now - lastSwitchTick_;
    if (to->hasSwitched_) to->waitingTicks_ += now - to->lastSwitchTick_;
    lastSwitchTick_ = to->lastSwitchTick_ = now;
    hasSwitched_ = to->hasSwitched_ = true;
}

void SwitchThreadContext(RThread* from, RThread* to) {
    RuntimeExceptionGlobals* globals = ExceptionGlobals();
    from->exceptionState_ = {globals->caughtExceptions, globals->uncaughtExceptions};
    from->ChargeTicksTo(to);
    globals->caughtExceptions = to->exceptionState_.caughtExceptions;
    globals->uncaughtExceptions = to->exceptionState_.uncaughtExceptions;
    BeginStackSwitch(&from->sanitizerFakeStack_, to->stackBlock_, to->stackSize_);
    // Control comes back here only when another thread resumes "from"; the lines below then run on
    // its own stack again.
    SwitchStacks(&from->switchContext_, &to->switchContext_);
    EndStackSwitch(from->sanitizerFakeStack_);
}

void LeaveThreadForGood(RThread* from, RThread* to) {
    from->ChargeTicksTo(to);
    RuntimeExceptionGlobals* globals = ExceptionGlobals();
    globals->caughtExceptions = to->exceptionState_.caughtExceptions;
    globals->uncaughtExceptions = to->exceptionState_.uncaughtExceptions;
    // Null in place of a save slot: this stack will not be resumed, so its fake stack need not be
    // kept.
    BeginStackSwitch(nullptr, to->stackBlock_, to->stackSize_);
    // SwitchStacks must save somewhere; this context lies on the stack being left and is never
    // resumed.
    SwitchContext abandoned;
    SwitchStacks(&abandoned, &to->switchContext_);
    __builtin_unreachable();
}

void EnterNewThreadStack() {
    // Null because a stack entered for the first time has no saved fake stack to restore.
    EndStackSwitch(nullptr);
}
