/*
 * Turns the acquire, export, filter and image settings commands into background operations of a
 * document. Each command first gathers what it needs, from a modal dialog, a rule or values the
 * application remembers, and a cancelled dialog ends it there. Then the document is told to start,
 * and the work itself goes on outside these methods. Dialogs run through one replaceable runner
 * and are closed and deleted by a guard on the stack, so results are read while that guard is
 * still in scope. InstallImageCommands hooks the acquire functions and the view classes into the
 * image layer.
 */
#include "images/commands/ImageCommands.h"

#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/WindowList.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/commands/EnhancementDialog.h"
#include "images/documents/ImageDocument.h"
#include "images/enhance/EasyEnhance.h"
#include "images/enhance/EnhanceSettings.h"
#include "images/plugins/PlugInDialog.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInListView.h"
#include "images/plugins/PlugInRecord.h"

namespace {

constexpr int16_t kChooserTitles = 6504;
constexpr int16_t kAcquireTitle = 1;
constexpr int16_t kExportTitle = 2;
constexpr int16_t kFilterTitle = 3;
constexpr int16_t kWorkingDepthWithSelection = 32;
constexpr uint32_t kOKItem = RStdDialog::kOKItem;

ImageCommandDialogRunner gDialogRunner = nullptr;

// A command posted twice, or while an operation is being launched, must not start a second
// operation on the same image.
bool IsWorking(TImageDocument& document) {
    return document.IsBusy() || document.GetOperationThread() != 0;
}

// The dialog closed and deleted however the caller leaves.
struct DialogCloser {
    // Callers set this guard up before they check the window, so null is an expected value here.
    ~DialogCloser() {
        if (window == nullptr) return;
        window->Close();
        delete window;
    }
    RWindow* window;
};

}  // namespace

void SetImageCommandDialogRunner(ImageCommandDialogRunner runner) {
    gDialogRunner = runner;
}

// Callers compare the answer with kOKItem, so a replacement runner has to return that value for an
// accepted dialog; any other value counts as cancelled.
uint32_t RunImageCommandDialog(RWindow& dialog) {
    return gDialogRunner != nullptr ? gDialogRunner(dialog) : dialog.RunModal();
}

// The record returned comes from the caller's list and not from the dialog, so it stays usable
// after the window is deleted on return. Rows count from 1: with three plug-ins, 1 to 3 give a
// record, while 0 (no selection) gives null.
PlugInRecord* ChoosePlugIn(const PointerList& plugIns, int16_t titleItem) {
    RWindow* window = GetViewServer().CreateViewsByID(kPlugInChooserViewID, nullptr);
    DialogCloser closer{window};
    auto* dialog = dynamic_cast<TPlugDialog*>(window);
    TPlugListView* list = dialog != nullptr ? dialog->GetPlugInList() : nullptr;
    RView* ok = window != nullptr ? window->FindSubview(kOKItem) : nullptr;
    // One check covers several failures: a null window or one of another class leaves list null as
    // well, so dialog can be used below without a test of its own.
    if (list == nullptr || ok == nullptr) RaiseFailure(kFailNullObject, 0);
    RString255 title;
    ReadResourceString(title, kChooserTitles, titleItem);
    dialog->SetTitle(title);
    list->SetPlugInList(&plugIns);
    if (plugIns.Count() == 0) {
        ok->SetEnabled(false, false);
        ok->SetDimmed(true, false, true);
    } else {
        // The first row starts out selected, so OK pressed at once picks the first plug-in.
        list->SelectItem(1, false, false, true);
    }
    const uint32_t item = RunImageCommandDialog(*dialog);
    // The selection is read before the function returns, because the closer then deletes the
    // window.
    const int16_t selected = list->GetFirstSelectedItem();
    // A double click ends the dialog as OK does, even on an empty list.
    if (item != kOKItem || selected < 1 || selected > plugIns.Count()) return nullptr;
    return static_cast<PlugInRecord*>(plugIns.At(selected));
}

TAcquireCommand::TAcquireCommand(TImageApplication& application)
    : RCommand(kCommandAcquire, &application, false, false, nullptr), application_(application) {}

// The chooser comes before the document, so a cancelled choice leaves no empty new document
// behind. Windows are made here just for a document this command created; one passed to
// SetDocument is used as it is.
void TAcquireCommand::DoIt() {
    PlugInRecord* plugIn = ChoosePlugIn(application_.GetAcquirePlugIns(), kAcquireTitle);
    if (plugIn == nullptr) return;
    if (document_ == nullptr) {
        document_ = dynamic_cast<TImageDocument*>(
            application_.NewDocument(kCommandAcquire, nullptr, TImageApplication::kAnyType));
        if (document_ == nullptr) RaiseFailure(kFailNullObject, 0);
        document_->MakeWindows(false);
    }
    document_->AcquireImage(*plugIn);
}

TExportCommand::TExportCommand(TImageDocument* document)
    : RCommand(kCommandExport, document, false, false, nullptr), document_(document) {}

// The working check precedes the chooser, so the user isn't asked for a plug-in that could not be
// started.
void TExportCommand::DoIt() {
    TImageApplication* application = FailIfNull(GetImageApplication());
    if (IsWorking(*document_)) return;
    PlugInRecord* plugIn = ChoosePlugIn(application->GetExportPlugIns(), kExportTitle);
    if (plugIn != nullptr) document_->ExportImage(*plugIn);
}

TFilterCommand::TFilterCommand(int32_t number, TImageDocument* document)
    : RCommand(number, document, false, false, nullptr), document_(document) {}

// A repeat takes the filter and its parameters from the application and skips the chooser;
// otherwise parameters stays null and the filter has to ask for its own.
void TFilterCommand::DoIt() {
    TImageApplication* application = FailIfNull(GetImageApplication());
    if (IsWorking(*document_)) return;
    PlugInRecord* filter = nullptr;
    PlugInHandle parameters = nullptr;
    if (GetCommandNumber() == TCommonDocument::kCommandRepeatFilter) {
        filter = application->GetLastFilter();
        if (filter == nullptr) return;
        parameters = application->GetLastFilterParameters();
        // The operation owns what it is given; the application keeps its own.
        ConvertPlugInHandle(parameters);
    } else {
        filter = ChoosePlugIn(application->GetFilterPlugIns(), kFilterTitle);
    }
    if (filter == nullptr) return;
    // Each way to give up lies above this point, so a cancelled chooser or a missing last filter
    // leaves the document's last command uncommitted and its activity unchanged.
    document_->CommitLastCommand();
    document_->SetActivity(TCommonDocument::kFiltering);
    UpdateAllWindows();
    document_->StartFilter(*filter, parameters, disposeOnCommit_ != 0);
}

// Reads settings.targetResolution, so that field must be set before the call. Just newWidth and
// newHeight are written; the size comes from the document as it is now.
void ScaleSettingsToDocument(EnhanceSettings& settings, TImageDocument& document) {
    const int32_t resolution = document.GetImageResolution();
    settings.newWidth =
        ScaleToResolution(document.GetImageWidth(), resolution, settings.targetResolution);
    settings.newHeight =
        ScaleToResolution(document.GetImageHeight(), resolution, settings.targetResolution);
}

TImageModeCommand::TImageModeCommand(int32_t number, TImageDocument* document)
    : RCommand(number, document, false, false, nullptr), document_(document) {}

namespace {

void ReadDialogSettings(TAADialog& dialog, TImageDocument& document, EnhanceSettings& settings) {
    const int32_t typed = dialog.GetResolutionFieldValue();
    // The resolution field may hold a value the dialog has not taken over yet. When both agree,
    // the dialog's own width and height fit and are used. When they differ, the typed resolution
    // wins and the size is worked out again from the document, not from the dialog's width and
    // height. Resolutions are fixed-point numbers with 16 fraction bits, so 72 is held as 4718592.
    if (typed == dialog.GetProcessedResolution()) {
        settings.targetResolution = dialog.GetProcessedResolution();
        settings.newWidth = dialog.GetProcessedWidth();
        settings.newHeight = dialog.GetProcessedHeight();
    } else {
        settings.targetResolution = typed;
        ScaleSettingsToDocument(settings, document);
    }
    settings.targetDepth = dialog.GetProcessedDepth();
    settings.resample = dialog.IsResampling() ? 1 : 0;
    settings.addColors = dialog.IsAddingColors() ? 1 : 0;
    settings.threshold = dialog.GetThreshold();
    settings.rmlp = dialog.IsChecked(FourCharCode("RMLP")) ? 1 : 0;
    settings.ntsc = dialog.IsChecked(FourCharCode("NTSC")) ? 1 : 0;
    settings.systemPalette = dialog.IsChecked(FourCharCode("SYPL")) ? 1 : 0;
    settings.dither = dialog.IsChecked(FourCharCode("DITH")) ? 1 : 0;
}

}  // namespace

// The command number picks the source of the settings: the dialog, the easy-enhancing rule or, for
// the remaining numbers, the application's last settings. On false the caller must drop the
// settings.
bool TImageModeCommand::ChooseSettings(EnhanceSettings& settings) {
    TImageApplication* application = FailIfNull(GetImageApplication());
    switch (GetCommandNumber()) {
        case TCommonDocument::kCommandImageSize: {
            RWindow* window = GetViewServer().CreateViewsByID(TAADialog::kViewID, document_);
            // The braces of this case keep the dialog alive until ReadDialogSettings has run; the
            // closer deletes it on return.
            DialogCloser closer{window};
            auto* dialog = dynamic_cast<TAADialog*>(window);
            if (dialog == nullptr) RaiseFailure(kFailNullObject, 0);
            if (RunImageCommandDialog(*dialog) != kOKItem) return false;
            ReadDialogSettings(*dialog, *document_, settings);
            return true;
        }
        case TCommonDocument::kCommandImageMode: {
            // With a selection the rule is given depth 32 whatever the image has: an 8-bit image
            // counts as 32 with a selection and as 8 without one.
            const int16_t depth =
                document_->HasSelection() ? kWorkingDepthWithSelection : document_->GetImageDepth();
            EasyEnhanceSettings(document_->GetImageWidth(), document_->GetImageHeight(), depth,
                                document_->GetImageResolution(), settings);
            return true;
        }
        default:
            if (!application->HasLastSettings()) return false;
            settings = application->GetLastSettings();
            // The remembered width and height belong to the image they were made for, so they are
            // replaced here, while the remembered target resolution is kept and drives the new
            // size.
            ScaleSettingsToDocument(settings, *document_);
            return true;
    }
}

// Until ChooseSettings succeeds nothing in the document changes, and the unique_ptr frees the
// settings on an early return.
void TImageModeCommand::DoIt() {
    TImageApplication* application = FailIfNull(GetImageApplication());
    if (IsWorking(*document_)) return;
    auto settings = std::make_unique<EnhanceSettings>();
    if (!ChooseSettings(*settings)) return;
    document_->CommitLastCommand();
    document_->SetActivity(TCommonDocument::kResampling);
    // The application gets the settings before this document is written into them, and before
    // release() empties the pointer they are read through.
    application->SetLastSettings(*settings);
    settings->document = document_;
    // release() ends this function's ownership; from here on the settings belong to the started
    // operation.
    document_->StartImageSettings(settings.release());
}

namespace {

RCommandBase* NewAcquireCommand(TImageApplication& application) {
    return new TAcquireCommand(application);
}

// Starts an acquisition with a plug-in that is already known, so no chooser appears. A null
// document and one of another class both end in the failure, since the cast gives null for either.
void AcquireInto(RDocument* document, PlugInRecord& plugIn) {
    auto* image = dynamic_cast<TImageDocument*>(document);
    if (image == nullptr) RaiseFailure(kFailNullObject, 0);
    image->MakeWindows(false);
    image->AcquireImage(plugIn);
}

}  // namespace

void InstallImageCommands() {
    ImageLayerMakers& makers = GetImageLayerMakers();
    makers.newAcquireCommand = NewAcquireCommand;
    makers.acquireImage = AcquireInto;
    RegisterClassId("TAADialog", TAADialog::kClassSignature);
    // The plug-in chooser of Acquire..., Export... and Filter... is built by these names.
    RegisterPlugInViewClasses();
}
