#pragma once
#include <cstdint>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/documents/RFileDocument.h"
#include "framework/windows/RWindow.h"
#include "hostapi/PlugInBlocks.h"
#include "images/app/ImageLayerMakers.h"

class PlugInRecord;
class TImage;
class TProgressView;
struct EnhanceSettings;
struct FilterRecord;

// What the image module's documents share: a file format and its creator, and the rule
// that every long operation (reading, writing, a filter, new image settings) runs as a
// background operation in a cooperative thread of its own while the user goes on working.
//
// A document is idle (activity 1) or busy (any other). While busy its windows refuse to
// close, the commands that would start another operation are disabled, and closing waits
// until the operation has ended: no document is freed while one of its threads exists.
//
// Saving never risks the file being replaced: the handler hands the target to the
// document, whose background save writes a new file beside it and renames it over the
// target only once the new one is whole; a failed save removes the new file, keeps the
// original and leaves the document changed.
class TCommonDocument : public RFileDocument, public TBusyDocument {
public:
    // Activities, as string list 6501 names them.
    enum Activity : int16_t {
        kIdle = 1,
        kReading = 2,
        kWriting = 3,
        kResampling = 4,
        kFiltering = 5,
        kConverting = 6,
        kRendering = 7,
    };
    static constexpr int32_t kHandlerMode = 2;
    static constexpr int32_t kCommandFilter = 6007;
    static constexpr int32_t kCommandRepeatFilter = 6012;
    static constexpr int32_t kCommandImageSize = 6006;
    static constexpr int32_t kCommandImageMode = 6010;
    static constexpr int32_t kCommandRepeatImageMode = 6011;
    static constexpr int32_t kCommandStop = 6019;

    // Takes over the file specification (null: none).
    TCommonDocument(RFileSpec* file, bool batch);
    ~TCommonDocument() override;

    // RDocument and RFileDocument
    bool DoKeyEvent(REvent* event) override;
    bool DoCommandKey(REvent* event) override;
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    void Open(bool keepClosed) override;
    void Save(int32_t command) override;
    void CloseDocument() override;
    void SetTitle(const RString& title) override;
    RFileHandler* MakeFileHandler(RFileSpec* file) override;
    bool WritesWholeFile(int32_t, uint32_t) override { return true; }
    void ReadWholeDocument(RFileSpec* file, uint32_t type) override;
    void WriteWholeDocument(RFileSpec* file, uint32_t type) override;
    bool AddsToRecentFiles(int32_t command, uint32_t type) override;
    // Made hidden by the image document; nothing here.
    virtual void MakeWindows(bool) {}

    // What the windows, views and commands ask without knowing the document.
    virtual int16_t GetShownChannel() { return 0; }
    virtual bool HasSelection() { return false; }
    virtual int16_t GetImageWidth() { return 0; }
    virtual int16_t GetImageHeight() { return 0; }
    virtual int16_t GetImageDepth() { return 32; }
    virtual int32_t GetImageResolution() { return 72 << 16; }
    bool IsBusy() override { return busy_ != 0; }
    virtual TProgressView* GetProgressView() { return nullptr; }
    virtual void RefreshWindow() {}
    virtual void SetActivity(int16_t activity);
    virtual void ApplyImageSettings(const EnhanceSettings&) {}
    virtual void RunFilter(FilterRecord&) {}
    virtual void ReadImage(RFileSpec*) {}
    virtual void WriteImage(RFileSpec*) {}
    // Each argument goes in and comes out: the document takes the given ones and hands
    // back its own. Here only the title is exchanged.
    virtual void ExchangeState(TImage*& image, int16_t& zoom, RString& title,
                               uint32_t& paletteWord1, uint32_t& paletteWord2);
    virtual void DisposeImage(TImage*) {}
    virtual int16_t GetFormatIndex() { return 1; }
    virtual void SetFileFormat(uint32_t type, uint32_t creator, PlugInRecord* record,
                               bool forceOptions, bool keepOptions);
    // Deletes the scratch folder's file of the scratch name; -36 when that fails.
    virtual void DeleteScratchFile();

    // A stop request for the running operation; nothing while idle.
    void RequestCancel() override;
    bool TestAndClearCancel();
    void SetScratchFile(bool scratch) { scratchFile_ = scratch ? 1 : 0; }
    bool IsScratchFile() const { return scratchFile_ != 0; }
    // For a render job drawing into the document from its own thread.
    void StartRenderActivity();
    void EndRenderActivity();
    // Starts the filter as a background operation (at once with filter-directly); the
    // filter shows its dialog when there are no parameters. Takes over the parameters.
    void StartFilter(PlugInRecord& filter, PlugInHandle parameters, bool disposeOnCommit);
    // Starts new image settings as a background operation; takes over the settings.
    void StartImageSettings(EnhanceSettings* settings);

    uint32_t GetFormatType() const { return formatType_; }
    uint32_t GetCreator() const { return creator_; }
    bool IsBatch() const { return batch_ != 0; }
    // A batch document's operations report no failure: the first one is kept for the job
    // that runs them, which takes it here once the operation has ended.
    std::optional<CaughtFailure> TakeBatchFailure();
    bool HasPrefixedTitle() const { return prefixedTitle_ != 0; }
    void SetOpenDirectly(bool direct) { openDirectly_ = direct ? 1 : 0; }
    void SetSaveDirectly(bool direct) { saveDirectly_ = direct ? 1 : 0; }
    void SetFilterDirectly(bool direct) { filterDirectly_ = direct ? 1 : 0; }
    bool FiltersDirectly() const { return filterDirectly_ != 0; }
    void SetBusy(bool busy) { busy_ = busy ? 1 : 0; }
    // The thread of the operation that runs now; 0 when none runs in the background.
    int32_t GetOperationThread() const { return operationThread_; }

protected:
    // Runs the body at once when direct, else in a thread named by the item of string
    // list 6170 followed by the text in lower case.
    void StartOperation(bool direct, int16_t nameItem, const RString& text,
                        void (*body)(int32_t, void*), void* record);
    // Yields until the background operation has ended, resuming it when it waits for a
    // window that only the program thread would show.
    void WaitForOperation();
    // The end of every body: the thread's slot, busy cleared.
    void EndOperation(int32_t threadID);

    uint32_t creator_ = 0;
    uint32_t formatType_ = kUnknownType;
    uint8_t busy_ = 0;
    uint8_t cancelRequested_ = 0;
    uint8_t prefixedTitle_ = 0;
    uint8_t batch_ = 0;
    uint8_t openDirectly_ = 0;
    uint8_t saveDirectly_ = 0;
    uint8_t filterDirectly_ = 0;
    uint8_t scratchFile_ = 0;
    RString255 scratchName_;
    // A scratch document's Save As deletes the scratch file once the save succeeded.
    uint8_t deleteScratchOnSave_ = 0;
    int32_t operationThread_ = 0;
    std::optional<CaughtFailure> batchFailure_;

private:
    // The alert of a failure, or for a batch document the kept failure.
    void ReportFailureOf(const CaughtFailure& failure);
    // After a failed save: the file and title the save started from.
    void TakeBackFile(RFileSpec* previous, bool hadFile, const RString& title);
    static void OpenBody(int32_t threadID, void* record);
    static void SaveBody(int32_t threadID, void* record);
    static void FilterBody(int32_t threadID, void* record);
    static void ImageSettingsBody(int32_t threadID, void* record);
    bool RunFilterFromMenu(int32_t number);
};

// What a filter operation runs: the filter, its parameters (none: it shows its dialog),
// and whether the image change disposes the replaced image when committed.
struct FilterRecord {
    TCommonDocument* document = nullptr;
    uint8_t disposeOnCommit = 1;
    PlugInRecord* plugIn = nullptr;
    PlugInHandle parameters = nullptr;
};

// The window of the image module's documents: it stays open while its document is busy
// and says why (alert 6305 for a batch document, 6303 for others).
class TCommonWindow : public RWindow {
public:
    void RequestClose() override;
};

// Shows the busy document's alert and answers true when the document is busy.
bool RefuseCloseWhileBusy(RDocument* document);

// Reports a failure of an operation; a killed thread ends quietly. Alerts are shown by
// the program thread, so a background operation posts its report there.
void ReportOperationFailure(const CaughtFailure& failure);
