#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"

class RDocument;

// Closes a document once the work that queued it has unwound (the batch tool's job, a
// render into the document). A document that closed meanwhile is left alone: the command
// closes only a document the application still lists. GetPendingCloseCount counts the
// commands that exist and have not run, so that work can wait until its documents have
// closed.
class TDeferredCloseCommand : public RCommand {
public:
    explicit TDeferredCloseCommand(RDocument* document);
    ~TDeferredCloseCommand() override;
    // The close runs under a catch frame; a failure in it is dropped.
    void DoIt() override;

private:
    void Settle();

    RDocument* document_;
    bool counted_ = true;
};

int32_t GetPendingCloseCount();
