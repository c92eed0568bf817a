// Reading, writing, acquiring, exporting and the choice of the file format of an image
// document.
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RDocumentCommands.h"
#include "images/Image.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/documents/ImageOperations.h"
#include "images/plugins/AcquireRunner.h"
#include "images/plugins/ExportRunner.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "images/views/TarnoView.h"

namespace {

constexpr int16_t kNoFormatOptionsAlert = 6009;
constexpr int32_t kHookOptions = 1;
constexpr int32_t kHookFileType = 2;
// Inclusive limit: an image of depth 8 is still offered to every writing format, one of depth 16
// or 24 only to formats that write RGB.
constexpr int16_t kDeepestIndexedDepth = 8;
constexpr int16_t kAcquireName = 1;
constexpr int16_t kExportName = 2;

// What an acquire or export works on: its own copy of the plug-in, so that a rescan of
// the plug-ins while it runs changes nothing under it.
struct PlugInRunRecord {
    // Plain pointer, not owned: deleting the record leaves the document alone.
    TImageDocument* document = nullptr;
    std::unique_ptr<PlugInRecord> plugIn;
};

// The code that stands for a format when it is matched with a chosen file type. Only this one is
// compared, so a format's further extensions don't count here, unlike in SaveDialogHook.
uint32_t FirstExtensionType(const PlugInRecord& format) {
    FileTypeRecord record;
    format.FillFileTypeRecord(record, true);
    return record.GetTypeCode();
}

// Compares by value, because the document holds a clone and never the application's own record;
// the pointers would always differ. The entry number tells apart plug-ins that share a name.
bool IsSamePlugIn(const PlugInRecord& a, const PlugInRecord& b) {
    return StringsEqual(a.GetName(), b.GetName()) && a.GetEntryNumber() == b.GetEntryNumber();
}

// True while the record has no saved options handle and no program marker. Once a record with a
// saved handle is adopted, later saves go through without the dialog.
bool AsksForOptions(const PlugInRecord& format) {
    return format.GetSavedHandle() == nullptr && !format.HasProgramMarker();
}

// False without a scheduler and on the program thread itself, so WriteImage enters its waiting
// loop only on another worker thread.
bool InOperationThread() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (scheduler == nullptr) return false;
    RWorkerThread* current = scheduler->GetCurrentThread();
    return current != nullptr && current != scheduler->GetProgramThread();
}

// Plain function that fits the runners' callback; the untyped argument has to be the document that
// was passed along with it.
void ImageCreated(TImage& image, void* document) {
    static_cast<TImageDocument*>(document)->ImageReady(image);
}

}  // namespace

void TImageDocument::AdoptFormat(const PlugInRecord& record) {
    // Cloned before the old format is deleted: the record may be format_ itself, and if cloning
    // fails the document keeps the format it had.
    PlugInRecord* copy = record.Clone();
    delete format_;
    format_ = copy;
}

void TImageDocument::ReadImage(RFileSpec* file) {
    TImageApplication* application = FailIfNull(GetImageApplication());
    // The read uses its own clone, so a Save As that replaces format_ while the reader yields does
    // not delete the record in use.
    std::unique_ptr<PlugInRecord> format(FailIfNull(format_)->Clone());
    AttachProgressView(this);
    RString255 path;
    file->GetFullPath(path);
    std::unique_ptr<TImage> image(NewImage());
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // Named before the read: a Save As while the reader waits for its window renames
        // the document, and the reader must not name it back afterwards.
        RString255 name;
        file->GetName(name);
        SetTitle(name);
        OpenWithFormatPlugIn(*format, *image, application->GetTileCache(), path.GetBuffer(),
                             FormatCallOptionsFor(*image, OperationProgressYieldProc), ImageCreated, this);
        ClearOperationProgress(0xFFFF);
        // The image became the document's as soon as it existed.
        TImage* read = image.release();
        // ImageReady may already have installed this very image during the read. SetImage deletes
        // the image it replaces, so it is called only when the two differ.
        if (read != image_) SetImage(read);
        imageValid_ = 1;
        SetActivity(kIdle);
        RefreshWindow();
    });
    if (!failure) return;
    // On failure the image may have two owners, the local pointer and the document. Letting go of
    // the local one leaves SetImage(nullptr) below to delete it once; an image that never reached
    // the document is deleted by the local pointer.
    if (image_ == image.get()) image.release();
    imageValid_ = 0;
    SetImage(nullptr);
    SetActivity(kIdle);
    // Raised again only after the document is back to having no image and being idle, so the
    // caller sees a consistent document.
    RaiseFailure(failure->code, failure->message);
}

void TImageDocument::WriteImage(RFileSpec* file) {
    TImage& image = *FailIfNull(image_);
    std::unique_ptr<PlugInRecord> copy(FailIfNull(format_)->Clone());
    // Marked invalid while the writer runs, since it can yield to other threads. It is set back
    // after the catch whether or not the write succeeded, because writing leaves the image in
    // place.
    imageValid_ = 0;
    AttachProgressView(this);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        if (!IsBatch()) {
            // A format's options dialog is to come up in front: wait for the foreground.
            RApplication* application = GetApplication();
            // Each turn yields and tests again. The loop ends when the application comes to the
            // front, and is skipped when the format already has its options.
            while (InOperationThread() && copy->GetSavedHandle() == nullptr &&
                   application != nullptr && !application->IsInForeground())
                YieldCoThreads(0);
            // The dialog works on the clone, so the document's format changes only when the dialog
            // returns true; otherwise the write goes on with format_ as it was.
            if (AsksForOptions(*copy) &&
                AskFormatOptions(*copy, image, FormatCallOptionsFor(image, OperationProgressProc)))
                AdoptFormat(*copy);
        }
        SaveWithFormatPlugIn(*format_, image, *file, FormatCallOptionsFor(image, OperationProgressYieldProc));
    });
    imageValid_ = 1;
    SetActivity(kIdle);
    if (view_ != nullptr) view_->Invalidate();
    if (failure) RaiseFailure(failure->code, failure->message);
}

void TImageDocument::WriteWholeDocument(RFileSpec* file, uint32_t type) {
    TImageApplication* application = FailIfNull(GetImageApplication());
    // Looks for another format only when the present one is missing, cannot write or has a
    // different first extension type. Otherwise it is kept together with its saved options.
    if (format_ == nullptr || !format_->CanWrite() || FirstExtensionType(*format_) != type) {
        PlugInRecord* found = nullptr;
        PointerList& formats = application->GetFormatPlugIns();
        // The plug-in list counts from 1, and the first writer that matches wins.
        for (int32_t i = 1; i <= formats.Count() && found == nullptr; ++i) {
            auto* format = static_cast<PlugInRecord*>(formats.At(i));
            if (format->CanWrite() && FirstExtensionType(*format) == type) found = format;
        }
        // With no match, found is null: the base class still gets the type, but format_ stays
        // unchanged.
        SetFileFormat(type, 0, found, false, false);
    }
    // A failure in this dialog is not caught, so it leaves before the base class starts to write.
    if (format_ != nullptr && image_ != nullptr && AsksForOptions(*format_))
        AskFormatOptions(*format_, *image_, FormatCallOptionsFor(*image_, OperationProgressProc));
    TCommonDocument::WriteWholeDocument(file, type);
}

void TImageDocument::SetFileFormat(uint32_t type, uint32_t creator, PlugInRecord* record,
                                   bool forceOptions, bool keepOptions) {
    TCommonDocument::SetFileFormat(type, creator, record, forceOptions, keepOptions);
    if (record == nullptr) return;
    // The same plug-in is not adopted again, as that would replace the options saved in the
    // document's copy with those of the passed record.
    if (format_ == nullptr || !IsSamePlugIn(*format_, *record)) AdoptFormat(*record);
    if (keepOptions || image_ == nullptr) return;
    if (!forceOptions && !AsksForOptions(*record)) return;
    // The document's own copy is asked, so the application's record stays as it is.
    CatchFailure(
        [&] { AskFormatOptions(*format_, *image_, FormatCallOptionsFor(*image_, OperationProgressProc)); });
}

// Gives the position from 1 among the formats that can write, not in the whole list. With a
// read-only format first and writers A and B after it, B gives 2. Without a format or a match the
// result is 1.
int16_t TImageDocument::GetFormatIndex() {
    TImageApplication* application = GetImageApplication();
    if (format_ == nullptr || application == nullptr) return 1;
    PointerList& formats = application->GetFormatPlugIns();
    int16_t writers = 0;
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        if (!format->CanWrite()) continue;
        ++writers;
        if (IsSamePlugIn(*format, *format_)) return writers;
    }
    return 1;
}

void TImageDocument::AddFileTypes(int32_t, PointerList* list) {
    TImageApplication* application = GetImageApplication();
    if (application == nullptr || list == nullptr) return;
    // Deep images go only to formats that write RGB.
    const bool indexed = GetImageDepth() <= kDeepestIndexedDepth;
    PointerList& formats = application->GetFormatPlugIns();
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        if (!format->CanWrite() || !(indexed || format->WritesRGB())) continue;
        auto record = std::make_unique<FileTypeRecord>();
        format->FillFileTypeRecord(*record, true);
        // A format without extensions is left out; its record is freed here, while one that passes
        // is released to the list.
        if (record->CountExtensions() == 0) continue;
        record->SetDocumentKind(TImageApplication::kImageDocumentKind);
        list->Append(record.release());
    }
}

void TImageDocument::GetFileTypes(int32_t command, PointerList* types, uint32_t* defaultType) {
    // The document's own type comes first; the last type used for saving serves only when that is
    // unknown. The choice is stored as the new last type and also overrides the default the base
    // class sets.
    const uint32_t type =
        formatType_ != kUnknownType ? formatType_ : TImageApplication::GetLastSaveFileType();
    SetDefaultFileType(command, type);
    RFileDocument::GetFileTypes(command, types, defaultType);
    *defaultType = type;
}

void TImageDocument::SetDefaultFileType(int32_t, uint32_t type) {
    TImageApplication::SetLastSaveFileType(type);
}

bool TImageDocument::AddsToRecentFiles(int32_t command, uint32_t type) {
    TImageApplication* application = GetImageApplication();
    // The type must also belong to a known format plug-in, even when the base class agrees.
    return TCommonDocument::AddsToRecentFiles(command, type) && application != nullptr &&
           application->FindFormatByType(type) != nullptr;
}

int32_t TImageDocument::SaveDialogHook(int32_t kind, uint32_t type) {
    if (kind == kHookOptions) {
        if (format_ != nullptr && image_ != nullptr) {
            std::unique_ptr<PlugInRecord> copy(format_->Clone());
            // True means only that no failure was raised. Whether options were really given is
            // read from the copy's saved handle, so a dialog left without any does not touch the
            // document's format.
            const bool asked = !CatchFailure([&] {
                AskFormatOptions(*copy, *image_, FormatCallOptionsFor(*image_, OperationProgressProc));
            });
            if (asked && copy->GetSavedHandle() != nullptr) AdoptFormat(*copy);
        }
        // Looks at format_ after a possible adoption, so the alert also appears when the document
        // has no format at all.
        if (format_ == nullptr || format_->GetSavedHandle() == nullptr)
            AskAlert(kNoFormatOptionsAlert);
        return 0;
    }
    if (kind != kHookFileType || type == kAnyFileType) return 1;
    TImageApplication* application = GetImageApplication();
    if (application == nullptr) return 1;
    PointerList& formats = application->GetFormatPlugIns();
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        FileTypeRecord record;
        format->FillFileTypeRecord(record, true);
        if (!record.HasExtension(type)) continue;
        // Name, category and path must all agree. A plug-in that is already the document's keeps
        // its copy, and with it the options saved there.
        const bool same = format_ != nullptr &&
                          StringsEqual(format_->GetName(), format->GetName()) &&
                          StringsEqual(format_->GetCategory(), format->GetCategory()) &&
                          StringsEqual(format_->GetPath(), format->GetPath());
        if (!same) AdoptFormat(*format);
        return 0;
    }
    return 1;
}

void TImageDocument::AcquireImage(const PlugInRecord& plugIn) {
    SetActivity(kReading);
    StartPlugInRun(plugIn, openDirectly_ != 0, kAcquireName, AcquireBody);
}

void TImageDocument::ExportImage(const PlugInRecord& plugIn) {
    SetActivity(kWriting);
    StartPlugInRun(plugIn, saveDirectly_ != 0, kExportName, ExportBody);
}

void TImageDocument::StartPlugInRun(const PlugInRecord& plugIn, bool directly, int16_t name,
                                    void (*body)(int32_t, void*)) {
    // Passed on as an untyped pointer; RunPlugIn takes ownership when the body starts and deletes
    // it.
    auto* record = new PlugInRunRecord{this, std::unique_ptr<PlugInRecord>(plugIn.Clone())};
    RString255 title;
    GetTitle(title);
    StartOperation(directly, name, title, body, record);
}

void TImageDocument::AcquireBody(int32_t threadID, void* data) {
    RunPlugIn(threadID, data, &TImageDocument::Acquire, true);
}

void TImageDocument::ExportBody(int32_t threadID, void* data) {
    RunPlugIn(threadID, data, &TImageDocument::Export, false);
}

// Shared frame of both bodies. It runs the member on the document, frees the record, ends the
// operation and only then reports, so the operation is over before an alert or a raised failure.
void TImageDocument::RunPlugIn(int32_t threadID, void* data,
                               void (TImageDocument::*run)(PlugInRecord&), bool closeOnFailure) {
    std::unique_ptr<PlugInRunRecord> record(static_cast<PlugInRunRecord*>(data));
    TImageDocument* document = record->document;
    document->busy_ = 1;
    std::optional<CaughtFailure> failure = CatchFailure([&] { (document->*run)(*record->plugIn); });
    record.reset();
    if (failure) {
        document->TestAndClearCancel();
        // The empty document closes once this operation has unwound.
        if (closeOnFailure) document->PostCommand(new RCloseDocumentCommand(document));
    }
    document->EndOperation(threadID);
    // Code 1 is a cancel and ends silently. Any other failure is reported here on a background
    // thread, while thread 0 means the run was inline and its caller gets the failure.
    if (!failure || failure->code == 1) return;
    if (threadID != 0) return ReportOperationFailure(*failure);
    RaiseFailure(failure->code, failure->message);
}

void TImageDocument::Acquire(PlugInRecord& plugIn) {
    TImageApplication* application = FailIfNull(GetImageApplication());
    AttachProgressView(this);
    std::unique_ptr<TImage> image(NewImage());
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        PlugInDocument named;
        RunAcquirePlugIn(plugIn, *image, application->GetTileCache(), named,
                         FormatCallOptionsFor(*image, OperationProgressYieldProc), ImageCreated, this);
        ClearOperationProgress(0xFFFF);
        TImage* acquired = image.release();
        if (acquired != image_) SetImage(acquired);
        RString255 title;
        // The plug-in may name what it acquired; an empty name gives the document an untitled
        // title.
        if (named.name.empty())
            MakeUntitledTitle(title);
        else
            title.AssignNulTerminated(named.name.c_str());
        SetTitle(title);
        imageValid_ = 1;
        SetActivity(kIdle);
        RefreshWindow();
    });
    if (!failure) return;
    // Same ownership rule as in ReadImage: the local pointer gives way if the document already
    // holds the image, so it is deleted once.
    if (image_ == image.get()) image.release();
    imageValid_ = 0;
    SetImage(nullptr);
    SetActivity(kIdle);
    acquireFailed_ = 1;
    RaiseFailure(failure->code, failure->message);
}

void TImageDocument::Export(PlugInRecord& plugIn) {
    AttachProgressView(this);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // Checked inside the catch, so a missing image also passes through the cleanup below and
        // the activity returns to idle.
        TImage& image = *FailIfNull(image_);
        RString255 title;
        GetTitle(title);
        PlugInDocument named;
        named.name.assign(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
        // Tells the plug-in whether the document has changes: a count of 0 gives false, any other
        // count true.
        named.changed = GetChangeCount() != 0;
        RunExportPlugIn(plugIn, image, named, FormatCallOptionsFor(image, OperationProgressYieldProc));
    });
    ClearOperationProgress(0xFFFF);
    SetActivity(kIdle);
    if (failure) RaiseFailure(failure->code, failure->message);
}
