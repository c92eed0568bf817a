/*
 * Keeps one image together with its selection, view and window, and replaces that image safely
 * while background operations work on it. Menu commands for filters and image settings are posted;
 * RunFilter and ApplyImageSettings then build a new image beside the present one and hand it over
 * in a TImageChangeCommand, whose swap comes back through ExchangeState. ImageReady takes over an
 * image that is being read and has the program thread show its window. Code that replaces image_
 * must also point selection_ to the new image, and must stop the view's drawing before it deletes
 * the old one.
 */
#include "images/documents/ImageDocument.h"

#include <memory>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/views/ViewServer.h"
#include "images/Image.h"
#include "images/ImageDrawing.h"
#include "images/app/ImageApplication.h"
#include "images/batch/OutputPath.h"
#include "images/commands/ImageCommands.h"
#include "images/documents/ImageChangeCommand.h"
#include "images/documents/ImageOperations.h"
#include "images/enhance/EnhanceSettings.h"
#include "images/enhance/EnhancementEngine.h"
#include "images/enhance/RgbRaster.h"
#include "images/plugins/FilterRunner.h"
#include "images/plugins/PlugInRecord.h"
#include "images/views/ProgressView.h"
#include "images/views/TarnoView.h"

namespace {

constexpr int16_t kChannelNames = 6103;
constexpr int16_t kNamedChannels = 4;
constexpr int32_t kCommandPrint = 178;
constexpr int16_t kSelectionMenuTexts = 6005;
constexpr int16_t kImageMenuTexts = 6004;

// An 8-bit copy of the 1-bit selection mask, 255 where selected: what filters take.
std::unique_ptr<TImage> FilterMask(TImage& mask, TileCache* cache) {
    auto copy = std::make_unique<TImage>();
    copy->Setup(cache, mask.GetWidth(), mask.GetHeight(), RGB16{}, 8, 1);
    // The rectangle is given as top, left, bottom, right. The result holds one entry per pixel,
    // row after row: in a mask 10 pixels wide, column 3 of row 2 is entry 2 * 10 + 3 = 23.
    const std::vector<uint8_t> selected = ReadMask(
        mask,
        {0, 0, static_cast<int16_t>(mask.GetHeight()), static_cast<int16_t>(mask.GetWidth())});
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        copy->MoveCursor(0, y);
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            copy->WritePixel8(selected[static_cast<size_t>(y) * mask.GetWidth() + x] ? 0xFF : 0);
            // The cursor is not stepped past the last pixel of a row; MoveCursor sets it for the
            // next one.
            if (x + 1 < mask.GetWidth()) copy->StepCursorRight(true);
        }
    }
    return copy;
}

}  // namespace

TImageDocument::TImageDocument(RFileSpec* file, PlugInRecord* format, bool batch)
    : TCommonDocument(file, batch) {
    // The document keeps a copy of its own, which its destructor deletes; the caller's record
    // stays the caller's.
    if (format != nullptr) format_ = format->Clone();
}

TImageDocument::~TImageDocument() {
    // Comes first because the operation's thread may still be using the image and the members
    // released below.
    WaitForOperation();
    // The window goes after the image: its drawing must not outlive the image.
    if (view_ != nullptr) view_->StopDrawing();
    // The last change may hold the image the document no longer shows.
    if (RCommand* last = GetLastCommand()) {
        // Taken off the document before the delete, so that the document does not keep a pointer
        // to a freed command.
        ClearLastCommand();
        delete last;
    }
    selection_.SetImage(nullptr);
    delete image_;
    delete format_;
}

int16_t TImageDocument::GetImageWidth() {
    return image_ != nullptr ? static_cast<int16_t>(image_->GetWidth()) : 0;
}

int16_t TImageDocument::GetImageHeight() {
    return image_ != nullptr ? static_cast<int16_t>(image_->GetHeight()) : 0;
}

int16_t TImageDocument::GetImageDepth() {
    return image_ != nullptr ? image_->GetDepth() : 0;
}

int32_t TImageDocument::GetImageResolution() {
    if (image_ == nullptr) return TCommonDocument::GetImageResolution();
    int32_t h = 0;
    int32_t v = 0;
    image_->GetResolution(&h, &v);
    // The larger of the two directions counts: 72 << 16 across and 144 << 16 down give 144 << 16.
    return h > v ? h : v;
}

TProgressView* TImageDocument::GetProgressView() {
    RWindow* window = view_ != nullptr ? view_->GetWindow() : nullptr;
    if (window == nullptr) return nullptr;
    // Looked up on each call instead of being kept, so no pointer outlives the window. A view of
    // another type under this identifier gives null as well.
    return dynamic_cast<TProgressView*>(window->FindSubview(kProgressIdentifier));
}

void TImageDocument::RefreshWindow() {
    if (view_ == nullptr) return;
    if (RWindow* window = view_->GetWindow()) window->Invalidate();
}

void TImageDocument::SetActivity(int16_t activity) {
    TCommonDocument::SetActivity(activity);
    activity_ = activity;
    if (view_ == nullptr) return;
    // Status views show the activity: the status bar's when there is one, else the
    // window's own. Drawing comes later, from the program thread.
    RView::ClearFocus();
    RWindow* bar = GetApplication() != nullptr ? GetApplication()->GetStatusBar() : nullptr;
    RView* status = bar != nullptr ? bar->FindSubview(0x50537420)  // 'PSt '
                                   : nullptr;
    if (status == nullptr)
        if (RWindow* window = view_->GetWindow())
            status = window->FindSubview(0x53544154);  // 'STAT'
    if (status != nullptr) status->Invalidate();
}

void TImageDocument::DisposeImage(TImage* image) {
    delete image;
}

TImage* TImageDocument::NewImage() {
    return new TImage;
}

// Takes over the image and deletes the one it replaces; null leaves the document without an image.
void TImageDocument::SetImage(TImage* image) {
    // Setting the present image again has to end here, because the code below would delete the
    // image it has just installed.
    if (image == image_) return;
    if (view_ != nullptr) view_->StopDrawing();
    TImage* old = image_;
    image_ = image;
    selection_.SetImage(image);
    // Deleted last, when image_ and the selection already refer to the new image.
    delete old;
}

// Swaps and deletes nothing, which is why the same call serves to do, undo and redo. If the
// document shows A at zoom 0 and the command holds B at zoom 1, the document then shows B at 1 and
// the command holds A at 0; a second call restores both.
void TImageDocument::ExchangeState(TImage*& image, int16_t& zoom, RString& title,
                                   uint32_t& paletteWord1, uint32_t& paletteWord2) {
    TImage* oldImage = image_;
    // Read before SetZoom below changes it; the caller gets this value back.
    const int16_t oldZoom = CurrentZoom();
    TCommonDocument::ExchangeState(image, zoom, title, paletteWord1, paletteWord2);
    image_ = image;
    selection_.SetImage(image);
    if (view_ != nullptr) view_->SetZoom(zoom);
    image = oldImage;
    zoom = oldZoom;
}

int16_t TImageDocument::CurrentZoom() const {
    return view_ != nullptr ? view_->GetZoom() : 0;
}

void TImageDocument::GetOperationTitle(RString& title) {
    RString255 text;
    GetTitle(text);
    TImageApplication* application = GetImageApplication();
    const RString255 none;
    // With prefixedTitle_ set, or without an application object, empty strings stand in for the
    // preferences' prefix and suffix, so the title gets no further decoration from them.
    if (prefixedTitle_ == 0 && application != nullptr)
        DecorateTitle(application->GetPreferences().prefix, text,
                      application->GetPreferences().suffix, title);
    else
        DecorateTitle(none, text, none, title);
}

void TImageDocument::SetUpImage(int32_t width, int32_t height, int16_t planes,
                                int16_t bitsPerPlane) {
    TImageApplication* application = FailIfNull(GetImageApplication());
    // The old image is deleted before the new one is set up, so the two do not exist at once. If
    // the setup fails, the document has no image and the half-made one is freed by its owner here.
    SetImage(nullptr);
    auto image = std::make_unique<TImage>();
    // The depth counts all planes together: 3 planes of 8 bits make 24.
    image->Setup(application->GetTileCache(), width, height, RGB16{0xFFFF, 0xFFFF, 0xFFFF},
                 static_cast<int16_t>(planes * bitsPerPlane), planes);
    SetImage(image.release());
    imageValid_ = 1;
}

void TImageDocument::ShowWithTitle(const RString& title) {
    if (title.GetByteLength() != 0) SetTitle(title);
    // Builds the window if there is none and raises a failure if that does not work, so view_ can
    // be used below without a test.
    MakeWindows(false);
    view_->SetZoom(0);
    RWindow* window = view_->GetWindow();
    RString255 text;
    // Read back from the document, so that an empty argument shows the title it already has.
    GetTitle(text);
    window->SetTitle(text);
    window->Open();
}

void TImageDocument::SetImageChannelName(int32_t index, const std::string& name) {
    FailIfNull(image_)->SetChannelName(index, name);
}

void TImageDocument::RedrawImageRect(const ShortRect& rect) {
    if (view_ == nullptr || image_ == nullptr) return;
    const int16_t zoom = view_->GetZoom();
    auto scaled = [zoom](int16_t value) {
        // Each zoom step is a factor of two: an edge at 10 lands on 40 at zoom 2, and on 2 at zoom
        // -2, where the remainder is dropped.
        return static_cast<int16_t>(zoom >= 0 ? value << zoom : value >> -zoom);
    };
    LongRect local{scaled(rect.top), scaled(rect.left), scaled(rect.bottom), scaled(rect.right)};
    if (!view_->Focus(true)) return;
    ShortRect destination;
    view_->LocalToWindowRect(local, &destination);
    if (RGDPort* port = view_->GetPort()) CopyImageRect(*image_, port, rect, destination, 5, false);
}

int16_t TImageDocument::CountChannels() {
    if (image_ == nullptr) return 0;
    // With several planes each plane counts as a channel; a single plane may hold several, and
    // then the image's format tells how many.
    if (image_->GetPlaneCount() > 1) return image_->GetPlaneCount();
    int16_t channels = 0;
    int16_t bits = 0;
    int16_t planes = 0;
    image_->GetFormat(&channels, &bits, &planes);
    return channels;
}

void TImageDocument::GetChannelLabel(std::string& label) {
    label.clear();
    if (image_ == nullptr) return;
    // Naming a later channel leaves the earlier ones with empty names: those keep their
    // default names.
    const std::string* name = image_->GetChannelName(shownChannel_);
    if (name != nullptr && !name->empty()) {
        label = *name;
        return;
    }
    // Only channels 0 to 3 have default names to look up; a later one without a name of its own
    // keeps the empty label.
    if (shownChannel_ >= kNamedChannels) return;
    RString255 text;
    ReadResourceString(text, kChannelNames, shownChannel_);
    label.assign(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

void TImageDocument::StepChannel(int16_t step) {
    const int16_t count = CountChannels();
    if (count <= 0) return;
    // Adding the count keeps the remainder from going negative, so stepping wraps both ways. With
    // 3 channels, -1 from channel 0 gives (0 - 1 + 3) % 3 = 2, and +1 from channel 2 gives 0. The
    // test above also keeps the divisor from being zero.
    shownChannel_ = static_cast<int16_t>((shownChannel_ + step + count) % count);
    RefreshWindow();
}

void TImageDocument::ChangeZoom(int16_t zoom) {
    // A zoom outside the range is ignored, not clamped, so the zoom commands can pass the current
    // value plus or minus one without a check.
    if (view_ == nullptr || zoom < kSmallestZoom || zoom > kLargestZoom) return;
    view_->SetZoom(zoom);
}

void TImageDocument::MakeWindows(bool show) {
    // The window is built once; later calls can only open it. After RemoveWindow has cleared
    // view_, the next call builds a new one.
    if (view_ == nullptr) {
        RWindow* window = GetViewServer().CreateViewsByID(kWindowTemplate, this);
        if (window == nullptr) RaiseFailure(kFailNullObject, 0);
        if (IsBatch()) window->SetStaggers(false);
        view_ = dynamic_cast<TTarnoView*>(window->FindSubview(kViewIdentifier));
        if (view_ == nullptr) RaiseFailure(kFailNullObject, 0);
        window_ = window;
    }
    if (show) view_->GetWindow()->Open();
}

void TImageDocument::RemoveWindow(RWindow* window) {
    // Both pointers are cleared together, because the view belongs to this window. The other
    // methods take a null view_ to mean that there is nothing to draw or update.
    if (window == window_) {
        window_ = nullptr;
        view_ = nullptr;
    }
    TCommonDocument::RemoveWindow(window);
}

void TImageDocument::OpenWindows() {
    // The reader opens the window once the image exists.
    MakeWindows(imageValid_ != 0);
}

// Makes the document the owner of the image. A reading thread returns from here only after the
// program thread has tried to show the window; without a view there is nothing to wait for.
void TImageDocument::ImageReady(TImage& image) {
    if (&image != image_) {
        if (view_ != nullptr) view_->StopDrawing();
        TImage* old = image_;
        image_ = &image;
        selection_.SetImage(image_);
        delete old;
    }
    imageValid_ = 1;
    SetActivity(kReading);
    if (view_ == nullptr) return;
    RThreadScheduler* scheduler = GetThreadScheduler();
    RWorkerThread* current = scheduler != nullptr ? scheduler->GetCurrentThread() : nullptr;
    // On the program thread the view follows at once; the window opens with the document.
    if (current == nullptr || current == scheduler->GetProgramThread()) return view_->FitToImage();
    // Posted before the suspension, because a suspended thread could no longer post it. The
    // command carries this thread's number and resumes it even when showing the window fails.
    PostCommand(new TShowImageCommand(this, view_, current->GetID()));
    SuspendCoThread(current->GetID());
    AttachProgressView(this);
}

// Returns a new image that the caller owns. Without resampling or added colors a color reduction
// is enough; otherwise the image is enhanced at a working depth and reduced afterwards if the
// target is lower.
TImage* TImageDocument::ConvertImage(TImage& image, const EnhanceSettings& settings) {
    if (settings.resample == 0 && settings.addColors == 0) {
        SetActivity(kConverting);
        return ReduceColors(image, settings.systemPalette != 0, settings.dither != 0,
                            settings.targetDepth, settings.ntsc != 0);
    }
    SetActivity(kResampling);
    const int16_t depth = image.GetDepth();
    int16_t working = depth;
    // Added colors need room: depth 1 works at 8, depth 16 stays at 16, and 2, 4, 8 and 32 work at
    // 32. Plain resampling keeps the image's own depth.
    if (settings.addColors != 0 && (depth == 1 || depth == 16)) working = depth == 1 ? 8 : 16;
    if (settings.addColors != 0 && (depth == 2 || depth == 4 || depth == 8 || depth == 32))
        working = 32;
    // From here on the working depth is at least the target. An 8-bit image with added colors and
    // target 8 is enhanced at 32 and then reduced to 8; a 16-bit one with target 32 is enhanced at
    // 32 and returned as it is.
    if (settings.targetDepth > working) working = settings.targetDepth;
    std::unique_ptr<TImage> enhanced(
        EnhanceImage(image, GetSelectionBounds(), selection_.GetMask(), settings, working));
    if (settings.targetDepth >= working) return enhanced.release();
    SetActivity(kConverting);
    return ReduceColors(*enhanced, settings.systemPalette != 0, settings.dither != 0,
                        settings.targetDepth, settings.ntsc != 0);
}

void TImageDocument::MakeChange(TImageChangeCommand* change, bool direct) {
    // Runs the command at once on the calling thread. Otherwise it is queued, and the document
    // keeps its old image and its activity until the command's DoIt has run.
    if (direct || IsBatch()) return change->Process();
    PostCommand(change);
}

void TImageDocument::ApplyImageSettings(const EnhanceSettings& settings) {
    AttachProgressView(this);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            // Held by a unique_ptr until the command takes it over, so a failure in between frees
            // the new image and leaves the document's own in place.
            std::unique_ptr<TImage> converted(ConvertImage(*FailIfNull(image_), settings));
            ClearOperationProgress(1);
            RString255 title;
            GetOperationTitle(title);
            MakeChange(new TImageChangeCommand(kCommandImageSize, this, converted.release(), title,
                                               CurrentZoom(), true),
                       false);
        })) {
        // No command will run DoIt after a failure, so the progress and the activity are reset
        // here before the failure goes on to the caller.
        ClearOperationProgress(1);
        SetActivity(kIdle);
        RaiseFailure(failure->code, failure->message);
    }
}

void TImageDocument::RunFilter(FilterRecord& record) {
    SetActivity(kFiltering);
    AttachProgressView(this);
    TImageApplication* application = FailIfNull(GetImageApplication());
    TImage& source = *FailIfNull(image_);
    // The filter writes into a separate image; if it fails or is cancelled with a failure, this
    // one is freed and the document still has its source.
    std::unique_ptr<TImage> destination(NewImage());
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        std::unique_ptr<TImage> mask;
        if (selection_.HasMask())
            mask = FilterMask(*selection_.GetMask(), application->GetTileCache());
        FormatCallOptions options;
        options.abort = IsOperationCancelled;
        options.progress = OperationProgressProc;
        options.maxData = application->GetPlugInMemoryAllowance();
        FilterRequest request;
        // Without ready parameters the filter asks for them; with parameters it runs without
        // asking.
        request.askParameters = record.parameters == nullptr;
        request.run = true;
        request.maxSpace = options.maxData;
        RunFilterPlugIn(*record.plugIn, source, destination, mask.get(), GetSelectionBounds(),
                        application->GetTileCache(), options, record.parameters, request);
        ClearOperationProgress(0xFFFF);
        RString255 title;
        GetOperationTitle(title);
        // The command now holds the new image and, after the swap, the replaced one. With
        // disposeOnCommit 0 it deletes neither, and whoever started the filter has to keep track
        // of them.
        auto* change = new TImageChangeCommand(kCommandFilter, this, destination.release(), title,
                                               CurrentZoom(), record.disposeOnCommit != 0);
        MakeChange(change, FiltersDirectly());
    });
    if (!failure) return;
    ClearOperationProgress(0xFFFF);
    SetActivity(kIdle);
    RaiseFailure(failure->code, failure->message);
}

namespace {

// The item's position when the command is one of the export submenu's or the flat Export
// item (0 for that one); -1 for any other command.
int32_t ExportItemOf(int32_t number) {
    TImageApplication* application = GetImageApplication();
    if (application == nullptr) return -1;
    // The Image menu's Export... does what the plug-in menu's flat item does.
    if (number == kCommandExport) return 0;
    if (!IsMenuItemCommand(number)) return -1;
    int16_t menuID = 0;
    int16_t item = 0;
    CommandToMenuItem(number, &menuID, &item);
    // Items count from 1, and the same number picks the plug-in from the list; separators or items
    // beyond the list's end do not match.
    if (menuID == TImageApplication::kExportMenuID && item >= 1 &&
        item <= application->GetExportPlugIns().Count())
        return item;
    // The flat item is the third after the menu's base items: with a base count of 4 it is item 7.
    // PrepareMenus computes the same position, so the two must change together.
    const bool flatItem = menuID == application->GetPlugInMenuID() &&
                          item == application->GetPlugInMenuBaseCount() + 3;
    return flatItem ? 0 : -1;
}

}  // namespace

bool TImageDocument::DoMenuCommand(int32_t number) {
    // Exports are tested first because their numbers are worked out from menus at run time and
    // cannot be cases of the switch.
    if (const int32_t item = ExportItemOf(number); item >= 0) {
        if (item == 0) {
            PostCommand(new TExportCommand(this));
        } else if (!IsBusy()) {
            const PointerList& plugIns = GetImageApplication()->GetExportPlugIns();
            ExportImage(*static_cast<PlugInRecord*>(plugIns.At(item)));
        }
        // An export chosen while the document is busy also counts as handled: it does nothing and
        // is not passed on.
        return true;
    }
    switch (number) {
        case kCommandFilter:
        case kCommandRepeatFilter:
            // Only posted here, so the filter starts after this menu call has returned.
            PostCommand(new TFilterCommand(number, this));
            return true;
        case kCommandImageSize:
        case kCommandImageMode:
        case kCommandRepeatImageMode:
            PostCommand(new TImageModeCommand(number, this));
            return true;
        case kCommandNextChannel:
            StepChannel(1);
            return true;
        case kCommandPreviousChannel:
            StepChannel(-1);
            return true;
        case kCommandZoomIn:
            ChangeZoom(static_cast<int16_t>(CurrentZoom() + 1));
            return true;
        case kCommandZoomOut:
            ChangeZoom(static_cast<int16_t>(CurrentZoom() - 1));
            return true;
        case kCommandActualSize:
            if (view_ != nullptr) {
                if (view_->GetZoom() != 0) view_->SetZoom(0);
                view_->FitToImage();
            }
            return true;
        default:
            return TCommonDocument::DoMenuCommand(number);
    }
}

void TImageDocument::PrepareMenus() {
    EnableCommand(kCommandActualSize, true);
    EnableCommand(kCommandZoomIn, true);
    EnableCommand(kCommandZoomOut, true);
    const bool selected = HasSelection();
    const int16_t texts = selected ? kSelectionMenuTexts : kImageMenuTexts;
    SetCommandTextFromStrings(kCommandImageMode, texts, 1, 1, false);
    SetCommandTextFromStrings(kCommandFilter, texts, 2, 2, false);
    SetCommandTextFromStrings(kCommandRepeatFilter, texts, 3, 3, false);
    // The common part enables the filter commands only while the document is idle.
    TCommonDocument::PrepareMenus();
    // Comes after the common part, so that its setting cannot override this one: the image size is
    // not offered while there is a selection.
    if (selected) EnableCommand(kCommandImageSize, false);
    if (IsBusy()) EnableCommand(kCommandPrint, false);
    TImageApplication* application = GetImageApplication();
    const bool idle = !IsBusy();
    if (application != nullptr) {
        EnableCommand(kCommandRepeatImageMode, idle && application->HasLastSettings());
        const bool exports = idle && application->GetExportPlugIns().Count() > 0;
        const auto flatItem = static_cast<int16_t>(application->GetPlugInMenuBaseCount() + 3);
        // Exports need an idle document and at least one export plug-in; the flat item, Export and
        // the submenu's items follow the same condition.
        EnableCommand(MenuItemToCommand(application->GetPlugInMenuID(), flatItem), exports);
        EnableCommand(kCommandExport, exports);
        if (application->GetPreferences().hierarchicalMenus != 0)
            for (int16_t item = 1; item <= CountMenuItems(TImageApplication::kExportMenuID); ++item)
                EnableCommand(MenuItemToCommand(TImageApplication::kExportMenuID, item), exports);
    }
    // With one channel or none, stepping would lead back to the same place.
    const bool channels = CountChannels() > 1;
    EnableCommand(kCommandNextChannel, channels);
    EnableCommand(kCommandPreviousChannel, channels);
}
