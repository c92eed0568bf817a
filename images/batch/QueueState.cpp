/*
 * Runs jobs one after the other in a worker and keeps the index that divides done jobs from
 * waiting ones. The worker's loop reports and runs the current item, whose Finished comes back
 * through ItemFinished; that moves current_ on, so the loop finds the next job. Launch and Pause
 * stop a running job by ending the worker, and set skipRestart_ beforehand so that ItemFinished
 * does not start another. The view's rows are kept in step with the items, and the view may be
 * null.
 */
#include "images/batch/QueueState.h"

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "images/batch/QueueItem.h"
#include "images/batch/QueueViews.h"
#include "images/documents/ImageOperations.h"

namespace {

// The process of a worker that runs inline, without a scheduler (IDs below 2 name no
// thread).
constexpr int32_t kInlineWorker = 1;

void DeleteItem(void* item) {
    delete static_cast<TQueueItem*>(item);
}

}  // namespace

QueueState::~QueueState() {
    if (!IsIdle()) KillWorker(TQueueItem::kPauseMessage);
    items_.DisposeAll(DeleteItem);
}

// An inline worker counts as busy until RunItems clears process_. With a scheduler, a number whose
// thread has ended counts as idle even when process_ still holds it.
bool QueueState::IsIdle() const {
    if (process_ == 0) return true;
    return GetThreadScheduler() != nullptr && !CoThreadExists(process_);
}

bool QueueState::IsRunningItem() const {
    const TQueueItem* item = GetCurrentItem();
    return !IsIdle() && item != nullptr && item->IsRunning();
}

TQueueItem* QueueState::ItemAt(int16_t index) const {
    return static_cast<TQueueItem*>(items_.At(index));
}

void QueueState::AddItem(TQueueItem* item) {
    item->SetQueue(this);
    items_.Append(item);
    if (view_ != nullptr) view_->GetList()->AppendItems(1);
    // Comes last because an override may raise: the item and its row are then already in place,
    // and the job stays queued.
    item->WillRun();
}

void QueueState::StartQueue() {
    if (!IsIdle()) return;
    // Set before the launch, because without a scheduler that call runs the queue to its end and
    // RunItems has already put process_ back to 0 when it returns. The ID is therefore stored only
    // when there is a scheduler.
    process_ = kInlineWorker;
    const int32_t id =
        LaunchImageOperation(kWorkerName, kImageOperationStackSize, Worker, this);
    if (GetThreadScheduler() != nullptr) process_ = id;
}

void QueueState::RunFromCurrent() {
    // current_ counts from 1 and is one past the end when all jobs are done: with 3 items, 3
    // starts a worker and 4 does not.
    if (CountItems() < current_) return;
    StartQueue();
    if (view_ != nullptr) view_->GetList()->InvalidateItem(current_);
}

void QueueState::Launch() {
    paused_ = 0;
    if (IsIdle()) {
        if (view_ != nullptr) view_->GetList()->DeselectAll(true);
        return RunFromCurrent();
    }
    TQueueItem* item = GetCurrentItem();
    if (!IsRunningItem() || item == nullptr) return;
    skipRestart_ = 1;
    item->Abort();
}

void QueueState::Pause() {
    if (IsRunningItem()) {
        paused_ = 1;
        skipRestart_ = 1;
        KillWorker(TQueueItem::kPauseMessage);
        // The killed item still calls Finished, which adds 1. With item 3 running the two steps
        // cancel out, and item 3 is current again.
        if (current_ > 1) --current_;
        return UpdateButtons();
    }
    if (!IsIdle()) return;
    paused_ = 0;
    RunFromCurrent();
}

void QueueState::ClearAll() {
    // The count has to be read before DisposeAll empties the list, or the rows would stay.
    if (view_ != nullptr) view_->GetList()->DeleteFirstItems(CountItems());
    items_.DisposeAll(DeleteItem);
    current_ = 1;
    paused_ = 0;
    if (view_ != nullptr) view_->GetList()->DeselectAll(true);
}

// Leaves current_ as it is, so the index must not lie before it: with current_ at 4, removing item
// 2 would make the queue pass over a waiting job.
void QueueState::DeleteItemAt(int16_t index) {
    TQueueItem* item = ItemAt(index);
    if (item == nullptr) return;
    if (view_ != nullptr) view_->GetList()->DeleteItems(index, 1);
    items_.RemoveAt(index);
    delete item;
}

void QueueState::ItemFinished() {
    // The finished row is redrawn while current_ still names it; RunFromCurrent redraws the next
    // one after the increment.
    if (view_ != nullptr) view_->GetList()->SelectCurrent();
    if (CountItems() < current_) paused_ = 0;
    UpdateButtons();
    ++current_;
    if (skipRestart_ != 0) {
        skipRestart_ = 0;
        return;
    }
    RunFromCurrent();
}

void QueueState::KillWorker(int32_t message) {
    const int32_t process = process_;
    // Cleared before the kill, so the queue counts as idle at once, although the thread ends only
    // at its next switch.
    process_ = 0;
    if (process != 0 && GetThreadScheduler() != nullptr && CoThreadExists(process))
        KillCoThread(process, message);
}

void QueueState::UpdateButtons() {
    if (view_ != nullptr) view_->UpdateButtons();
}

void QueueState::InvalidateView() {
    if (view_ != nullptr) view_->GetList()->Invalidate();
}

void QueueState::Worker(int32_t, void* state) {
    static_cast<QueueState*>(state)->RunItems();
}

void QueueState::RunItems() {
    UpdateButtons();
    bool stop = false;
    while (!stop) {
        TQueueItem* item = GetCurrentItem();
        if (item == nullptr) break;
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            item->ReportStart();
            UpdateButtons();
            item->Run();
            item->ReportDone();
            UpdateButtons();
        });
        if (failure) {
            item->ReportFailure(failure->code, failure->message);
            UpdateButtons();
            // Among failures only a kill ends the loop. If item 2 of 3 fails with -36, Finished
            // makes item 3 current and it runs.
            stop = failure->code == kFailThreadKilled;
        }
        item->Finished();
    }
    EndImageOperation();
    process_ = 0;
    UpdateButtons();
}
