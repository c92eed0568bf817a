/*
 * Turns mouse drags in the image view into changes of the document's selection, and hand drags
 * into scrolling. A selection tracker registers with its view and sets the selection mode when it
 * is built, then follows the mouse through TrackMouse. DoIt runs the hooks in a fixed order:
 * PrepareShape, PaintShape, GetShapeBounds and FinishShape. The rectangle needs only the two ends
 * of the drag, while the lasso gathers points on the way and converts them again in DoIt. The view
 * pointer may become null before DoIt, so the code that uses it checks it first.
 */
#include "images/trackers/SelectionTrackers.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/views/TarnoView.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

// Trackers let other cooperative threads run at most this often while the mouse moves.
constexpr int32_t kYieldInterval = 15;

// Limits the value before narrowing it: 40000 becomes 32767, where a plain cast would wrap to
// -25536 and put the point on the other side of the image.
int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Takes the view as a parameter because it runs while the base class is being built, before
// imageView_ is set. A null view, or a scroller without the interface, gives null.
RScrollerInterface* ScrollerOf(TTarnoView* view) {
    return view != nullptr ? dynamic_cast<RScrollerInterface*>(view->GetScroller(true)) : nullptr;
}

}  // namespace

// The document must not be null, since its view is asked for in the initialisers. The view itself
// may be null.
TImageMouseAction::TImageMouseAction(int32_t number, TImageDocument* document,
                                     const LongPoint& point)
    : RMouseAction(number, document, false, false, document, document->GetView(),
                   ScrollerOf(document->GetView()), point),
      document_(document),
      imageView_(document->GetView()) {
    if (imageView_ != nullptr) imageView_->SetTracker(this);
    const uint16_t keys = GetModifierKeys();
    // A true answer from SetMode is what ReplacedSelection reports later; the keys are read once,
    // here, so pressing or letting go of one during the drag changes nothing.
    if (document_->GetSelection().SetMode((keys & kShiftKeyDown) != 0,
                                          (keys & kControlKeyDown) != 0)) {
        replace_ = 1;
        // The old outline goes with the image drawn again.
        if (imageView_ != nullptr) imageView_->Invalidate();
    }
}

TImageMouseAction::~TImageMouseAction() {
    // Another tracker may have taken this one's place in the view, and its registration must stay.
    if (imageView_ != nullptr && imageView_->GetTracker() == this) imageView_->SetTracker(nullptr);
}

// The base class keeps its own pointers to the view and scroller, so they are cleared too. DoIt
// still works afterwards: it paints into the document's selection and skips the redraw.
void TImageMouseAction::DetachView() {
    imageView_ = nullptr;
    view_ = nullptr;
    scroller_ = nullptr;
}

// Converts each coordinate on its own and limits it to 16 bits. Without a view the point comes
// back unscaled, so shapes should be converted while the view is still there.
ShortPoint TImageMouseAction::ToImage(const LongPoint& point) const {
    int32_t v = point.v;
    int32_t h = point.h;
    if (imageView_ != nullptr) {
        imageView_->ViewToImage(&v);
        imageView_->ViewToImage(&h);
    }
    return {Clamp16(h), Clamp16(v)};
}

RMouseAction* TImageMouseAction::TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                                            LongPoint* current, bool changed) {
    // The drag runs inside the event handling, so other cooperative threads get their turn from
    // here.
    YieldCurrentCoThread(kYieldInterval);
    return RMouseAction::TrackMouse(phase, anchor, previous, current, changed);
}

// Carries out the drag. A failure while painting is held until EndPaint has closed the paint, the
// shape is released and the view is marked for redrawing; only then is it raised again. The bounds
// are updated only after a successful paint.
void TImageMouseAction::DoIt() {
    PrepareShape();
    ImageSelection& selection = document_->GetSelection();
    std::optional<CaughtFailure> failure;
    // A click without movement skips the painting, but the shape is still released and the view
    // still redrawn.
    if (HasMoved()) {
        TImageApplication* application = GetImageApplication();
        selection.BeginPaint(application != nullptr ? application->GetTileCache() : nullptr);
        failure = CatchFailure([&] { PaintShape(selection); });
        selection.EndPaint();
        if (!failure) selection.UpdateBounds(GetShapeBounds());
    }
    FinishShape();
    if (imageView_ != nullptr) imageView_->Invalidate();
    if (failure) RaiseFailure(failure->code, failure->message);
}

TRectSelectionAction::TRectSelectionAction(int32_t number, TImageDocument* document,
                                           const LongPoint& point)
    : TImageMouseAction(number, document, point) {}

void TRectSelectionAction::PrepareShape() {
    LongRect rect{GetAnchor().v, GetAnchor().h, GetCurrent().v, GetCurrent().h};
    rect.Normalize();
    // The far edges grow by one in view coordinates, before the conversion, so that the point
    // under the mouse is inside. A drag from row 20 up to row 10 is put in order as 10 to 20 and
    // becomes 10 to 21.
    ++rect.bottom;
    ++rect.right;
    const ShortPoint topLeft = ToImage({rect.top, rect.left});
    const ShortPoint bottomRight = ToImage({rect.bottom, rect.right});
    shape_ = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void TRectSelectionAction::PaintShape(ImageSelection& selection) {
    selection.PaintRect(shape_);
}

TLassoSelectionAction::TLassoSelectionAction(int32_t number, TImageDocument* document,
                                             const LongPoint& point)
    : TImageMouseAction(number, document, point) {}

// Keeps polygon_ and points_ in step: a view point is stored only together with its image pixel.
// Points on the same pixel as the last are dropped, as are those beyond kPolygonCapacity. last_
// means something only while polygon_ is not empty.
void TLassoSelectionAction::AddPoint(const LongPoint& point) {
    const ShortPoint pixel = ToImage(point);
    if (!polygon_.empty() && pixel == last_) return;
    if (polygon_.size() >= kPolygonCapacity) return;
    last_ = pixel;
    polygon_.push_back(pixel);
    points_.push_back(point);
}

RMouseAction* TLassoSelectionAction::TrackMouse(int32_t phase, LongPoint* anchor,
                                                LongPoint* previous, LongPoint* current,
                                                bool changed) {
    RMouseAction* next = TImageMouseAction::TrackMouse(phase, anchor, previous, current, changed);
    // A press starts a new outline at the anchor; later calls add the current point only when the
    // mouse has moved.
    if (phase == kTrackPress) {
        polygon_.clear();
        points_.clear();
        AddPoint(*anchor);
    } else if (changed) {
        AddPoint(*current);
    }
    return next;
}

void TLassoSelectionAction::DrawFeedback(int32_t, const LongPoint&, const LongPoint& previous,
                                         const LongPoint& current, bool changed, bool on) {
    // Only new segments are drawn and none is erased, so the trail stays visible until DoIt has
    // the image drawn again.
    if (!on || !changed || !HasMoved() || imageView_ == nullptr || previous == current) return;
    RGDPort* port = imageView_->GetPort();
    if (port == nullptr) return;
    ShortPoint from;
    ShortPoint to;
    imageView_->LocalToWindowPoint(previous, &from);
    imageView_->LocalToWindowPoint(current, &to);
    port->DrawLine(from.h, from.v, to.h, to.v);
    port->DrawLine(to.h, to.v, to.h, to.v);
}

void TLassoSelectionAction::BuildShape(const LongRect&) {
    // The polygon painted is the one tracked in image pixels; the mask holds the whole
    // image, so nothing outside the visible part needs cutting away.
    polygon_.clear();
    // AddPoint appends to points_, so the loop must run over a separate list; the move empties the
    // member without copying the points.
    const std::vector<LongPoint> points = std::move(points_);
    points_.clear();
    for (const LongPoint& point : points) AddPoint(point);
}

void TLassoSelectionAction::PrepareShape() {
    // Without a view the points could not be scaled again, so the polygon gathered during tracking
    // is used as it stands.
    if (imageView_ != nullptr) BuildShape(imageView_->GetVisibleExtent());
}

void TLassoSelectionAction::PaintShape(ImageSelection& selection) {
    selection.PaintPolygon(polygon_);
}

ShortRect TLassoSelectionAction::GetShapeBounds() {
    // The loop starts from the first point, so an empty polygon is answered with an all-zero
    // rectangle. Points (h 3, v 5) and (h 9, v 2) give top 2, left 3, bottom 5, right 9.
    if (polygon_.empty()) return {};
    ShortRect bounds{polygon_[0].v, polygon_[0].h, polygon_[0].v, polygon_[0].h};
    for (const ShortPoint& point : polygon_) {
        bounds.top = std::min(bounds.top, point.v);
        bounds.left = std::min(bounds.left, point.h);
        bounds.bottom = std::max(bounds.bottom, point.v);
        bounds.right = std::max(bounds.right, point.h);
    }
    return bounds;
}

// The action can live on after DoIt, so the storage is given up here too; GetPolygon answers an
// empty list from then on.
void TLassoSelectionAction::FinishShape() {
    polygon_.clear();
    polygon_.shrink_to_fit();
    points_.clear();
    points_.shrink_to_fit();
}

THandScrollAction::THandScrollAction(int32_t number, TImageDocument* document, RViewInterface* view,
                                     RScrollerInterface* scroller, const LongPoint& point)
    : RScrollByDragMouseAction(number, document, view, scroller, point) {}

RMouseAction* THandScrollAction::TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                                            LongPoint* current, bool changed) {
    // The same yield as in the selection trackers, repeated because this class has another base.
    YieldCurrentCoThread(kYieldInterval);
    return RScrollByDragMouseAction::TrackMouse(phase, anchor, previous, current, changed);
}
