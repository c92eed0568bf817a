/*
 * Counts the document closes still outstanding: creating a command adds one, and whichever comes
 * first, the end of DoIt or the destructor, takes it off through Settle.
 */
#include "images/documents/DeferredClose.h"

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"
#include "framework/documents/RDocument.h"

namespace {

int32_t gPendingCloseCount = 0;

}  // namespace

int32_t GetPendingCloseCount() {
    return gPendingCloseCount;
}

TDeferredCloseCommand::TDeferredCloseCommand(RDocument* document)
    : RCommand(0, nullptr, false, false, nullptr), document_(document) {
    ++gPendingCloseCount;
}

TDeferredCloseCommand::~TDeferredCloseCommand() {
    Settle();
}

void TDeferredCloseCommand::Settle() {
    if (!counted_) return;
    counted_ = false;
    --gPendingCloseCount;
}

void TDeferredCloseCommand::DoIt() {
    RDocument* document = document_;
    document_ = nullptr;
    RApplication* application = GetApplication();
    const bool open = document != nullptr && application != nullptr &&
                      application->GetDocuments().IndexOf(document) != 0;
    if (open) CatchFailure([&] { document->Close(); });
    // Counted off only after the close has returned or failed, so work that waits for zero does
    // not resume halfway through it.
    Settle();
}
