#pragma once
#include <cstdint>
#include <vector>

class TSceneFace;

// How scene objects report a change: (target, code, data), handed along a chain of
// notifiers that ends in the process-wide sink. The target is usually the scene; the data
// is the changed object as its main class (a node as TTree*, a master as
// TInstanciableBase*), so that a module compares it with what it holds.
class TChangeNotifier {
public:
    // Hands the notice to the next notifier, when there is one.
    virtual void Notify(TSceneFace* target, uint32_t code, void* data);
    // The global sink.
    virtual TChangeNotifier* GetNextNotifier();

protected:
    ~TChangeNotifier() = default;
};

struct NotificationRecord {
    TSceneFace* target;
    uint32_t code;
    void* data;
};

// The end of every chain: delivers a notice to every module of the shell at once, or holds
// it back while a batch is open. No operation takes the depth below 0.
class TNotificationSink final : public TChangeNotifier {
public:
    void Notify(TSceneFace* target, uint32_t code, void* data) override;
    // None.
    TChangeNotifier* GetNextNotifier() override;

    int32_t GetBatchDepth() const { return depth_; }
    const std::vector<NotificationRecord>& GetQueue() const { return queue_; }

    void BeginBatch();
    void EndBatch();
    void CancelBatch();

private:
    std::vector<NotificationRecord> queue_;
    int32_t depth_ = 0;
};

// The sink of the scene model's context.
TNotificationSink& GetNotificationSink();

// Batches nest: each begin opens one more level.
void BeginNotificationBatch();
// Closes one level when one is open. Closing the outermost hands every held notice, in
// order, to every module (reading-done value 0) and then tells the shell that the current
// selection changed (with the reading-done flag). The held notices are taken out of the
// sink before the first is delivered, so a module may notify, or open and close a batch of
// its own, while it receives them.
void EndNotificationBatch();
// Closes one level when one is open, and drops every held notice, the outer batches'
// included.
void CancelNotificationBatch();
