#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"
#include "images/batch/QueueState.h"

class PointerList;
class RFileSpec;
class RView;
class RWindow;
class TQueueItem;

// The behaviour that owns a batch queue and its window: command 1600 (Batch Processing...)
// opens the window, and quitting while a job runs pauses the queue on it, so that the job
// counts as not done. A derived queue names the file types its jobs accept and makes the
// job for a chosen file. The last behaviour constructed is the program's batch queue.
class TQueueBehavior : public RBehavior {
public:
    static constexpr uint32_t kIdentifier = 12;
    static constexpr int32_t kCommandBatchQueue = 1600;
    static constexpr int32_t kCommandQuit = 36;

    TQueueBehavior();
    // Closes the window, kills a running worker and deletes the jobs.
    ~TQueueBehavior() override;

    // Appends the file type records of the files the queue's jobs accept.
    virtual void AddFileTypes(PointerList*) {}
    // A new job for the file (taking it over), or null to refuse it.
    virtual TQueueItem* MakeItem(RFileSpec*, bool) { return nullptr; }
    // Builds the window of view template 1020 over the queue.
    virtual void OpenWindow();

    bool HandleMenuCommand(int32_t number) override;
    void HandlePrepareMenus() override;

    QueueState& GetQueue() { return queue_; }
    RWindow* GetWindow() const { return window_; }

private:
    RWindow* window_ = nullptr;
    RView* root_ = nullptr;
    QueueState queue_;
};

// The program's batch queue: the last queue behaviour constructed and not yet deleted.
TQueueBehavior* GetBatchQueue();
