/*
 * Carries change notices from scene objects to the shell's modules. A notifier passes each notice
 * to the next until the sink, which delivers it through a hook or queues it while a batch is open.
 * The free functions work on the one sink in the scene model's context.
 */
#include "scene/masters/ChangeNotifier.h"

#include <utility>

#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"

void TChangeNotifier::Notify(TSceneFace* target, uint32_t code, void* data) {
    if (TChangeNotifier* next = GetNextNotifier()) next->Notify(target, code, data);
}

TChangeNotifier* TChangeNotifier::GetNextNotifier() {
    return &GetNotificationSink();
}

void TNotificationSink::Notify(TSceneFace* target, uint32_t code, void* data) {
    if (depth_ > 0) {
        // The record holds bare pointers, so target and data must outlive the batch.
        queue_.push_back({target, code, data});
        return;
    }
    GetSceneModelHooks().notifyAllModules(target, code, data, GetSceneModelContext().readingDone);
}

TChangeNotifier* TNotificationSink::GetNextNotifier() {
    return nullptr;
}

void TNotificationSink::BeginBatch() {
    ++depth_;
}

void TNotificationSink::EndBatch() {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    // Taken out first: what the modules send while they receive these is delivered (or
    // held, in a batch of their own) on its own.
    const std::vector<NotificationRecord> held = std::exchange(queue_, {});
    SceneModelHooks& hooks = GetSceneModelHooks();
    for (const NotificationRecord& record : held)
        hooks.notifyAllModules(record.target, record.code, record.data, 0);
    // Sent even when nothing was held.
    hooks.notifyCurrentSelectionChanged(GetSceneModelContext().readingDone);
}

void TNotificationSink::CancelBatch() {
    // Cancelling at depth 2 leaves depth 1, so later notices are still queued.
    if (depth_ > 0) --depth_;
    queue_.clear();
}

TNotificationSink& GetNotificationSink() {
    return GetSceneModelContext().sink;
}

void BeginNotificationBatch() {
    GetNotificationSink().BeginBatch();
}

void EndNotificationBatch() {
    GetNotificationSink().EndBatch();
}

void CancelNotificationBatch() {
    GetNotificationSink().CancelBatch();
}
