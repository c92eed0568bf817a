#pragma once
#include <cstdint>

#include "foundation/threads/RWorkerThread.h"

// The thread interface used by the program's long work and by extensions: threads are
// named by their IDs. IDs below 2 never name a thread; the program thread is never
// killed or suspended.

// Makes and starts the scheduler; the caller goes on as the program thread "pr".
void InitCoThreads();
// Kills every remaining thread (so each unwinds) and deletes the scheduler. Called by
// the program thread.
void ShutdownCoThreads();

// Makes a view thread and adds it to the ready list; answers its ID. A size of 0
// without a stack gets a stack of the smallest size of ours: a worker can never
// share its creator's stack. The last value is accepted and ignored.
int32_t CreateCoThread(const char* name, void* stack, uint32_t stackSize,
                       RWorkerThread::EntryFunction entry, void* argument, RViewInterface* view,
                       int32_t unused);

// Whether the thread is current, ready, suspended, or finished in this round.
bool CoThreadExists(int32_t id);
// Returns once the thread has ended; then the focused view is cleared.
void KillCoThread(int32_t id, int32_t message);
void SuspendCoThread(int32_t id);
void ResumeCoThread(int32_t id);

// No-switch sections of the current thread; EndNoSwitch raises 1000 when unbalanced.
void BeginNoSwitch();
void EndNoSwitch();

// Yield of the current thread when it is a worker (the program thread's own turn ends
// only through YieldCurrentCoThread).
void YieldCoThreads(int32_t minimumInterval);
// Yield of the current thread, whichever it is.
void YieldCurrentCoThread(int32_t minimumInterval);
