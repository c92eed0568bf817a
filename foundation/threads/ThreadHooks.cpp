/*
 * Keeps the focus hooks and the failure poster for the whole process; the hooks are held by
 * pointer, not copied, so the struct must outlive its installation.
 */
#include "foundation/threads/ThreadHooks.h"

#include "foundation/events/RFailureAlertCommand.h"

namespace {

const ThreadFocusHooks* gFocusHooks = nullptr;
WorkerFailurePoster gFailurePoster = PostFailureAlertCommand;

}  // namespace

void SetThreadFocusHooks(const ThreadFocusHooks* hooks) {
    gFocusHooks = hooks;
}

const ThreadFocusHooks* GetThreadFocusHooks() {
    return gFocusHooks;
}

void SetWorkerFailurePoster(WorkerFailurePoster poster) {
    gFailurePoster = poster;
}

WorkerFailurePoster GetWorkerFailurePoster() {
    return gFailurePoster;
}
