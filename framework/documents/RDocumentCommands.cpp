/*
 * Carries out save, revert and forced close when the queued commands are performed. Each command
 * keeps a plain pointer to its document, which it does not own.
 */
#include "framework/documents/RDocumentCommands.h"

#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RDocument.h"

RSaveDocumentCommand::RSaveDocumentCommand(int32_t number, RDocument* document)
    : RCommand(number, document, false, false, document), document_(document) {}

void RSaveDocumentCommand::DoIt() {
    document_->Save(number_);
}

RRevertDocumentCommand::RRevertDocumentCommand(RDocument* document)
    : RCommand(kCommandRevert, document, false, false, nullptr), document_(document) {}

void RRevertDocumentCommand::DoIt() {
    RString255 title;
    document_->GetTitle(title);
    const std::string_view text(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
    if (ShowDocumentAlert(kRevertAlert, text) != 1) return;
    document_->Revert();
    document_->RelayoutWindows();
}

RCloseDocumentCommand::RCloseDocumentCommand(RDocument* document)
    : RCommand(kCommandSaveBeforeClose, nullptr, false, false, nullptr), document_(document) {
    context_ = document;
}

void RCloseDocumentCommand::DoIt() {
    // With the count at zero, CloseDocument neither asks nor saves, so a document whose content is
    // gone cannot be written over its file. Close then deletes the document, so nothing may follow
    // it here.
    document_->SetChangeCount(0);
    document_->Close();
}
