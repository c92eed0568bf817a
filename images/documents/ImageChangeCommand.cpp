/*
 * Puts a finished image into its document as a command and takes it out again by the same swap.
 * DoIt, UndoIt and RedoIt all go through Exchange, which passes the held image, zoom and title by
 * reference and gets the document's own back in them. A second command opens a view's window for a
 * suspended thread.
 */
#include "images/documents/ImageChangeCommand.h"

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "framework/windows/RWindow.h"
#include "images/Image.h"
#include "images/documents/ImageDocument.h"
#include "images/views/TarnoView.h"

TImageChangeCommand::TImageChangeCommand(int32_t number, TImageDocument* document, TImage* image,
                                         const RString& title, int16_t zoom, bool disposeOnCommit)
    : RCommand(number, document, true, title.GetByteLength() != 0,
               title.GetByteLength() != 0 ? document : nullptr),
      document_(document),
      title_(title),
      image_(image),
      zoom_(zoom),
      disposeOnCommit_(disposeOnCommit ? 1 : 0) {}

TImageChangeCommand::~TImageChangeCommand() {
    if (disposeOnCommit_ != 0) delete image_;
}

void TImageChangeCommand::Exchange() {
    document_->ExchangeState(image_, zoom_, title_, paletteWord1_, paletteWord2_);
}

void TImageChangeCommand::DoIt() {
    Exchange();
    if (!CanUndo()) {
        document_->DisposeImage(image_);
        // Cleared because the image is disposed by now and the destructor would delete it again.
        image_ = nullptr;
    }
    // Only here does a successful change end the activity its operation had set.
    document_->SetActivity(TCommonDocument::kIdle);
}

void TImageChangeCommand::UndoIt() {
    Exchange();
}

void TImageChangeCommand::RedoIt() {
    Exchange();
}

void TImageChangeCommand::Commit() {
    if (disposeOnCommit_ == 0) return;
    document_->DisposeImage(image_);
    image_ = nullptr;
}

TShowImageCommand::TShowImageCommand(TImageDocument* document, TTarnoView* view, int32_t threadID)
    : RCommand(0, document, false, false, nullptr), view_(view), threadID_(threadID) {}

void TShowImageCommand::DoIt() {
    // The thread goes on whatever happens here: it must not wait for ever.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        view_->FitToImage();
        if (RWindow* window = view_->GetWindow()) window->Open();
    });
    ResumeCoThread(threadID_);
    // Raised after the resume, since raising leaves this method.
    if (failure) RaiseFailure(failure->code, failure->message);
}
