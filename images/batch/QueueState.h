#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"

class TQueueItem;
class TQueueView;

// The jobs of a batch queue and where the queue stands. The current index divides the
// list: items before it are done (finished, failed or stopped), the item at it runs while
// the worker exists and its running flag is set, the items after it wait.
//
// The worker is a cooperative thread named "QueueTarnoProcess" that runs the items from
// the current one on, one after the other. The window's views and the worker share this
// state without locks: switches happen only inside the items' work. Killing the worker
// raises 1638 inside it at its next switch, with the message that says why (skip or
// pause); the item reports it and the worker stops.
class QueueState {
public:
    QueueState() = default;
    // Kills a running worker and deletes the items.
    ~QueueState();
    QueueState(const QueueState&) = delete;
    QueueState& operator=(const QueueState&) = delete;

    // No worker exists.
    bool IsIdle() const;
    // A worker exists and the current item runs.
    bool IsRunningItem() const;
    // Appends the item, and a row to the view's list, then tells the item.
    void AddItem(TQueueItem* item);
    // Starts a worker unless one exists; without a scheduler the worker runs here to its end.
    void StartQueue();
    // A worker from the current item, when there is one.
    void RunFromCurrent();
    // Idle: runs from the current item. Running: the current item is stopped, counts as
    // done, and the worker ends.
    void Launch();
    // Running: the worker is killed and the current item will run again from its start,
    // the queue paused. Idle: the queue goes on.
    void Pause();
    // Deletes every item; the queue starts afresh.
    void ClearAll();
    // Removes and deletes the item at the index.
    void DeleteItemAt(int16_t index);
    // What a job's Finished does: the next item becomes current and, unless told to
    // skip that, runs.
    void ItemFinished();
    // Ends the worker with the message and forgets it.
    void KillWorker(int32_t message);

    TQueueItem* ItemAt(int16_t index) const;
    TQueueItem* GetCurrentItem() const { return ItemAt(current_); }
    int16_t CountItems() const { return static_cast<int16_t>(items_.Count()); }
    int16_t GetCurrent() const { return current_; }
    bool IsPaused() const { return paused_ != 0; }
    int32_t GetProcess() const { return process_; }
    TQueueView* GetView() const { return view_; }
    void SetView(TQueueView* view) { view_ = view; }
    // The view's buttons and list, when there is a view.
    void UpdateButtons();
    void InvalidateView();

    static constexpr const char* kWorkerName = "QueueTarnoProcess";

private:
    static void Worker(int32_t threadID, void* state);
    void RunItems();

    PointerList items_;
    int16_t current_ = 1;
    uint8_t paused_ = 0;
    TQueueView* view_ = nullptr;
    int32_t process_ = 0;
    uint8_t skipRestart_ = 0;
};
