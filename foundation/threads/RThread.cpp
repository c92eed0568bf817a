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

RThread::RThread(const char* name, void* stack, uint32_t stackSize) : threadID(gNextThreadID++) {
    if (name != nullptr) std::strncpy(this->name, name, sizeof(this->name) - 1);
    if (stack != nullptr) {
        if (stackSize < kGivenStackMinimum) {
            RaiseFailure(kFailStackTooSmall, 0);
            return;
        }
        stackBlock = static_cast<uint8_t*>(stack);
        this->stackSize = stackSize;
    } else if (stackSize > 0) {
        uint32_t size = OwnStackSize(stackSize);
        if (size == 0) return;
        stackBlock = MapThreadStack(size);
        if (stackBlock == nullptr) return;
        this->stackSize = size;
        ownsStack = 1;
    } else {
        GetCurrentStack(&stackBlock, &this->stackSize);
    }
    uintptr_t top = reinterpret_cast<uintptr_t>(stackBlock) + this->stackSize;
    stackBase = reinterpret_cast<uint8_t*>(top & ~uintptr_t{15});
}

RThread::~RThread() {
    if (ownsStack) UnmapThreadStack(stackBlock, stackSize);
}

uint32_t RThread::RebaseTicks() {
    uint32_t waited = waitingTicks - waitingSnapshot;
    runningSnapshot = runningTicks;
    waitingSnapshot = waitingTicks;
    return waited;
}

void RThread::PrepareStart(ThreadEntryFunction entry, void* argument) {
    PrepareSwitchContext(&switchContext, stackBase, entry, argument);
}

void RThread::ChargeTicksTo(RThread* to) {
    uint32_t now = CurrentTick();
    if (hasSwitched) runningTicks += now - lastSwitchTick;
    if (to->hasSwitched) to->waitingTicks += now - to->lastSwitchTick;
    lastSwitchTick = to->lastSwitchTick = now;
    hasSwitched = to->hasSwitched = true;
}

void SwitchThreadContext(RThread* from, RThread* to) {
    RuntimeExceptionGlobals* globals = ExceptionGlobals();
    from->exceptionState = {globals->caughtExceptions, globals->uncaughtExceptions};
    from->ChargeTicksTo(to);
    globals->caughtExceptions = to->exceptionState.caughtExceptions;
    globals->uncaughtExceptions = to->exceptionState.uncaughtExceptions;
    BeginStackSwitch(&from->sanitizerFakeStack, to->stackBlock, to->stackSize);
    SwitchStacks(&from->switchContext, &to->switchContext);
    EndStackSwitch(from->sanitizerFakeStack);
}

void LeaveThreadForGood(RThread* from, RThread* to) {
    from->ChargeTicksTo(to);
    RuntimeExceptionGlobals* globals = ExceptionGlobals();
    globals->caughtExceptions = to->exceptionState.caughtExceptions;
    globals->uncaughtExceptions = to->exceptionState.uncaughtExceptions;
    BeginStackSwitch(nullptr, to->stackBlock, to->stackSize);
    SwitchContext abandoned;
    SwitchStacks(&abandoned, &to->switchContext);
    __builtin_unreachable();
}

void EnterNewThreadStack() {
    EndStackSwitch(nullptr);
}
