#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"
#include "foundation/threads/ContextSwitch.h"

class RThread;

// Saves "from", resumes "to"; returns when "from" is resumed again. Charges the ticks
// since the last switch to from's running and to's waiting counts.
void SwitchThreadContext(RThread* from, RThread* to);

// The last switch of a finished thread: nothing of "from" is kept.
[[noreturn]] void LeaveThreadForGood(RThread* from, RThread* to);

// Called first on a stack that was just entered for the first time.
void EnterNewThreadStack();

// A cooperative thread: its own stack, its own switch context, and the per-stack state
// of the C++ runtime (the exceptions being handled and the count of exceptions in
// flight), which SwitchThreadContext swaps with the stack so that an exception caught
// in one thread never shows up in another.
//
// Stacks: a stack handed in must hold at least kGivenStackMinimum bytes (else -6) and
// stays the caller's. Without one, a size above 0 gets a stack of our own (at least
// kOwnStackMinimum, whole pages, a guard page below). A size of 0 without a stack
// makes a record of the stack the caller already runs on; only the program thread is
// made that way.
class RThread : public RObject {
public:
    RThread(const char* name, void* stack, uint32_t stackSize);
    ~RThread() override;
    RThread(const RThread&) = delete;
    RThread& operator=(const RThread&) = delete;

    virtual void Run() = 0;

    int32_t GetID() const { return threadID_; }
    const char* GetName() const { return name_; }
    bool OwnsStack() const { return ownsStack_ != 0; }
    uint8_t* GetStackBlock() const { return stackBlock_; }
    uint8_t* GetStackBase() const { return stackBase_; }
    uint32_t GetStackSize() const { return stackSize_; }

    // The tick of the thread's latest switch in or out: right after it is resumed,
    // the tick it was resumed at.
    uint32_t GetLastSwitchTick() const { return lastSwitchTick_; }
    uint32_t GetRunningTicks() const { return runningTicks_; }
    uint32_t GetWaitingTicks() const { return waitingTicks_; }
    // Answers the ticks spent waiting since the previous rebase (or since the start),
    // and starts both counts of the next interval from now.
    uint32_t RebaseTicks();
    uint32_t GetRunningTicksSinceRebase() const { return runningTicks_ - runningSnapshot_; }

protected:
    // Makes the thread's first resume call entry(argument) on its own stack.
    void PrepareStart(ThreadEntryFunction entry, void* argument);

private:
    friend void SwitchThreadContext(RThread* from, RThread* to);
    friend void LeaveThreadForGood(RThread* from, RThread* to);

    struct ExceptionState {
        void* caughtExceptions = nullptr;
        unsigned int uncaughtExceptions = 0;
    };

    void ChargeTicksTo(RThread* to);

    int32_t threadID_;
    uint8_t ownsStack_ = 0;
    char name_[68] = {};
    uint8_t* stackBlock_ = nullptr;
    uint8_t* stackBase_ = nullptr;
    ExceptionState exceptionState_;
    uint32_t stackSize_ = 0;
    SwitchContext switchContext_{};
    bool hasSwitched_ = false;
    uint32_t lastSwitchTick_ = 0;
    uint32_t runningTicks_ = 0;
    uint32_t waitingTicks_ = 0;
    uint32_t runningSnapshot_ = 0;
    uint32_t waitingSnapshot_ = 0;
    void* sanitizerFakeStack_ = nullptr;
};
