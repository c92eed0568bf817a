/*
 * Shows a document's image at a power-of-two zoom, turns presses into zooming, scrolling or
 * selecting, and prints the image. Draw only fills a record with the image, the port and matching
 * rectangles and starts a thread, whose DrawRecordNow copies the pixels; without a scheduler Draw
 * copies at once. Both use the same record, so StopDrawing has to come before a change to it or to
 * the zoom. DoIdle moves the dashed selection outline by inverting pixels, outside that thread.
 * MouseDown acts on the answer of GetCursorID, so that cursor and action agree.
 */
#include "images/views/TarnoView.h"

#include <algorithm>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/application/RApplication.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/printing/TPrintBehavior.h"
#include "framework/toolbars/ToolbarList.h"
#include "images/Image.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/trackers/SelectionTrackers.h"
#include "images/views/PrintFitting.h"
#include "platform/ports/RGDPort.h"
#include "platform/printing/RPrinter.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr int16_t kOperationNames = 6170;
constexpr int16_t kDrawingNameItem = 4;
constexpr int32_t kTransferDither = 5;
// DoIdle wraps the phase at 8, one dash and one gap of this length; the two numbers have to change
// together.
constexpr int16_t kDashLength = 4;

// Both recognises tool commands and enables their menu items, so a new tool belongs here as well
// as in GetCursorID.
constexpr int16_t kTools[] = {TTarnoView::kRectTool,   TTarnoView::kLassoTool,
                              TTarnoView::kZoomTool,   TTarnoView::kHandTool,
                              TTarnoView::kZoomInTool, TTarnoView::kZoomOutTool};

bool IsToolCommand(int32_t number) {
    for (int16_t tool : kTools)
        if (tool == number) return true;
    return false;
}

// Reducing rounds down: a length of 100 at zoom -3 gives 12.
int32_t Zoomed(int32_t length, int16_t zoom) {
    return zoom >= 0 ? length << zoom : length >> -zoom;
}

bool IsEmptyRect(const ShortRect& rect) {
    return rect.bottom <= rect.top || rect.right <= rect.left;
}

// The zoomed value has to fit 16 bits: 2000 at zoom 4 gives 32000, close to the limit.
int16_t ZoomedShort(int16_t value, int16_t zoom) {
    return static_cast<int16_t>(Zoomed(value, zoom));
}

// The image pixels that a window rectangle inside the zoomed image shows, taken whole, and
// where they lie in the window. Their sizes differ by exactly the zoom's power of two, so
// the drawing scales by the zoom and every pixel lands on its place; a plain proportional
// mapping of an update that cuts through zoomed pixels gives other ratios.
void MapToWholePixels(const ShortRect& window, const ShortPoint& origin, int16_t zoom,
                      const ShortRect& imageFrame, ShortRect* source, ShortRect* destination) {
    // Rounds the start down and the end up to whole pixels. At zoom 2, window offsets 5 to 10 give
    // pixels 1 to 3, which lie at offsets 4 to 12. At zoom -2 the same offsets give pixels 20 to
    // 40 and map back to 5 to 10.
    auto near = [zoom](int32_t offset) { return zoom >= 0 ? offset >> zoom : offset << -zoom; };
    auto far = [zoom](int32_t offset) {
        return zoom >= 0 ? (offset + (1 << zoom) - 1) >> zoom : offset << -zoom;
    };
    *source = {
        static_cast<int16_t>(near(window.top - origin.v)),
        static_cast<int16_t>(near(window.left - origin.h)),
        static_cast<int16_t>(std::min<int32_t>(far(window.bottom - origin.v), imageFrame.bottom)),
        static_cast<int16_t>(std::min<int32_t>(far(window.right - origin.h), imageFrame.right))};
    *destination = {static_cast<int16_t>(origin.v + Zoomed(source->top, zoom)),
                    static_cast<int16_t>(origin.h + Zoomed(source->left, zoom)),
                    static_cast<int16_t>(origin.v + Zoomed(source->bottom, zoom)),
                    static_cast<int16_t>(origin.h + Zoomed(source->right, zoom))};
}

// One side of the outline, dashed from its start by the phase: a dash is drawn where
// (distance + phase) / dash length is even.
void DrawDashedLine(RGDPort& port, int16_t h1, int16_t v1, int16_t h2, int16_t v2, int16_t phase) {
    const int32_t dh = h2 > h1 ? 1 : h2 < h1 ? -1 : 0;
    const int32_t dv = v2 > v1 ? 1 : v2 < v1 ? -1 : 0;
    // The distance to the last pixel, which is drawn too, so a line of one pixel has length 0 and
    // still makes one pass. Lines run along one axis only.
    const int32_t length = dh != 0 ? (h2 - h1) * dh : (v2 - v1) * dv;
    // Each pass covers one dash or gap, cut at the line's end. With phase 2 and length 9, pixels 0
    // to 1 are drawn, 2 to 5 left out and 6 to 9 drawn.
    for (int32_t start = 0; start <= length;) {
        const int32_t run = kDashLength - (start + phase) % kDashLength;
        const bool on = ((start + phase) / kDashLength) % 2 == 0;
        const int32_t end = start + run - 1 < length ? start + run - 1 : length;
        if (on)
            port.DrawLine(static_cast<int16_t>(h1 + dh * start),
                          static_cast<int16_t>(v1 + dv * start),
                          static_cast<int16_t>(h1 + dh * end), static_cast<int16_t>(v1 + dv * end));
        start = end + 1;
    }
}

}  // namespace

// Zoom 3 gives "8:1", zoom -2 gives "1:4" and zoom 0 gives "1:1".
void GetMagnificationText(int16_t zoom, RString& text) {
    const int32_t enlarged = zoom > 0 ? 1 << zoom : 1;
    const int32_t reduced = zoom < 0 ? 1 << -zoom : 1;
    const std::string value = std::to_string(enlarged) + ":" + std::to_string(reduced);
    text.AssignNulTerminated(value.c_str());
}

TTarnoView::TTarnoView() : record_(std::make_unique<DrawRecord>()) {}

TTarnoView::~TTarnoView() {
    // The drawing thread holds a plain pointer to this view and uses its record, so it has to end
    // before either goes.
    StopDrawing();
    // A running tracker belongs to the framework, which deletes it when tracking ends.
    if (tracker_ != nullptr) tracker_->DetachView();
}

// Null without a document or with one of another class; callers check for it.
TImageDocument* TTarnoView::GetImageDocument() const {
    return dynamic_cast<TImageDocument*>(GetDocument());
}

// Clears the number here because a killed thread does not reach the line in DrawingBody that does
// so. A thread that has already ended is not killed again.
void TTarnoView::StopDrawing() {
    const int32_t thread = drawingThread_;
    drawingThread_ = 0;
    if (thread != 0 && CoThreadExists(thread)) KillCoThread(thread, 0);
}

// Takes the zoom unchecked, so callers keep it between kSmallestZoom and kLargestZoom. The new
// value is stored first because FitToImage computes the size from it, and the drawing is stopped
// because its rectangles belong to the old zoom.
void TTarnoView::SetZoom(int16_t zoom) {
    zoom_ = zoom;
    StopDrawing();
    FitToImage();
    if (RWindow* window = GetWindow()) {
        if (auto* text = dynamic_cast<RStaticText*>(window->FindSubview(kMagnificationID))) {
            RString255 magnification;
            GetMagnificationText(zoom_, magnification);
            text->SetText(magnification, true);
        }
    }
    Invalidate();
    // Called last, when the view already has its new size.
    if (zoomCallback_ != nullptr) zoomCallback_(zoom_, zoomCallbackData_);
}

void TTarnoView::SetZoomCallback(ZoomCallback callback, void* data) {
    zoomCallback_ = callback;
    zoomCallbackData_ = data;
}

void TTarnoView::FitToImage() {
    SetSize(GetZoomedImageSize(), true);
    // A new size moves the view to the centre of its scroller's room again.
    RecomputeFrame(true);
}

LongPoint TTarnoView::GetZoomedImageSize() {
    TImageDocument* document = GetImageDocument();
    if (document == nullptr) return {};
    const auto height = static_cast<uint16_t>(document->GetImageHeight());
    const auto width = static_cast<uint16_t>(document->GetImageWidth());
    return {Zoomed(height, zoom_), Zoomed(width, zoom_)};
}

// Finds the nearest pixel edge while enlarged, not the pixel under the point: at zoom 2, 5 gives 1
// but 6 gives 2. At zoom -2, 5 gives 20.
void TTarnoView::ViewToImage(int32_t* coordinate) const {
    if (zoom_ > 0)
        *coordinate = (*coordinate + (1 << (zoom_ - 1))) >> zoom_;
    else
        *coordinate = *coordinate << -zoom_;
}

void TTarnoView::ImageToViewRect(const ShortRect& rect, ShortRect* out) const {
    *out = {ZoomedShort(rect.top, zoom_), ZoomedShort(rect.left, zoom_),
            ZoomedShort(rect.bottom, zoom_), ZoomedShort(rect.right, zoom_)};
}

// Goes to image pixels and back, so at zoom 2 a coordinate of 6 moves to 8 and 5 moves to 4. At
// actual size or reduced the point stays as it is.
void TTarnoView::SnapPoint(LongPoint* point) const {
    if (zoom_ <= 0) return;
    ViewToImage(&point->v);
    ViewToImage(&point->h);
    point->v <<= zoom_;
    point->h <<= zoom_;
}

void TTarnoView::GetLayoutFrame(LongRect* frame) {
    LongPoint offset;
    if (RView* superview = GetSuperview()) {
        LongRect extent;
        superview->GetLocalExtent(&extent);
        // Each axis is centred on its own: a width of 200 in a room of 500 puts the left edge at
        // 150.
        const int32_t height = extent.bottom - extent.top;
        const int32_t width = extent.right - extent.left;
        const LongPoint& size = GetSize();
        if (size.v < height) offset.v = (height - size.v) / 2;
        if (size.h < width) offset.h = (width - size.h) / 2;
    }
    const LongPoint& size = GetSize();
    *frame = {offset.v, offset.h, offset.v + size.v, offset.h + size.h};
}

void TTarnoView::ComputeFrame(LongRect* rect) {
    GetLayoutFrame(rect);
}

void TTarnoView::SuperviewFrameChanged(const LongRect&, const LongRect&, bool invalidate) {
    // The centring depends on the superview's extent, so the frame is worked out anew when that
    // changes.
    RecomputeFrame(invalidate);
}

void TTarnoView::Draw(const LongRect& rect) {
    TImageDocument* document = GetImageDocument();
    if (document == nullptr || !document->IsImageValid() || document->GetImage() == nullptr) return;
    // Makes the next DoIdle skip its erasing pass, which would otherwise invert an outline that
    // the redraw has painted over.
    outlineShown_ = 0;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        // The running drawing uses the record: it goes before the record changes.
        StopDrawing();
        DrawRecord& record = *record_;
        ShortRect destination;
        LocalToWindowRect(rect, &destination);
        record.updateRegion.AddRect(destination);
        // A drawing stopped before its end leaves its area in the region, so these bounds cover
        // that area as well as the new rectangle.
        record.updateRegion.GetBounds(&destination);
        TImage& image = *document->GetImage();
        const LongPoint zoomed = GetZoomedImageSize();
        const ShortRect zoomedFrame{0, 0, static_cast<int16_t>(zoomed.v),
                                    static_cast<int16_t>(zoomed.h)};
        const ShortRect imageFrame{0, 0, static_cast<int16_t>(image.GetHeight()),
                                   static_cast<int16_t>(image.GetWidth())};
        // The zoomed image lies in the window from the view's origin on.
        ShortPoint origin;
        LocalToWindowPoint({0, 0}, &origin);
        const ShortRect zoomedInWindow{origin.v, origin.h,
                                       static_cast<int16_t>(origin.v + zoomedFrame.bottom),
                                       static_cast<int16_t>(origin.h + zoomedFrame.right)};
        ShortRect inside;
        // Keeps offsets from the origin at zero or more and within the zoomed image, as
        // MapToWholePixels needs.
        destination.Intersection(&inside, zoomedInWindow);
        destination = inside;
        if (IsEmptyRect(inside))
            record.source = {};
        else
            MapToWholePixels(inside, origin, zoom_, imageFrame, &record.source, &destination);
        record.image = &image;
        record.view = this;
        record.port = GetPort();
        record.destination = destination;
        record.options = ImageDrawOptions{};
        TImageApplication* application = GetImageApplication();
        const bool dither = application != nullptr && application->GetPreferences().dithering != 0;
        record.options.mode = dither ? kTransferDither : 0;
        record.options.yield = true;
        record.options.fill = false;
        // The source and destination cover the region's bounds, which can be larger than the
        // region itself. The pointer stays good after Draw returns because the region lives in the
        // record.
        record.options.maskRegion = &record.updateRegion;
        record.options.channel = document->GetShownChannel();
        // Leaves only the lambda, with the record filled; the direct drawing follows below,
        // outside this CatchFailure.
        if (GetThreadScheduler() == nullptr) return;
        RString255 name;
        ReadResourceString(name, kOperationNames, kDrawingNameItem);
        RString255 title;
        document->GetTitle(title);
        std::string lower(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        name.Append(RString255(lower.c_str()));
        // The number is kept so that a later Draw, a zoom change or the destructor can end this
        // thread.
        drawingThread_ = CreateCoThread(name.GetBuffer(), nullptr, kDrawingStackSize, DrawingBody,
                                        this, this, 0);
    });
    // Without a scheduler the drawing runs here, reporting its own failure once.
    if (!failure && GetThreadScheduler() == nullptr) return DrawRecordNow();
    if (!failure || failureReported_ != 0) return;
    // Set before raising, since nothing after a raise that leaves the method would run.
    failureReported_ = 1;
    RaiseFailure(failure->code, failure->message);
}

void TTarnoView::DrawingBody(int32_t threadID, void* argument) {
    auto* view = static_cast<TTarnoView*>(argument);
    if (RThreadScheduler* scheduler = GetThreadScheduler()) {
        // Gives way before the copying starts, so a Draw that comes in the meantime can replace
        // this thread before it has drawn.
        scheduler->RequestSwitch(nullptr);
        YieldCoThreads(0);
    }
    view->DrawRecordNow();
    // A newer Draw may have stored another thread's number, which must not be cleared here.
    if (view->drawingThread_ == threadID) view->drawingThread_ = 0;
}

// Runs in the drawing thread or straight from Draw. An empty source or a missing port ends it with
// the pending region untouched.
void TTarnoView::DrawRecordNow() {
    DrawRecord& record = *record_;
    if (IsEmptyRect(record.source) || record.port == nullptr) return;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        CopyImageRectWithOptions(*record.image, record.port, record.source, record.destination,
                                 record.options);
        // Reached only when the copy succeeds. After a failure or a kill the region keeps its area
        // for the next Draw, and the failure flag keeps its value.
        record.updateRegion.SetEmpty();
        failureReported_ = 0;
    });
    if (!failure) return;
    // A kill is passed on so that the thread can end, and does not count as a reported failure.
    if (failure->code == kFailThreadKilled) RaiseFailure(failure->code, failure->message);
    if (failureReported_ != 0) return;
    failureReported_ = 1;
    RaiseFailure(failure->code, failure->message);
}

void TTarnoView::DrawSelectionOutline() {
    TImageDocument* document = GetImageDocument();
    RGDPort* port = GetPort();
    if (document == nullptr || port == nullptr || !document->HasSelection()) return;
    ShortRect bounds;
    ImageToViewRect(document->GetSelectionBounds(), &bounds);
    ShortRect window;
    LocalToWindowRect({bounds.top, bounds.left, bounds.bottom, bounds.right}, &window);
    // A small selection can vanish when reduced: pixels 0 to 3 at zoom -2 become 0 to 0.
    if (IsEmptyRect(window)) return;
    port->SetPen(RGDPort::kPenInverting, RGDPort::kPenSolid, 1, 0, 0, 0);
    const auto right = static_cast<int16_t>(window.right - 1);
    const auto bottom = static_cast<int16_t>(window.bottom - 1);
    // The sides share no corner pixel, because inverting one twice would restore it. A window
    // rectangle 6 wide and 4 high takes 6 pixels on top, 3 on the right, 5 at the bottom and 2 on
    // the left: 16, each once. The conditions drop sides that a height or width of one or two
    // leaves without pixels of their own.
    DrawDashedLine(*port, window.left, window.top, right, window.top, outlinePhase_);
    if (bottom > window.top) {
        DrawDashedLine(*port, right, static_cast<int16_t>(window.top + 1), right, bottom,
                       outlinePhase_);
        if (right > window.left) {
            DrawDashedLine(*port, static_cast<int16_t>(right - 1), bottom, window.left, bottom,
                           outlinePhase_);
            if (bottom - 1 > window.top)
                DrawDashedLine(*port, window.left, static_cast<int16_t>(bottom - 1), window.left,
                               static_cast<int16_t>(window.top + 1), outlinePhase_);
        }
    }
    // Puts the copying pen back, so that later drawing in this port does not invert.
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, 0, 0, 0);
}

void TTarnoView::DrawSelectionOutlineIn() {
    if (!Focus(true)) return;
    DrawSelectionOutline();
}

bool TTarnoView::DoIdle(int32_t) {
    // Without focus neither the phase nor the shown flag changes, so the outline on screen can
    // still be erased in its own phase later.
    if (!Focus(true)) return false;
    // The outline drawn in the old phase is inverted away before the next phase shows.
    if (outlineShown_ != 0) DrawSelectionOutline();
    outlinePhase_ = static_cast<int16_t>((outlinePhase_ + 1) % 8);
    DrawSelectionOutline();
    TImageDocument* document = GetImageDocument();
    outlineShown_ = document != nullptr && document->HasSelection() ? 1 : 0;
    return false;
}

bool TTarnoView::DoMenuCommand(int32_t number) {
    if (IsToolCommand(number)) {
        SelectToolInToolbars(static_cast<int16_t>(number), true);
        return true;
    }
    return RView::DoMenuCommand(number);
}

void TTarnoView::HandlePrepareMenus() {
    // The print behaviour enables Print and Page Setup while a printer exists; a busy
    // document takes them away.
    RView::HandlePrepareMenus();
    TImageDocument* document = GetImageDocument();
    if (document == nullptr || document->IsBusy()) {
        EnableCommand(TPrintBehavior::kPrintCommand, false);
        EnableCommand(TPrintBehavior::kPageSetupCommand, false);
    }
    // The tools stay available even without a document or while it is busy.
    for (int16_t tool : kTools) EnableCommand(tool, true);
}

// Prints when the behaviour passed in is a print behaviour that has a printer; others are ignored.
void TTarnoView::ReservedHookA(RBehavior* behavior) {
    auto* print = dynamic_cast<TPrintBehavior*>(behavior);
    if (print == nullptr || print->GetPrinter() == nullptr) return;
    PrintImage(*print->GetPrinter());
}

// Draws the whole image directly, without the record, the thread or the view's zoom.
void TTarnoView::PrintImage(RPrinter& printer) {
    TImageDocument* document = GetImageDocument();
    if (document == nullptr || document->GetImage() == nullptr) return;
    TImage& image = *document->GetImage();
    PrintPage page;
    // Without a printable rectangle the whole paper is the page. The entries run top, left,
    // bottom, right.
    if (printer.GetPrintableRect(page.rect) == 0) {
        FixedNumber width = 0;
        FixedNumber height = 0;
        printer.GetPaperSize(&width, &height);
        page.rect[0] = 0;
        page.rect[1] = 0;
        page.rect[2] = height;
        page.rect[3] = width;
    }
    // The job port's origin is the printable rectangle's corner.
    page.rect[2] = WrapLong(int64_t{page.rect[2]} - page.rect[0]);
    page.rect[3] = WrapLong(int64_t{page.rect[3]} - page.rect[1]);
    // Cleared only after the subtractions above, which still need the old corner.
    page.rect[0] = 0;
    page.rect[1] = 0;
    page.dpi = printer.GetDeviceCapability();
    int32_t h = 0;
    int32_t v = 0;
    image.GetResolution(&h, &v);
    const ShortRect destination = FitImageToPage(page, image.GetWidth(), image.GetHeight(), h);
    RGDPort* port = printer.GetJobPort();
    if (port == nullptr || IsEmptyRect(destination)) return;
    const ShortRect source{0, 0, static_cast<int16_t>(image.GetHeight()),
                           static_cast<int16_t>(image.GetWidth())};
    // Printing dithers whatever the preference says, unlike Draw.
    CopyImageRectExactly(image, port, source, destination, kTransferDither);
}

int16_t TTarnoView::GetCursorID() {
    const bool alt = (GetModifierKeys() & kAltKeyDown) != 0;
    // The limits are kept here: at zoom 4 zooming in, and at zoom -4 zooming out, gives
    // kNoZoomCursor, which MouseDown does not turn into a zoom. Alt swaps the two directions.
    auto zoomIn = [this] { return zoom_ < kLargestZoom ? kZoomInCursor : kNoZoomCursor; };
    auto zoomOut = [this] { return zoom_ >= kSmallestZoom + 1 ? kZoomOutCursor : kNoZoomCursor; };
    switch (GetCurrentToolCommand()) {
        case kRectTool:
            return kRectCursor;
        case kLassoTool:
            return kLassoCursor;
        case kZoomTool:
        case kZoomInTool:
            return alt ? zoomOut() : zoomIn();
        case kZoomOutTool:
            return alt ? zoomIn() : zoomOut();
        case kHandTool:
            return kHandCursor;
        default:
            return RView::GetCursorID();
    }
}

void TTarnoView::ZoomAt(const LongPoint& point, int16_t step) {
    RView* scroller = GetScroller(true);
    auto* scrolling = dynamic_cast<RScrollerInterface*>(scroller);
    LongPoint translation;
    // Read before SetZoom, which resizes the view and may move the scroller.
    if (scrolling != nullptr) scrolling->GetTranslation(&translation);
    SetZoom(static_cast<int16_t>(zoom_ + step));
    if (scroller == nullptr) return;
    if (step > 0) {
        // One step in doubles the point's place. With the point at 300 and a translation of 200 it
        // shows at 100; afterwards it lies at 600 and a translation of 500 shows it at 100 again.
        scroller->SetTranslation({point.v + translation.v, point.h + translation.h}, true);
    } else {
        const LongPoint& size = scroller->GetSize();
        // Zooming out asks for the point in the middle instead: 600 moves to 300, and in a
        // scroller of 400 a translation of 100 shows it at 200.
        scroller->SetTranslation({(point.v - size.v) >> 1, (point.h - size.h) >> 1}, true);
    }
}

void TTarnoView::MouseDown(const LongPoint& point, REvent* event, void* data) {
    if (IsRightButtonDown()) return;
    TImageDocument* document = GetImageDocument();
    if (document == nullptr) return;
    switch (GetCursorID()) {
        case kHandCursor:
            PostCommand(new THandScrollAction(
                0, document, this, dynamic_cast<RScrollerInterface*>(GetScroller(true)), point));
            return;
        case kZoomInCursor:
            return ZoomAt(point, 1);
        case kZoomOutCursor:
            return ZoomAt(point, -1);
        case kRectCursor:
            PostCommand(new TRectSelectionAction(0, document, point));
            return;
        case kLassoCursor:
            PostCommand(new TLassoSelectionAction(0, document, point));
            return;
        default:
            // Also takes presses under kNoZoomCursor, so a click at a zoom limit leaves the zoom
            // alone.
            RView::MouseDown(point, event, data);
    }
}
