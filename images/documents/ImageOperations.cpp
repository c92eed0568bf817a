/*
 * Runs long image work in cooperative threads and finds the right progress view through a table
 * keyed by thread ID. Launching enters the thread with no view, the body attaches its document's
 * view, the reporting procedures look it up on each call, and ending removes the entry. On the
 * program thread, or without a scheduler, the lookup gives null, so the same procedures report
 * nothing and see no cancel request.
 */
#include "images/documents/ImageOperations.h"

#include <map>

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/application/RApplication.h"
#include "images/Image.h"
#include "images/app/ImageApplication.h"
#include "images/documents/CommonDocument.h"
#include "images/views/ProgressView.h"

namespace {

constexpr int32_t kPlugInYieldInterval = 15;

// The slots of the running operations by thread ID; a thread has one from its launch to
// its EndImageOperation.
std::map<int32_t, TProgressView*>& Slots() {
    static std::map<int32_t, TProgressView*> slots;
    return slots;
}

// The current thread's ID when it is an operation thread (not the program thread).
int32_t CurrentOperationThread() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler == nullptr) return 0;
    RWorkerThread* current = scheduler->GetCurrentThread();
    // The program thread is answered like a missing scheduler, so callers need to test only for 0.
    if (current == nullptr || current == scheduler->GetProgramThread()) return 0;
    return current->GetID();
}

}  // namespace

int32_t LaunchImageOperation(const char* name, uint32_t stackSize, ImageOperationBody body,
                             void* record) {
    if (GetThreadScheduler() == nullptr) {
        // The body has already finished when the 1 is returned; no slot is made for it.
        body(0, record);
        return 1;
    }
    // The constant is a minimum: a larger request is kept as it is.
    if (stackSize < kImageOperationStackSize) stackSize = kImageOperationStackSize;
    const int32_t id = CreateCoThread(name, nullptr, stackSize, body, record, nullptr, 0);
    Slots()[id] = nullptr;
    return id;
}

void AttachProgressView(TCommonDocument* document) {
    const int32_t id = CurrentOperationThread();
    if (id == 0) return;
    Slots()[id] = document != nullptr ? document->GetProgressView() : nullptr;
}

TProgressView* GetOperationProgressView() {
    const int32_t id = CurrentOperationThread();
    if (id == 0) return nullptr;
    auto found = Slots().find(id);
    return found != Slots().end() ? found->second : nullptr;
}

void EndImageOperation() {
    // A body that ran with ID 0 has no slot to erase, but the menus are still invalidated.
    if (const int32_t id = CurrentOperationThread()) Slots().erase(id);
    if (RApplication* application = GetApplication()) application->InvalidateMenus();
}

bool IsOperationCancelled() {
    TProgressView* view = GetOperationProgressView();
    return view != nullptr && view->IsCancelled();
}

bool OperationAbortProc() {
    // Read before the yield, so a request made while other threads run is seen at the next call.
    const bool cancelled = IsOperationCancelled();
    YieldCoThreads(kPlugInYieldInterval);
    return cancelled;
}

void OperationProgressProc(int32_t done, int32_t total) {
    TProgressView* view = GetOperationProgressView();
    if (view != nullptr && view->IsShown()) view->SetProgress(done, total);
}

void OperationProgressYieldProc(int32_t done, int32_t total) {
    OperationProgressProc(done, total);
    YieldCoThreads(kPlugInYieldInterval);
}

void ReportProgressOrCancel(int32_t done, int32_t total) {
    TProgressView* view = GetOperationProgressView();
    // Without a view the loop does not yield here either.
    if (view == nullptr) return;
    if (view->IsCancelled()) {
        view->SetProgress(0, total);
        RaiseFailure(kFailUserCancelled, 0);
    }
    view->SetProgress(done, total);
    YieldCoThreads(kPlugInYieldInterval);
}

void ClearOperationProgress(int32_t total) {
    if (TProgressView* view = GetOperationProgressView()) view->SetProgress(0, total);
}

FormatCallOptions FormatCallOptionsFor(const TImage& image, PlugInCallerProgress progress) {
    FormatCallOptions options;
    // Both procedures give the same answer; they differ only in whether other threads can run
    // during the test.
    options.abort = image.YieldsOnAbortTest() ? OperationAbortProc : IsOperationCancelled;
    options.progress = progress;
    if (TImageApplication* application = GetImageApplication())
        options.maxData = application->GetPlugInMemoryAllowance();
    return options;
}
