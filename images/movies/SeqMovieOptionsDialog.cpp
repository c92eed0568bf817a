/*
 * Lets the user set a sequence writer's first file number and its format's own options. The dialog
 * works on a copy of the writer's format record; the writer gets the record and the number back
 * only after OK, so leaving the dialog any other way changes neither. The format's options run on
 * a further clone, which replaces the dialog's record only when it comes back with a saved handle.
 */
#include "images/movies/SeqMovieOptionsDialog.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "framework/fields/REditNumber.h"
#include "framework/views/ViewServer.h"
#include "images/Image.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageOperations.h"
#include "images/movies/ImageSequenceWriter.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/toolbox/Help.h"

namespace {

constexpr int32_t kControlHitEvent = 3;
constexpr int16_t kNoFormatOptionsAlert = 6009;

SeqOptionsDialogRunner gRunner = nullptr;

// The dialog of the template, closed and deleted however the caller leaves.
struct DialogTree {
    DialogTree()
        : window(GetViewServer().CreateViewsByID(TSeqMovieOptionsDialog::kViewID, nullptr)) {
        dialog = dynamic_cast<TSeqMovieOptionsDialog*>(window);
        if (dialog == nullptr) {
            // No destructor runs for an object whose constructor fails, so the window has to be
            // deleted here.
            delete window;
            RaiseFailure(kFailNullObject, 0);
        }
    }
    ~DialogTree() {
        window->Close();
        delete window;
    }
    DialogTree(const DialogTree&) = delete;
    DialogTree& operator=(const DialogTree&) = delete;

    RWindow* window;
    TSeqMovieOptionsDialog* dialog = nullptr;
};

REditNumber& NumberField(RView& dialog) {
    auto* field =
        dynamic_cast<REditNumber*>(dialog.FindSubview(TSeqMovieOptionsDialog::kNumberField));
    return *FailIfNull(field);
}

}  // namespace

void SetSeqOptionsDialogRunner(SeqOptionsDialogRunner runner) {
    gRunner = runner;
}

TSeqMovieOptionsDialog::~TSeqMovieOptionsDialog() {
    delete format_;
}

void TSeqMovieOptionsDialog::SetFormat(const PlugInRecord& format, int16_t channels,
                                       int16_t bitsPerChannel) {
    // The copy is made before the old record goes: a failing clone leaves the dialog as it was,
    // and the argument may even be the dialog's own record.
    PlugInRecord* copy = FailIfNull(format.Clone());
    delete format_;
    format_ = copy;
    channels_ = channels;
    bitsPerChannel_ = bitsPerChannel;
}

PlugInRecord* TSeqMovieOptionsDialog::TakeFormat() {
    PlugInRecord* format = format_;
    // Without this the destructor would delete the record just handed over.
    format_ = nullptr;
    return format;
}

void TSeqMovieOptionsDialog::RunFormatOptions() {
    if (format_ == nullptr) return;
    bool chosen = false;
    std::unique_ptr<PlugInRecord> clone(format_->Clone());
    // A failure in here goes no further: chosen stays false and the dialog keeps its old record.
    CatchFailure([&] {
        TImageApplication* application = FailIfNull(GetImageApplication());
        TImage empty;
        // The empty image has at least one plane. 3 channels of 8 bits give a depth of 24 and 3
        // planes; 1 channel of 8 bits gives 8 and 1.
        const int16_t planes = channels_ > 1 ? channels_ : 1;
        empty.Setup(application->GetTileCache(), 0, 0, RGB16{0xFFFF, 0xFFFF, 0xFFFF},
                    static_cast<int16_t>(channels_ * bitsPerChannel_), planes);
        chosen = AskFormatOptions(*clone, empty, FormatCallOptionsFor(empty, nullptr));
    });
    if (chosen && clone->GetSavedHandle() != nullptr) {
        delete format_;
        format_ = clone->Clone();
    }
    asked_ = 1;
    // Once set it stays set, so cancelling a later run does not undo an earlier choice.
    chosen_ = chosen || chosen_ != 0 ? 1 : 0;
}

void* TSeqMovieOptionsDialog::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kEventBecomeTarget && asked_ == 0) {
        const bool needsNone = format_ == nullptr || format_->HasProgramMarker() ||
                               format_->GetSavedHandle() != nullptr;
        if (!needsNone) RunFormatOptions();
        // Set even when the format needed no question, so that later target changes do not ask.
        asked_ = 1;
    }
    if (number != kControlHitEvent) return RStdDialog::DoEvent(number, source, data);
    auto* control = dynamic_cast<RView*>(source);
    if (control != nullptr && control->GetViewIdentifier() == kHelpButton) {
        ShowHelp(kHelpContextCommand, control->GetHelpID());
        return nullptr;
    }
    // A hit whose source is not a view also ends up here.
    RunFormatOptions();
    if (format_ == nullptr || format_->GetSavedHandle() == nullptr) AskAlert(kNoFormatOptionsAlert);
    return nullptr;
}

bool RunSeqMovieOptionsDialog(TImageSequenceWriter& writer, int16_t channels,
                              int16_t bitsPerChannel) {
    DialogTree tree;
    TSeqMovieOptionsDialog& dialog = *tree.dialog;
    dialog.SetFormat(writer.GetFormat(), channels, bitsPerChannel);
    NumberField(dialog).SetNumber(writer.GetFirstNumber(), false);
    const uint32_t item = gRunner != nullptr ? gRunner(dialog) : dialog.RunModal();
    if (item != RStdDialog::kOKItem) return false;
    const int32_t first = NumberField(dialog).GetNumber();
    // Checked before the writer is changed, so a failure raised here leaves both its format and
    // its number alone.
    TImageSequenceWriter::CheckNumbers(first, writer.GetFrameCount());
    writer.AdoptFormat(dialog.TakeFormat());
    writer.SetFirstNumber(first);
    // Options the writer already had count too, even if none were chosen this time.
    return dialog.WereOptionsChosen() || writer.HasChosenOptions();
}
