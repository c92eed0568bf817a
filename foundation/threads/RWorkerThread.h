#pragma once
#include <cstdint>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceContext.h"
#include "foundation/threads/RThread.h"
#include "foundation/threads/ThreadList.h"

class FocusRef;
class RViewInterface;

// A thread the scheduler runs in turn. Each worker keeps its own chain of catch
// frames: SwitchOut puts the outside world's chain back when the worker leaves,
// SwitchIn reinstalls the worker's own. A worker switches only in Yield, SwitchNow,
// suspension and kills, never inside a no-switch section.
//
// Killing: the killer marks the thread and lets it run; the thread meets failure
// 1638 where it waits in its yield, unwinds its frames and ends silently. Yields of a
// killed thread during that unwinding do not switch.
class RWorkerThread : public RThread {
public:
    using EntryFunction = void (*)(int32_t threadID, void* argument);

    RWorkerThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                  void* argument);

    // Calls the entry function with the thread's ID and argument.
    void Run() override;
    // A failure other than 0 and 1638 ended the body; the base ignores it.
    virtual void ReportFailure(int32_t code, int32_t message);
    virtual void SwitchOut();
    virtual void SwitchIn();

    // Gives the other threads their turn, unless the previous switch was less than
    // interval ticks ago; raises 1638 when the thread was killed.
    void Yield(int32_t interval);
    // The same at once, whatever the interval of the previous yield.
    void SwitchNow();

    void BeginNoSwitch() { ++noSwitchDepth_; }
    // Raises 1000 when the depth goes below 0.
    void EndNoSwitch();
    int32_t GetNoSwitchDepth() const { return noSwitchDepth_; }

    bool IsKilled() const { return killed_ != 0; }

    // The current worker moves itself to the suspended list and switches away; it goes
    // on once resumed. Nothing for a thread that is not current.
    void SuspendSelf();

private:
    friend class RThreadScheduler;
    friend class ThreadList;
    friend void StartThread(void* argument);

    // Before the first run: the creator's chain of catch frames becomes the outside one,
    // and the thread's own chain starts empty; the thread starts with the creator's
    // resources current.
    void PrepareFirstRun();
    // Raises 1638 for a kill not yet met; answers whether the thread may switch now.
    bool MaySwitch();
    // Switches to the scheduler with the catch frames and the focus switched around
    // it; raises 1638 when the thread was killed meanwhile.
    void SwitchToScheduler();
    void MarkKilled(int32_t message);

    uint32_t nextSwitchTick_;
    EntryFunction entry_;
    void* argument_;
    CatchFrameRecord* ownTopHandler_ = nullptr;
    CatchFrameRecord* outsideTopHandler_ = nullptr;
    ResourceContext ownResources_;
    ResourceContext outsideResources_;
    uint8_t killed_ = 0;
    uint8_t killAcknowledged_ = 0;
    int32_t killMessage_ = 0;
    int32_t noSwitchDepth_ = 0;
    ThreadListLinks links_;
};

// The threads made through CreateCoThread, and the program thread: each draws into its
// own view, or into whatever view was focused when it last left.
class RViewThread : public RWorkerThread {
public:
    RViewThread(const char* name, void* stack, uint32_t stackSize, EntryFunction entry,
                void* argument, RViewInterface* view);
    ~RViewThread() override;

    // Posts the failure to the program thread.
    void ReportFailure(int32_t code, int32_t message) override;
    void SwitchOut() override;
    void SwitchIn() override;

private:
    FocusRef* viewFocus_ = nullptr;
    FocusRef* rememberedFocus_ = nullptr;
};
