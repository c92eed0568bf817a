/*
 * Runs the long work of an image document (reading, saving, filtering, changing image settings)
 * either in a background operation or directly in the caller. A starter packs a heap record,
 * StartOperation hands it to a static body, and the body works under CatchFailure, reports a
 * failure and finishes with EndOperation. Three fields tie this together: busy_ holds back menu
 * commands and closing, cancelRequested_ carries the user's wish to stop, and operationThread_
 * lets WaitForOperation keep the document until its thread is gone. A body frees its record,
 * except after a direct save.
 */
#include "images/documents/CommonDocument.h"

#include <memory>

#include "foundation/events/REvent.h"
#include "foundation/events/RFailureAlertCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/DocumentWindows.h"
#include "framework/documents/RDocumentCommands.h"
#include "framework/documents/RFileHandler.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageOperations.h"
#include "images/enhance/EnhanceSettings.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TCommonWindow)

namespace {

// The items below number the texts of this list. StartOperation puts the text before the
// lowercased file or document title to name the operation.
constexpr int16_t kOperationNames = 6170;
constexpr int16_t kOpenName = 1;
constexpr int16_t kSaveName = 2;
constexpr int16_t kFilterName = 3;
constexpr int16_t kImageSettingsName = 5;
constexpr uint16_t kEscape = 27;
constexpr uint16_t kFullStop = 46;
constexpr int32_t kCommandWindowList = 1700;
constexpr int16_t kBusyWindowAlert = 6303;
constexpr int16_t kBusyBatchWindowAlert = 6305;

// What an open or save operation works on: its own copy of the file specification.
struct FileRecord {
    TCommonDocument* document = nullptr;
    // The record does not free this; the body takes it into a unique_ptr.
    RFileSpec* file = nullptr;
    bool failed = false;
    // What a save started from: the handler may name the document after the target
    // before the save in the background fails, and then these are taken back.
    std::unique_ptr<RFileSpec> previousFile;
    // Whether the handler counted a file before the save, which decides how TakeBackFile restores
    // it.
    bool hadFile = false;
    RString255 previousTitle;
};

// Both the record and the settings belong to ImageSettingsBody once the operation has started.
struct ImageSettingsRecord {
    TCommonDocument* document = nullptr;
    EnhanceSettings* settings = nullptr;
};

// For failure paths: a second failure while closing is swallowed, so that the first one is what
// gets reported.
void CloseStreamQuietly(RFileSpec* file) {
    CatchFailure([&] { file->CloseStream(); });
}

// The save of these documents replaces the target itself, through a new file that is
// renamed over the target once whole, possibly later in its background operation: the
// handler hands the document the target instead of a file of its own.
class TCommonFileHandler final : public RFileHandler {
public:
    TCommonFileHandler(RFileDocument* document, RFileSpec* file) : RFileHandler(document, file) {
        SetSaveMode(TCommonDocument::kHandlerMode);
    }
    void WriteDirect(int32_t, bool copy, bool, RFileSpec* file, uint32_t type) override {
        WriteDocumentData(file, type, copy);
        if (!copy) CloseFile();
    }
    // Both ways of saving end in WriteDirect, since a temporary file of the handler's own would
    // only repeat what the writer does.
    void WriteThroughTempFile(int32_t command, bool copy, bool check, RFileSpec* file,
                              uint32_t type) override {
        WriteDirect(command, copy, check, file, type);
    }
};

}  // namespace

void ReportOperationFailure(const CaughtFailure& failure) {
    // A killed thread is not an error to tell the user about.
    if (failure.code == kFailThreadKilled) return;
    RThreadScheduler* scheduler = GetThreadScheduler();
    RWorkerThread* current = scheduler != nullptr ? scheduler->GetCurrentThread() : nullptr;
    // A worker thread posts the alert as a command instead of showing it from inside the
    // operation; the program thread reports at once.
    if (current != nullptr && current != scheduler->GetProgramThread())
        return PostFailureAlertCommand(failure.code, failure.message);
    if (RApplication* application = GetApplication())
        application->ReportFailure(failure.code, failure.message);
}

TCommonDocument::TCommonDocument(RFileSpec* file, bool batch)
    : RFileDocument(file, kUnknownType), batch_(batch ? 1 : 0) {
    RFileHandler* made = GetFileHandler();
    RFileSpec* spec = made->GetFileSpec();
    // The file specification moves from the base class's handler to the new one. Without this the
    // old handler would still hold it when it is replaced.
    made->ClearFileSpec();
    // During construction this reaches TCommonDocument's own MakeFileHandler, not one from a
    // derived class.
    ReplaceFileHandler(MakeFileHandler(spec));
}

TCommonDocument::~TCommonDocument() {
    // The operation's record holds a bare pointer to this document, so the thread has to finish
    // before the members go.
    WaitForOperation();
}

RFileHandler* TCommonDocument::MakeFileHandler(RFileSpec* file) {
    return new TCommonFileHandler(this, file);
}

void TCommonDocument::SetActivity(int16_t activity) {
    // Only idle or not idle is kept; which activity it is gets lost here.
    busy_ = activity != kIdle ? 1 : 0;
}

void TCommonDocument::RequestCancel() {
    // A request made while idle is dropped, so an Escape pressed then does not stop the next
    // operation.
    if (busy_ != 0) cancelRequested_ = 1;
}

// Reading the request also clears it, so one request is answered once.
bool TCommonDocument::TestAndClearCancel() {
    const bool requested = cancelRequested_ != 0;
    cancelRequested_ = 0;
    return requested;
}

void TCommonDocument::StartRenderActivity() {
    AttachProgressView(this);
    SetActivity(kRendering);
}

void TCommonDocument::EndRenderActivity() {
    EndImageOperation();
    SetActivity(kIdle);
}

// Run directly, the body gets thread 0 and has finished when this returns. Otherwise the body may
// still be running or not yet begun, so the caller must not touch the record afterwards. A title
// "Photo.TIF" is added to the name as "photo.tif".
void TCommonDocument::StartOperation(bool direct, int16_t nameItem, const RString& text,
                                     void (*body)(int32_t, void*), void* record) {
    if (direct) return body(0, record);
    RString255 name;
    ReadResourceString(name, kOperationNames, nameItem);
    RString255 lower(text);
    lower.ToLower();
    name.Append(lower);
    const int32_t id =
        LaunchImageOperation(name.GetBuffer(), kImageOperationStackSize, body, record);
    // Without a scheduler no thread could be looked up later, so WaitForOperation is given nothing
    // to wait for.
    if (GetThreadScheduler() != nullptr) operationThread_ = id;
}

// Bodies call this last: once operationThread_ is 0, a new WaitForOperation returns at once and no
// longer holds the document for this thread. A direct run, thread 0, has no operation to end and
// just stops being busy.
void TCommonDocument::EndOperation(int32_t threadID) {
    busy_ = 0;
    if (threadID == 0) return;
    operationThread_ = 0;
    EndImageOperation();
}

void TCommonDocument::WaitForOperation() {
    // The number is copied because EndOperation clears the field before the thread itself is gone.
    // The loop goes on until the scheduler no longer finds the thread, and looks it up anew each
    // time because it may have ended during the yield.
    const int32_t id = operationThread_;
    RThreadScheduler* scheduler = GetThreadScheduler();
    if (id == 0 || scheduler == nullptr) return;
    while (RWorkerThread* thread = scheduler->FindThread(id)) {
        RWorkerThread* current = scheduler->GetCurrentThread();
        // An operation that waited for itself would never finish.
        if (current == nullptr || current == thread) return;
        // A reader waiting for its window to be shown would wait for ever.
        if (scheduler->IsSuspended(thread)) ResumeCoThread(id);
        YieldCurrentCoThread(0);
    }
}

// Opening: the windows are made hidden; the reader shows them once the image exists.
void TCommonDocument::ReadWholeDocument(RFileSpec* file, uint32_t) {
    MakeWindows(false);
    auto* record = new FileRecord;
    record->document = this;
    record->file = NewFileSpec();
    RString255 path;
    file->GetPath(path);
    record->file->SetPath(path.GetBuffer(), false);
    // Busy from here on, not just from the body's first step, so that commands are held back in
    // the gap before the thread runs.
    SetActivity(kReading);
    RString255 name;
    file->GetName(name);
    StartOperation(openDirectly_ != 0, kOpenName, name, OpenBody, record);
}

void TCommonDocument::OpenBody(int32_t threadID, void* data) {
    std::unique_ptr<FileRecord> record(static_cast<FileRecord*>(data));
    if (record == nullptr || record->document == nullptr || record->file == nullptr) return;
    std::unique_ptr<RFileSpec> file(record->file);
    TCommonDocument* document = record->document;
    document->busy_ = 1;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        document->ReadImage(file.get());
        file->CloseStream();
        document->SetActivity(kIdle);
    });
    if (failure) {
        // The failure may have come before the stream was closed, so it is closed here.
        CloseStreamQuietly(file.get());
        document->SetActivity(kIdle);
        // The half-made document closes once this operation has unwound; a batch job
        // closes its own.
        if (!document->IsBatch()) document->PostCommand(new RCloseDocumentCommand(document));
        document->ReportFailureOf(*failure);
    }
    document->EndOperation(threadID);
}

void TCommonDocument::WriteWholeDocument(RFileSpec* file, uint32_t) {
    int32_t mode = 0;
    // The open mode is carried over explicitly, not left to CopyFrom.
    file->GetOpenMode(mode);
    auto* record = new FileRecord;
    record->document = this;
    record->file = NewFileSpec();
    record->file->CopyFrom(*file);
    record->file->SetOpenMode(mode);
    RFileHandler* handler = GetFileHandler();
    record->hadFile = handler->HasFile();
    // Copied before the save starts, because the handler's own specification may be pointing at
    // the target by the time a failure shows.
    if (handler->GetFileSpec() != nullptr) {
        record->previousFile.reset(NewFileSpec());
        record->previousFile->CopyFrom(*handler->GetFileSpec());
    }
    GetTitle(record->previousTitle);
    SetActivity(kWriting);
    RString255 name;
    file->GetName(name);
    // Read once, so that the same answer decides how the save runs and who deletes the record.
    const bool direct = saveDirectly_ != 0;
    StartOperation(direct, kSaveName, name, SaveBody, record);
    // A background save owns the record and may have deleted it already.
    if (!direct) return;
    const bool failed = record->failed;
    delete record;
    // A save run here that failed was reported: the handler must not take the document
    // for saved.
    if (failed) RaiseSilentCancel();
}

void TCommonDocument::SaveBody(int32_t threadID, void* data) {
    auto* record = static_cast<FileRecord*>(data);
    std::unique_ptr<RFileSpec> file(record->file);
    TCommonDocument* document = record->document;
    document->busy_ = 1;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        document->WriteImage(file.get());
        file->CloseStream();
        document->SetActivity(kIdle);
    });
    // The flag is taken and cleared before the outcome is looked at, so it counts for this save
    // alone.
    const bool deleteScratch = document->deleteScratchOnSave_ != 0;
    document->deleteScratchOnSave_ = 0;
    if (failure) {
        // The writer replaces the target only once the new file is whole, so the
        // original is still there; the document keeps its changes.
        document->SetChangeCount(1);
        // Ownership of the earlier specification passes to TakeBackFile, which gives it to the
        // handler or deletes it.
        document->TakeBackFile(record->previousFile.release(), record->hadFile,
                               record->previousTitle);
        CloseStreamQuietly(file.get());
        document->SetActivity(kIdle);
        document->ReportFailureOf(*failure);
    } else if (deleteScratch) {
        // A scratch file that cannot be deleted is reported, but the save still counts as done:
        // failed below looks at the write alone.
        if (std::optional<CaughtFailure> deleted =
                CatchFailure([&] { document->DeleteScratchFile(); }))
            ReportOperationFailure(*deleted);
    }
    record->failed = failure.has_value();
    // The file is freed when this body returns, so the record must not keep pointing at it.
    record->file = nullptr;
    // After a direct run, WriteWholeDocument still reads the failed flag and deletes the record
    // itself.
    if (threadID != 0) delete record;
    document->EndOperation(threadID);
}

void TCommonDocument::TakeBackFile(RFileSpec* previous, bool hadFile, const RString& title) {
    RFileHandler* handler = GetFileHandler();
    if (!hadFile) {
        // The handler had no file, so it gets the earlier specification back whole and owns it
        // from here.
        handler->SetFileSpec(previous);
    } else {
        // The handler still counts a file: only its place goes back.
        if (handler->GetFileSpec() != nullptr && previous != nullptr)
            handler->GetFileSpec()->CopyFrom(*previous);
        delete previous;
    }
    RString255 current;
    GetTitle(current);
    // Set only when it differs, since SetTitle also has the window menu rebuilt.
    if (!StringsEqual(current, title)) SetTitle(title);
}

void TCommonDocument::StartFilter(PlugInRecord& filter, PlugInHandle parameters,
                                  bool disposeOnCommit) {
    // The last command is settled before the filter starts changing the image.
    CommitLastCommand();
    auto* record =
        new FilterRecord{this, static_cast<uint8_t>(disposeOnCommit ? 1 : 0), &filter, parameters};
    RString255 title;
    GetTitle(title);
    StartOperation(filterDirectly_ != 0, kFilterName, title, FilterBody, record);
}

void TCommonDocument::FilterBody(int32_t threadID, void* data) {
    std::unique_ptr<FilterRecord> record(static_cast<FilterRecord*>(data));
    TCommonDocument* document = record->document;
    document->busy_ = 1;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        document->RunFilter(*record);
        document->SetActivity(kIdle);
        if (TImageApplication* application = GetImageApplication()) {
            // The application keeps the parameters for Repeat Filter.
            application->SetLastFilterParameters(record->parameters);
            // Cleared once handed over, so that the disposal below leaves alone what the
            // application now keeps. After a failed filter, or without an application, the handle
            // is still set and is disposed of here.
            record->parameters = nullptr;
            application->SetLastFilter(record->plugIn);
        }
    });
    if (failure) {
        document->SetActivity(kIdle);
        document->ReportFailureOf(*failure);
    }
    if (record->parameters != nullptr) DisposePlugInHandle(record->parameters);
    document->EndOperation(threadID);
}

// Takes over the settings. Unlike the other starters it has no direct mode, so the work goes
// through LaunchImageOperation each time.
void TCommonDocument::StartImageSettings(EnhanceSettings* settings) {
    auto* record = new ImageSettingsRecord{this, settings};
    RString255 title;
    GetTitle(title);
    StartOperation(false, kImageSettingsName, title, ImageSettingsBody, record);
}

void TCommonDocument::ImageSettingsBody(int32_t threadID, void* data) {
    std::unique_ptr<ImageSettingsRecord> record(static_cast<ImageSettingsRecord*>(data));
    std::unique_ptr<EnhanceSettings> settings(record->settings);
    TCommonDocument* document = record->document;
    document->busy_ = 1;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { document->ApplyImageSettings(*settings); }))
        document->ReportFailureOf(*failure);
    document->EndOperation(threadID);
}

// A batch document shows no alert; it keeps the failure for TakeBatchFailure. The first one wins:
// if a read fails and then a save, the read's failure stays until it is taken.
void TCommonDocument::ReportFailureOf(const CaughtFailure& failure) {
    if (batch_ == 0) return ReportOperationFailure(failure);
    if (!batchFailure_) batchFailure_ = failure;
}

std::optional<CaughtFailure> TCommonDocument::TakeBatchFailure() {
    std::optional<CaughtFailure> failure = batchFailure_;
    batchFailure_.reset();
    return failure;
}

bool TCommonDocument::DoKeyEvent(REvent* event) {
    // Escape is used up here even when nothing is running and RequestCancel does nothing.
    if (event->character != kEscape) return RFileDocument::DoKeyEvent(event);
    RequestCancel();
    return true;
}

bool TCommonDocument::DoCommandKey(REvent* event) {
    if (event->character != kFullStop || !event->IsCommandKeyDown())
        return RFileDocument::DoCommandKey(event);
    RequestCancel();
    return true;
}

// False means that the number is not a filter's command, and DoMenuCommand goes on with it.
// Filters have commands of their own only when the hierarchical menus are switched on.
bool TCommonDocument::RunFilterFromMenu(int32_t number) {
    TImageApplication* application = GetImageApplication();
    if (!IsMenuItemCommand(number) || application == nullptr) return false;
    if (application->GetPreferences().hierarchicalMenus == 0) return false;
    PointerList& filters = application->GetFilterPlugIns();
    for (int32_t i = 1; i <= filters.Count(); ++i) {
        auto* filter = static_cast<PlugInRecord*>(filters.At(i));
        if (filter->GetMenuCommand() != number) continue;
        // Started without parameters from an earlier run.
        StartFilter(*filter, nullptr, true);
        return true;
    }
    return false;
}

bool TCommonDocument::DoMenuCommand(int32_t number) {
    if (RunFilterFromMenu(number)) return true;
    if (number == kCommandStop) {
        RequestCancel();
        return true;
    }
    return RFileDocument::DoMenuCommand(number);
}

void TCommonDocument::PrepareMenus() {
    RFileDocument::PrepareMenus();
    TImageApplication* application = GetImageApplication();
    const bool idle = busy_ == 0;
    const bool filters =
        idle && application != nullptr && application->GetFilterPlugIns().Count() > 0;
    EnableCommand(kCommandFilter, filters);
    // The filters of the category submenus follow Filter....
    if (application != nullptr && application->GetPreferences().hierarchicalMenus != 0)
        application->EnableFilterCommands(filters);
    // filters is true only when there is an application, so the pointer is not followed when it is
    // null.
    EnableCommand(kCommandRepeatFilter, filters && application->GetLastFilter() != nullptr);
    EnableCommand(kCommandImageSize, idle);
    EnableCommand(kCommandImageMode, idle);
    // Nothing remembers image settings yet to repeat them.
    EnableCommand(kCommandRepeatImageMode, false);
    EnableCommand(kCommandWindowList, true);
    EnableCommand(kCommandSaveAgain, true);
    // Saving is only ever switched off here; when idle, the base class's decision stands.
    if (!idle) {
        EnableCommand(kCommandSave, false);
        EnableCommand(kCommandSaveAs, false);
    }
    EnableCommand(kCommandStop, !idle);
}

void TCommonDocument::Open(bool keepClosed) {
    RFileDocument::Open(keepClosed);
    if (RApplication* application = GetApplication()) application->InvalidateWindowMenu();
}

void TCommonDocument::SetTitle(const RString& title) {
    RFileDocument::SetTitle(title);
    // The window menu shows titles, so a changed one makes it stale.
    if (RApplication* application = GetApplication()) application->InvalidateWindowMenu();
}

bool TCommonDocument::AddsToRecentFiles(int32_t command, uint32_t) {
    // A save made while closing comes as kCommandSaveBeforeClose and so adds nothing to the recent
    // files.
    return command == kCommandOpen || command == kCommandSave || command == kCommandSaveAs;
}

void TCommonDocument::Save(int32_t command) {
    // A document living in a scratch file is saved as a new file whatever the command was. The
    // scratch name is noted first, because the handler may point at the new target afterwards, and
    // SaveBody deletes the scratch file once the write has succeeded.
    if (scratchFile_ == 0) return RFileDocument::Save(command);
    GetFileHandler()->GetFileSpec()->GetName(scratchName_);
    deleteScratchOnSave_ = 1;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { RFileDocument::Save(kCommandSaveAs); })) {
        // A save that was cancelled or failed must not leave the flag behind, or a later save
        // would act on it.
        deleteScratchOnSave_ = 0;
        RaiseFailure(failure->code, failure->message);
    }
}

void TCommonDocument::CloseDocument() {
    int16_t answer = 0;
    if (changeCount_ != 0) {
        answer = AskSaveChanges();
        // The raise abandons the close before anything has been changed.
        if (answer == kCancelClose) return RaiseSilentCancel();
    }
    Changed(kChangeClosing, this);
    if (answer == kSaveChanges) Save(scratchFile_ != 0 ? kCommandSaveAs : kCommandSaveBeforeClose);
    if (answer == kDiscardChanges) DiscardChanges();
    // The save may be running in the background. Its result is known only after this wait, when
    // SaveBody has set the change count to 1 if it failed.
    WaitForOperation();
    // A save that failed keeps the document and its changes.
    if (answer == kSaveChanges && changeCount_ != 0) return RaiseSilentCancel();
    // Closing a window takes it out of windows_, so the loop walks a copy. The check below skips a
    // window that went away along with an earlier one.
    PointerList windows = windows_.Clone();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (windows_.IndexOf(window) == 0) continue;
        if (RDocumentWindows* service = GetDocumentWindows())
            service->CloseWindow(window);
        else
            RemoveWindow(window);
    }
    if (RApplication* application = GetApplication()) application->InvalidateWindowMenu();
    if (scratchFile_ == 0) return;
    GetFileHandler()->GetFileSpec()->GetName(scratchName_);
    DeleteScratchFile();
}

// Swaps the title with the caller's, so a second call with the same arguments swaps it back. With
// "A" current and "B" given, the document becomes "B" and the argument "A"; prefixedTitle_ flips
// each time the two differ. An empty title changes nothing, and the other arguments are not used
// here.
void TCommonDocument::ExchangeState(TImage*&, int16_t&, RString& title, uint32_t&, uint32_t&) {
    if (title.GetByteLength() != 0) {
        RString255 current;
        GetTitle(current);
        if (!StringsEqual(current, title)) prefixedTitle_ ^= 1;
        SetTitle(title);
        title.Assign(current);
    }
    RefreshWindow();
}

void TCommonDocument::SetFileFormat(uint32_t type, uint32_t creator, PlugInRecord*, bool, bool) {
    formatType_ = type;
    creator_ = creator;
}

void TCommonDocument::DeleteScratchFile() {
    TImageApplication* application = GetImageApplication();
    // With an empty name the path below would be the scratch folder itself.
    if (application == nullptr || scratchName_.GetByteLength() == 0) return;
    RString255 path;
    application->GetScratchFolderPath(path);
    // The name is appended as it is, so the folder path has to end in its separator.
    path.Append(scratchName_);
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { file->Delete(); }))
        RaiseFailure(kFailIO, failure->message);
}

bool RefuseCloseWhileBusy(RDocument* document) {
    auto* common = dynamic_cast<TCommonDocument*>(document);
    // A null document or one of another kind is not held back. True means that the close was
    // refused and the user has been told.
    if (common == nullptr || !common->IsBusy()) return false;
    AskAlert(common->IsBatch() ? kBusyBatchWindowAlert : kBusyWindowAlert);
    return true;
}

void TCommonWindow::RequestClose() {
    if (!RefuseCloseWhileBusy(GetDocument())) RWindow::RequestClose();
}
