#pragma once
#include <cstdint>

#include "foundation/threads/RThread.h"
#include "foundation/threads/RWorkerThread.h"
#include "foundation/threads/ThreadList.h"

// The scheduler thread "main": it runs on a stack of its own and alternates between
// the program thread "pr" (the event loop, on the stack the program started on) and
// the ready workers. Whenever the program thread gives up control, the ready workers
// run in turn, round robin, until the time slice has passed; then the program thread
// runs again. Threads finished in a turn are deleted after it.
//
// There is one scheduler per process, made and started by InitCoThreads; it is the
// registry of all threads. Its operations run on whichever thread calls them.
class RThreadScheduler : public RThread {
public:
    RThreadScheduler();
    ~RThreadScheduler() override;

    // Enters the scheduler's loop on its own stack; the loop's first round hands
    // control back here, the caller now running as the program thread.
    void Start();
    // The loop; never returns.
    void Run() override;

    // Appends the thread to the ready list, prepared to start at its first turn.
    // Raises -1 when its stack already belongs to a thread (a thread added twice) or
    // it has no stack of its own.
    void AddThread(RWorkerThread* thread);

    RWorkerThread* FindThread(int32_t id) const;
    RWorkerThread* FindThreadByStack(const void* stackBlock) const;

    // With a thread: that ready thread runs next (1638 when it is not ready). With
    // null: the program thread runs next.
    void RequestSwitch(RWorkerThread* thread);

    // Makes the thread end at its next yield and returns once it is gone. Killing the
    // current thread raises 1638 in it at once; the program thread cannot be killed.
    void KillThread(RWorkerThread* thread, int32_t message);
    // The current thread leaves at once; the program thread is never suspended.
    void SuspendThread(RWorkerThread* thread);
    void ResumeThread(RWorkerThread* thread);
    // The current worker goes to the suspended list and switches away (the program
    // thread is never suspended); it goes on once resumed.
    void SuspendCurrent();

    bool HasReadyThreads() const { return !ready_.IsEmpty(); }
    bool IsSuspended(const RWorkerThread* thread) const { return suspended_.Contains(thread); }
    // The first ready thread, else the first suspended one.
    RWorkerThread* FirstWaitingThread() const {
        return ready_.IsEmpty() ? suspended_.First() : ready_.First();
    }
    // Null while the scheduler itself runs.
    RWorkerThread* GetCurrentThread() const { return current_; }
    RWorkerThread* GetProgramThread() const { return programThread_; }

private:
    friend void StartThread(void* argument);

    bool WorkerTurnIsDue() const;
    void RunWorkerTurn();
    void RunProgramTurn();
    void DeleteFinished();
    [[noreturn]] void FinishCurrent(RWorkerThread* thread);

    ThreadList ready_;
    ThreadList finished_;
    ThreadList suspended_;
    int32_t switchRequest_ = 0;
    uint32_t programReturnTick_ = 0;
    RWorkerThread* current_ = nullptr;
    RWorkerThread* programThread_ = nullptr;
};

// The process-wide scheduler; null before InitCoThreads and after ShutdownCoThreads.
RThreadScheduler* GetThreadScheduler();

// The process-wide time slice in ticks, 20 at start.
void SetTimeSlice(int32_t ticks);
int32_t GetTimeSlice();
