#include "foundation/threads/ThreadHooks.h"

namespace {

const ThreadFocusHooks* gFocusHooks = nullptr;
WorkerFailurePoster gFailurePoster = nullptr;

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
