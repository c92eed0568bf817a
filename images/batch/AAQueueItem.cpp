/*
 * Carries one image file through reading, enhancing or filtering, and saving. Run opens a document
 * on a copy of the job's file spec, hands it to Process and posts its closing whether or not
 * Process failed. Reading, enhancing and filtering are started on the document and then waited for
 * in WaitFor, which yields to other threads. The job's settings survive a run, because the steps
 * work on copies of the enhance settings and of both plug-in handles.
 */
#include "images/batch/AAQueueItem.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/CoThreads.h"
#include "framework/documents/RFileHandler.h"
#include "images/app/ImageApplication.h"
#include "images/batch/AAQueueBehavior.h"
#include "images/batch/OutputPath.h"
#include "images/batch/TevSettingsDialog.h"
#include "images/documents/DeferredClose.h"
#include "images/documents/ImageDocument.h"
#include "images/enhance/EasyEnhance.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/dialogs/FileFilter.h"

namespace {

constexpr int32_t kBatchDocumentKind = 1600;

void SetStatus(TQueueItem& item, const char* text) {
    RString255 status(text);
    item.SetStatusText(status);
}

// The name of the format's first extension in place of the title's, so that the file's
// name says what its bytes are.
void TakeFormatExtension(const PlugInRecord& format, RString& title) {
    FileTypeRecord record;
    format.FillFileTypeRecord(record, true);
    const uint32_t code = record.GetExtension(1);
    // Room for the four characters of a type code and the terminating null that the initialiser
    // provides.
    char extension[5] = {};
    int length = 0;
    // Takes the code's bytes from the highest down, in lower case, and stops at padding:
    // 0x54494620 ('TIF ') gives "tif".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(code >> shift);
        if (c == ' ' || c == '\0') break;
        extension[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // A code that starts with a space or null yields no extension, and the title then keeps its
    // own.
    if (length != 0) FixNameExtension(title, extension);
}

}  // namespace

// ConvertPlugInHandle replaces the local variable, so the caller's handle is left as it was.
PlugInHandle CopyJobHandle(PlugInHandle handle) {
    PlugInHandle copy = handle;
    if (copy != nullptr) ConvertPlugInHandle(copy);
    return copy;
}

// Truncates twice, so the result can be one below the exact quotient: 300 pixels from 300 to 100
// take the ratio 21845 and give 99. An unknown source resolution (0 or less) leaves the size
// unchanged.
int16_t ResampledSize(int16_t size, int32_t from, int32_t to) {
    if (from <= 0) return size;
    const int64_t ratio = (static_cast<int64_t>(to) << 16) / from;
    return static_cast<int16_t>((static_cast<int64_t>(size) * ratio) >> 16);
}

TAAQueueItem::TAAQueueItem(const char* name, RFileSpec* file, QueueState* queue,
                           TAAQueueBehavior* behavior)
    : TQueueItem(name, file, queue), behavior_(behavior) {}

TAAQueueItem::~TAAQueueItem() {
    SetFilterParameters(nullptr);
    SetSaveOptions(nullptr);
}

// Setting the handle already held changes nothing and must not free it; null frees the present
// one, as the destructor does.
void TAAQueueItem::SetFilterParameters(PlugInHandle parameters) {
    if (filter_.parameters != nullptr && filter_.parameters != parameters)
        DisposePlugInHandle(filter_.parameters);
    filter_.parameters = parameters;
}

void TAAQueueItem::SetSaveOptions(PlugInHandle options) {
    if (save_.options != nullptr && save_.options != options) DisposePlugInHandle(save_.options);
    save_.options = options;
}

void TAAQueueItem::CopySettingsFrom(TQueueItem& other) {
    auto* job = dynamic_cast<TAAQueueItem*>(&other);
    if (job == nullptr || job == this) return;
    mode_ = job->mode_;
    enhance_ = job->enhance_;
    // The document belongs to a run of the other job, not to its settings.
    enhance_.document = nullptr;
    filter_.plugIn = job->filter_.plugIn;
    SetFilterParameters(CopyJobHandle(job->filter_.parameters));
    // The whole-structure assignment below overwrites the options pointer, so this job's old
    // handle is freed before it. The copy then replaces the other job's handle; otherwise both
    // jobs would dispose of the same one.
    const PlugInHandle options = CopyJobHandle(job->save_.options);
    SetSaveOptions(nullptr);
    save_ = job->save_;
    save_.options = options;
}

void TAAQueueItem::EditSettings() {
    RunTevSettingsDialog(*this);
}

// document_ is set only while Process runs, so a job that is waiting or finished ignores this.
void TAAQueueItem::Abort() {
    if (document_ != nullptr && document_->IsBusy()) document_->RequestCancel();
}

void TAAQueueItem::Run() {
    TImageApplication* application = FailIfNull(GetImageApplication());
    std::unique_ptr<RFileSpec> file(FailIfNull(GetFoundationHooks().files.newFileSpec()));
    file->CopyFrom(*FailIfNull(GetFileSpec()));
    auto* document = dynamic_cast<TImageDocument*>(
        application->NewDocument(kBatchDocumentKind, file.get(), TImageApplication::kAnyType));
    if (document == nullptr) RaiseFailure(kFailNullObject, 0);
    // Until the document exists the unique_ptr frees the file spec on a failure; from here it no
    // longer does.
    file.release();
    document_ = document;
    // Catching the failure here lets the clean-up below run before it is raised again, and keeps
    // document_ from pointing at a document about to close.
    std::optional<CaughtFailure> failure = CatchFailure([&] { Process(*document); });
    document_ = nullptr;
    if (failure) {
        // After a failure the document may be changed and in mid-operation; the posted close is to
        // find neither unsaved changes nor an activity under way.
        document->SetChangeCount(0);
        document->SetActivity(TCommonDocument::kIdle);
    }
    application->PostCommand(new TDeferredCloseCommand(document));
    if (failure) RaiseFailure(failure->code, failure->message);
}

// A failure inside the document's operation does not reach this thread by itself; it is recorded
// there and taken once the document is no longer busy.
void TAAQueueItem::WaitFor(TImageDocument& document) {
    while (document.IsBusy()) YieldCoThreads(0);
    if (std::optional<CaughtFailure> failure = document.TakeBatchFailure())
        RaiseFailure(failure->code, failure->message);
}

void TAAQueueItem::Process(TImageDocument& document) {
    SetStatus(*this, "Reading");
    RFileSpec* file = FailIfNull(document.GetFileHandler()->GetFileSpec());
    document.ReadWholeDocument(file, TImageApplication::kAnyType);
    WaitFor(document);
    // Reading can end without a reported failure and still leave no valid image, which the later
    // steps need.
    if (!document.IsImageValid()) RaiseFailure(kFailNullObject, 0);
    Enhance(document);
    WaitFor(document);
    Save(document);
}

void TAAQueueItem::Enhance(TImageDocument& document) {
    if (mode_ == kFilter) {
        SetStatus(*this, "Applying a filter");
        document.SetActivity(TCommonDocument::kFiltering);
        PlugInRecord& filter = *FailIfNull(filter_.plugIn);
        // The filter works on a copy of the parameters, so the job's own handle remains for
        // another run.
        return document.StartFilter(filter, CopyJobHandle(filter_.parameters), true);
    }
    // The sizes and the document pointer filled in below belong to this run, so they go into a
    // heap copy and leave enhance_ untouched.
    auto settings = std::make_unique<EnhanceSettings>(enhance_);
    const int16_t width = document.GetImageWidth();
    const int16_t height = document.GetImageHeight();
    const int32_t resolution = document.GetImageResolution();
    if (mode_ == kEasyEnhance) {
        SetStatus(*this, "Easy Enhancing");
        EasyEnhanceSettings(width, height, document.GetImageDepth(), resolution, *settings);
    } else {
        SetStatus(*this, "Enhancing");
        // Without resampling the new size is the document's own; with it both sides are scaled by
        // the same ratio of resolutions.
        const bool resample = settings->resample != 0;
        settings->newWidth =
            resample ? ResampledSize(width, resolution, settings->targetResolution) : width;
        settings->newHeight =
            resample ? ResampledSize(height, resolution, settings->targetResolution) : height;
    }
    settings->document = &document;
    document.SetActivity(TCommonDocument::kResampling);
    // Ownership of the settings is given up here; up to this call the unique_ptr frees them if a
    // step fails.
    document.StartImageSettings(settings.release());
}

void TAAQueueItem::Save(TImageDocument& document) {
    SetStatus(*this, "Saving");
    document.SetActivity(TCommonDocument::kWriting);
    RFileSpec& source = *FailIfNull(GetFileSpec());
    RString255 folder;
    source.GetFolderPath(folder);
    RString255 title;
    document.GetTitle(title);
    // The extension changes only when both an output type and a plug-in were chosen; otherwise the
    // document's title stands.
    if (save_.outputType != SaveSettings::kSameFormat && save_.format != nullptr)
        TakeFormatExtension(*save_.format, title);
    RString255 path;
    MakeOutputPath(folder, title, path);

    std::unique_ptr<RFileSpec> output(FailIfNull(GetFoundationHooks().files.newFileSpec()));
    output->SetPath(path.GetBuffer(), false);
    output->SetOpenMode(RFileSpec::kOpenReadWrite);
    uint32_t creator = 0;
    source.GetCreatorCode(creator);
    output->SetCreatorCode(creator);
    if (save_.outputType != SaveSettings::kSameFormat) output->SetFileType(save_.outputType);
    uint32_t type = 0;
    // Read back from the output spec, so without a chosen type the document gets the type that
    // spec answers for its path.
    output->GetFileType(type);
    PlugInRecord* format = save_.format != nullptr ? save_.format : document.GetFormat();
    document.SetFileFormat(type, creator, format, false, true);
    // Follows SetFileFormat because the options go to the format the document names at this point.
    // The record gets a copy and the job keeps its own handle.
    if (save_.options != nullptr && document.GetFormat() != nullptr)
        document.GetFormat()->SetSavedHandle(CopyJobHandle(save_.options));
    // The failure is held back so that the output stream is closed before it is raised.
    std::optional<CaughtFailure> failure = CatchFailure([&] { document.WriteImage(output.get()); });
    output->CloseStream();
    if (failure) RaiseFailure(failure->code, failure->message);
    // Reached only after a successful write; a failed one leaves the count to Run.
    document.SetChangeCount(0);
}
