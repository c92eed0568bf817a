/*
 * Keeps one job's status text, start time and output file while the queue's worker takes it
 * through its stages. ReportStart stores the time that ReportDone and ReportFailure measure from,
 * so it has to come first. A new status text makes the queue redraw its list. The item owns its
 * output file but not its queue, which may be null.
 */
#include "images/batch/QueueItem.h"

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/utilities/TimeTexts.h"
#include "images/batch/QueueState.h"
#include "platform/toolbox/ToolboxTime.h"

namespace {

constexpr int16_t kStartedList = 3030;
constexpr int16_t kDoneList = 3035;
constexpr int16_t kFailedPrefix = 3031;
constexpr int16_t kStoppedText = 3040;
constexpr int16_t kCodePrefix = 3041;
constexpr int16_t kCodeSuffix = 3042;
constexpr int16_t kPausedText = 3043;
constexpr int16_t kErrorTexts = 128;
constexpr char kNoMemoryText[] = "Not enough memory for a custom message";

// Codes that say the job was stopped rather than that it failed.
bool IsStopCode(int16_t code) {
    return code == 0 || code == kFailUserCancelled || code == kFailThreadKilled ||
           (code >= 1 && code <= 999);
}

void AppendSingleString(RString& text, int16_t id) {
    RString255 part;
    ReadSingleStringResource(part, id);
    text.Append(part);
}

}  // namespace

TQueueItem::TQueueItem(const char* name, RFileSpec* file, QueueState* queue)
    : RNamedFileItem(name, file), queue_(queue) {}

TQueueItem::~TQueueItem() {
    delete outputFile_;
}

void TQueueItem::Abort() {
    if (queue_ == nullptr) return;
    // KillWorker clears the queue's process number, so the buttons are then set for an idle queue.
    queue_->KillWorker(kSkipMessage);
    queue_->UpdateButtons();
}

void TQueueItem::Finished() {
    if (queue_ != nullptr) queue_->ItemFinished();
}

void TQueueItem::ReportStart() {
    RString255 text;
    ReadResourceString(text, kStartedList, 1);
    RString255 time;
    FormatCurrentTime(time);
    text.Append(time);
    running_ = 1;
    startTime_ = ReadSecondsSinceStart();
    SetStatusText(text);
}

void TQueueItem::ReportDone() {
    running_ = 0;
    RString255 text;
    ReadResourceString(text, kDoneList, 1);
    AppendElapsed(text);
    SetStatusText(text);
}

void TQueueItem::ReportFailure(int16_t code, int32_t message) {
    running_ = 0;
    RString255 text;
    // Building the text can itself fail. The worker calls this method outside its own
    // CatchFailure, so a failure let through here would leave its loop before Finished moved the
    // queue on.
    std::optional<CaughtFailure> failed = CatchFailure([&] {
        if (IsStopCode(code)) {
            ReadSingleStringResource(text, message == kPauseMessage ? kPausedText : kStoppedText);
        } else {
            ReadSingleStringResource(text, kFailedPrefix);
            std::string explanation;
            FindErrorText(code, kErrorTexts, &explanation);
            RString255 part(explanation.c_str());
            text.Append(part);
            AppendSingleString(text, kCodePrefix);
            part.SetLong(code);
            text.Append(part);
            AppendSingleString(text, kCodeSuffix);
        }
        text.AppendChar('(');
        AppendElapsed(text);
        text.AppendChar(')');
    });
    // Replaces whatever part of the text was built before the failure.
    if (failed) text.AssignNulTerminated(kNoMemoryText);
    SetStatusText(text);
}

void TQueueItem::AppendElapsed(RString& text) const {
    RString255 elapsed;
    FormatDurationText(static_cast<int32_t>(ReadSecondsSinceStart() - startTime_), elapsed);
    text.Append(elapsed);
}

RFileSpec* TQueueItem::GetOutputFile() {
    // A flag is kept because null is a valid result and cannot mean "not made yet". An override of
    // MakeOutputFile has to set it, after any call of SetOutputFile, which clears it; otherwise
    // the file is made again on each request.
    if (outputFileMade_ == 0) MakeOutputFile();
    return outputFile_;
}

void TQueueItem::SetOutputFile(RFileSpec* file) {
    // Passing the file already held must not delete it, or outputFile_ would dangle.
    if (file != outputFile_) delete outputFile_;
    outputFile_ = file;
    outputFileMade_ = 0;
}

void TQueueItem::SetStatusText(const RString& text) {
    statusText_.Assign(text);
    if (queue_ != nullptr) queue_->InvalidateView();
}
