#pragma once
#include <cstdint>

// What the thread layer needs from the layers above it. The platform's focus references
// install the focus hooks as the program starts; until hooks are installed, views are
// not refocused. Workers' failures are posted to the application as failure-alert
// commands from the start.

// The counted reference to a view that can outlive the view; the thread layer only
// passes it back to the hooks. The view is the one drawing goes to (GetFocusedView).
class FocusRef;
class RViewInterface;

struct ThreadFocusHooks {
    // The view's focus reference (made on first use), without adding a count.
    FocusRef* (*focusRefOfView)(RViewInterface* view);
    // The focused view's reference, without adding a count; null when none is focused.
    FocusRef* (*focusedViewRef)();
    void (*addRef)(FocusRef* ref);
    void (*release)(FocusRef* ref);
    // Focuses the referenced view again, or clears the focus when the view is gone.
    void (*refocus)(FocusRef* ref);
    void (*clearFocus)();
};

void SetThreadFocusHooks(const ThreadFocusHooks* hooks);
const ThreadFocusHooks* GetThreadFocusHooks();

// Hands a failure that ended a worker's body to the program thread. It is called on
// the worker's stack, so it must only post (the application queues a failure-alert
// command, whose alert the event loop shows), never show anything itself.
using WorkerFailurePoster = void (*)(int32_t code, int32_t message);

void SetWorkerFailurePoster(WorkerFailurePoster poster);
WorkerFailurePoster GetWorkerFailurePoster();
