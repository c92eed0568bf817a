/*
 * Lets callers handle cooperative threads by number, looking the ID up in the process-wide
 * scheduler and passing the thread on to it. Kill, suspend and resume do nothing when the ID finds
 * no thread. The no-switch and yield calls act on the current thread instead. InitCoThreads has to
 * run before threads are created, and ShutdownCoThreads belongs to the program thread.
 */
#include "foundation/threads/CoThreads.h"

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/threads/ThreadStack.h"

namespace {

RWorkerThread* FindByID(int32_t id) {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (id < 2 || scheduler == nullptr) return nullptr;
    return scheduler->FindThread(id);
}

RWorkerThread* CurrentThread() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    return scheduler != nullptr ? scheduler->GetCurrentThread() : nullptr;
}

}  // namespace

void InitCoThreads() {
    if (GetThreadScheduler() != nullptr) return;
    (new RThreadScheduler)->Start();
}

void ShutdownCoThreads() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler == nullptr) return;
    // A worker calling this would be the current thread, which FirstWaitingThread does not list,
    // and would still be running when the scheduler is deleted.
    if (scheduler->GetCurrentThread() != scheduler->GetProgramThread()) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    // KillThread returns once the thread is gone, so the list is asked afresh each round; this
    // also catches threads created while another unwinds.
    while (RWorkerThread* thread = scheduler->FirstWaitingThread())
        scheduler->KillThread(thread, 0);
    delete scheduler;
}

int32_t CreateCoThread(const char* name, void* stack, uint32_t stackSize,
                       RWorkerThread::EntryFunction entry, void* argument, RViewInterface* view,
                       int32_t) {
    RThreadScheduler* scheduler = FailIfNull(GetThreadScheduler());
    if (scheduler == nullptr) return 0;
    if (stack == nullptr && stackSize == 0) stackSize = kOwnStackMinimum;
    auto* thread = new RViewThread(name, stack, stackSize, entry, argument, view);
    // AddThread refuses a stack that already belongs to a thread. The new thread is then on no
    // list, so it is deleted here before the failure is passed on.
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { scheduler->AddThread(thread); })) {
        delete thread;
        RaiseFailure(failure->code, failure->message);
        return 0;
    }
    return thread->GetID();
}

bool CoThreadExists(int32_t id) {
    return FindByID(id) != nullptr;
}

void KillCoThread(int32_t id, int32_t message) {
    RWorkerThread* thread = FindByID(id);
    if (thread == nullptr) return;
    GetThreadScheduler()->KillThread(thread, message);
    // Not reached when a thread kills itself, because KillThread then raises the failure in it.
    GetFoundationHooks().threads.clearFocus();
}

void SuspendCoThread(int32_t id) {
    if (RWorkerThread* thread = FindByID(id)) GetThreadScheduler()->SuspendThread(thread);
}

void ResumeCoThread(int32_t id) {
    if (RWorkerThread* thread = FindByID(id)) GetThreadScheduler()->ResumeThread(thread);
}

void BeginNoSwitch() {
    if (RWorkerThread* thread = CurrentThread()) thread->BeginNoSwitch();
}

void EndNoSwitch() {
    if (RWorkerThread* thread = CurrentThread()) thread->EndNoSwitch();
}

void YieldCoThreads(int32_t minimumInterval) {
    RWorkerThread* thread = CurrentThread();
    if (thread != nullptr && thread != GetThreadScheduler()->GetProgramThread())
        thread->Yield(minimumInterval);
}

void YieldCurrentCoThread(int32_t minimumInterval) {
    if (RWorkerThread* thread = CurrentThread()) thread->Yield(minimumInterval);
}
