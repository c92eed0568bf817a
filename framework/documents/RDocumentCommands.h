#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"

class RDocument;

// Save, save before closing, save as, save a copy and the further save command: the
// document's Save with the command's number.
class RSaveDocumentCommand : public RCommand {
public:
    RSaveDocumentCommand(int32_t number, RDocument* document);
    void DoIt() override;

private:
    RDocument* document_;
};

// Revert: asks first (alert 132 with the title); on 1, the document's Revert and then
// its RelayoutWindows.
class RRevertDocumentCommand : public RCommand {
public:
    explicit RRevertDocumentCommand(RDocument* document);
    void DoIt() override;

private:
    RDocument* document_;
};

// Closes a document whose content is gone, without asking. The document is its context,
// so the item leaves the queue when the document goes first; the application performs
// it, since the document ends while it runs.
class RCloseDocumentCommand : public RCommand {
public:
    explicit RCloseDocumentCommand(RDocument* document);
    void DoIt() override;

private:
    RDocument* document_;
};
