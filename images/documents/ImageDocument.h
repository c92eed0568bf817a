#pragma once
#include <cstdint>
#include <string>

#include "images/documents/CommonDocument.h"
#include "images/documents/ImageSelection.h"

class TImageChangeCommand;
class TTarnoView;

// The document of one bitmap image: the image, its selection and the file-format
// plug-in that reads and writes its file. Every change of the image produces a new image
// that replaces the old one through an undoable image change, so that Undo swaps them
// back; the replaced image lives in the change until it is committed.
class TImageDocument : public TCommonDocument {
public:
    static constexpr uint32_t kClassSignature = 0x494D4443;  // 'IMDC'
    static constexpr int16_t kWindowTemplate = 6000;
    static constexpr uint32_t kViewIdentifier = 0x5441524E;      // 'TARN'
    static constexpr uint32_t kProgressIdentifier = 0x50524F47;  // 'PROG'
    static constexpr int16_t kLargestZoom = 4;
    static constexpr int16_t kSmallestZoom = -4;
    static constexpr int32_t kCommandNextChannel = 6017;
    static constexpr int32_t kCommandPreviousChannel = 6018;
    static constexpr int32_t kCommandZoomIn = 6711;
    static constexpr int32_t kCommandZoomOut = 9712;
    static constexpr int32_t kCommandActualSize = 9472;

    // Takes over the file specification; keeps a copy of the format (none: none).
    TImageDocument(RFileSpec* file, PlugInRecord* format, bool batch);
    ~TImageDocument() override;

    // RDocument and RFileDocument
    uint32_t GetClassSignature() override { return kClassSignature; }
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    void MakeWindows(bool show) override;
    // The image window going first takes its view along.
    void RemoveWindow(RWindow* window) override;
    void OpenWindows() override;
    void AddFileTypes(int32_t command, PointerList* list) override;
    void GetFileTypes(int32_t command, PointerList* types, uint32_t* defaultType) override;
    void SetDefaultFileType(int32_t command, uint32_t type) override;
    void WriteWholeDocument(RFileSpec* file, uint32_t type) override;
    bool AddsToRecentFiles(int32_t command, uint32_t type) override;
    // Kind 1: the format's options were asked for (alert 6009 when it has none); kind 2:
    // a file type was chosen, whose format becomes the document's. 0 goes on, 1 refuses.
    virtual int32_t SaveDialogHook(int32_t kind, uint32_t type);
    // The save dialog's options callback.
    int32_t SaveOptions(int32_t reason, int32_t, const PointerList*, uint32_t type) override {
        return SaveDialogHook(reason, type);
    }

    // TCommonDocument
    int16_t GetShownChannel() override { return shownChannel_; }
    bool HasSelection() override { return selection_.HasMask(); }
    int16_t GetImageWidth() override;
    int16_t GetImageHeight() override;
    int16_t GetImageDepth() override;
    int32_t GetImageResolution() override;
    TProgressView* GetProgressView() override;
    void RefreshWindow() override;
    void SetActivity(int16_t activity) override;
    void ApplyImageSettings(const EnhanceSettings& settings) override;
    void RunFilter(FilterRecord& record) override;
    void ReadImage(RFileSpec* file) override;
    void WriteImage(RFileSpec* file) override;
    void ExchangeState(TImage*& image, int16_t& zoom, RString& title, uint32_t& paletteWord1,
                       uint32_t& paletteWord2) override;
    void DisposeImage(TImage* image) override;
    int16_t GetFormatIndex() override;
    void SetFileFormat(uint32_t type, uint32_t creator, PlugInRecord* record, bool forceOptions,
                       bool keepOptions) override;
    virtual TImage* NewImage();

    // What the reader hands over as soon as the image exists: it becomes the document's,
    // and in the background the window is shown while the plug-in goes on filling it.
    void ImageReady(TImage& image);
    // Start an acquire into the document or an export of its image with a copy of the
    // plug-in, in the background (at once with open- or save-directly). A failed
    // acquire closes the document; a failed export leaves it as it was. Both report
    // the failure's alert, a cancel excepted.
    void AcquireImage(const PlugInRecord& plugIn);
    void ExportImage(const PlugInRecord& plugIn);
    // The title an image change gives the document: the application's prefix and suffix
    // around the title, once; at most 31 characters.
    void GetOperationTitle(RString& title);

    // For a render job drawing into the document: a new white image of the size and
    // planes, the window shown with the title, channel names, and a rectangle of image
    // pixels drawn again at the view's zoom.
    void SetUpImage(int32_t width, int32_t height, int16_t planes, int16_t bitsPerPlane);
    void ShowWithTitle(const RString& title);
    void SetImageChannelName(int32_t index, const std::string& name);
    void RedrawImageRect(const ShortRect& rect);

    int16_t CountChannels();
    void GetChannelLabel(std::string& label);
    ImageSelection& GetSelection() { return selection_; }
    const ShortRect& GetSelectionBounds() const { return selection_.GetBounds(); }
    TImage* GetImage() const { return image_; }
    // Takes over the image, which the selection follows; the old one is deleted.
    void SetImage(TImage* image);
    TTarnoView* GetView() const { return view_; }
    PlugInRecord* GetFormat() const { return format_; }
    int16_t GetActivity() const { return activity_; }
    bool IsImageValid() const { return imageValid_ != 0; }
    void SetImageValid(bool valid) { imageValid_ = valid ? 1 : 0; }
    bool AcquireFailed() const { return acquireFailed_ != 0; }

private:
    // The change made at once when direct, and always for a batch document, whose job
    // saves the changed image as soon as the operation has ended; else on the program
    // thread.
    void MakeChange(TImageChangeCommand* change, bool direct);
    // The image at the settings' size, resolution and depth, through the enhancement
    // engine; the caller owns it.
    TImage* ConvertImage(TImage& image, const EnhanceSettings& settings);
    // The document's format replaced by a copy of the record (the old one deleted).
    void AdoptFormat(const PlugInRecord& record);
    // A copy of the plug-in run by the body as an operation named by the item.
    void StartPlugInRun(const PlugInRecord& plugIn, bool directly, int16_t name,
                        void (*body)(int32_t, void*));
    static void AcquireBody(int32_t threadID, void* record);
    static void ExportBody(int32_t threadID, void* record);
    // The run's cleanup; a cancel is silent, another failure is reported in the background
    // and raised again inline. A failed acquire closes its empty document.
    static void RunPlugIn(int32_t threadID, void* record,
                          void (TImageDocument::*run)(PlugInRecord&), bool closeOnFailure);
    void Acquire(PlugInRecord& plugIn);
    void Export(PlugInRecord& plugIn);
    void ChangeZoom(int16_t zoom);
    void StepChannel(int16_t step);
    int16_t CurrentZoom() const;

    TTarnoView* view_ = nullptr;
    RWindow* window_ = nullptr;
    TImage* image_ = nullptr;
    ImageSelection selection_;
    PlugInRecord* format_ = nullptr;
    int16_t activity_ = kIdle;
    uint8_t imageValid_ = 0;
    int16_t shownChannel_ = 0;
    uint8_t acquireFailed_ = 0;
};
