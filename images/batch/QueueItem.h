#pragma once
#include <cstdint>

#include "foundation/files/FileSelection.h"
#include "foundation/strings/FixedStrings.h"

class QueueState;
class RFileSpec;

// One job of a batch queue, about one file. The queue's worker runs it (Run) between
// ReportStart and ReportDone, or ReportFailure when a failure reaches the worker; the
// status text says where the job is and is shown in the queue's list. A derived job does
// the work, shows its settings and computes its output file.
class TQueueItem : public RNamedFileItem {
public:
    // Takes over the file specification.
    TQueueItem(const char* name, RFileSpec* file, QueueState* queue);
    ~TQueueItem() override;

    virtual bool RefersToFile(const char* path) const { return MatchesPath(path); }
    virtual bool CanRun() { return true; }
    // Called when the item is added to a queue.
    virtual void WillRun() {}
    // The job's work, in the worker.
    virtual void Run() {}
    // Kills the queue's worker (message 1): the job counts as done.
    virtual void Abort();
    // Tells the queue that the item is done.
    virtual void Finished();
    virtual void ReportStart();
    virtual void ReportDone();
    virtual void ReportFailure(int16_t code, int32_t message);
    virtual void EditSettings() {}
    virtual void CopySettingsFrom(TQueueItem&) {}
    virtual void MakeOutputFile() { outputFileMade_ = 1; }

    // The output file, made once on demand; null when the job has none.
    RFileSpec* GetOutputFile();
    // Takes over the file (the old one is deleted when different); made again on demand.
    void SetOutputFile(RFileSpec* file);
    // The text, and the queue's list drawn again.
    void SetStatusText(const RString& text);

    const RString255& GetStatusText() const { return statusText_; }
    bool IsRunning() const { return running_ != 0; }
    QueueState* GetQueue() const { return queue_; }
    void SetQueue(QueueState* queue) { queue_ = queue; }

    // The message values of a kill: 1 skips the job, 2 pauses the queue on it.
    static constexpr int32_t kSkipMessage = 1;
    static constexpr int32_t kPauseMessage = 2;

protected:
    // Seconds since the job started, as the duration text says them.
    void AppendElapsed(RString& text) const;

    RFileSpec* outputFile_ = nullptr;
    QueueState* queue_;
    uint8_t running_ = 0;
    RString255 statusText_;
    uint32_t startTime_ = 0;
    uint8_t outputFileMade_ = 0;
};
