// Frames, size determiners, coordinate conversions and the mapping to port coordinates.
#include <algorithm>
#include <cstdlib>

#include "framework/drawers/RDrawer.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/views/RView.h"
#include "platform/windows/RNativeWindow.h"

namespace {

// Extents within this range map to the port with the origin alone.
constexpr int32_t kPortRange = 32752;
constexpr int32_t kOriginStep = 1024;

// All four edges must fit, both limits included; the range lies just inside what 16-bit port
// coordinates can hold.
bool WithinPortRange(const LongRect& rect) {
    auto within = [](int32_t value) { return value >= -kPortRange && value <= kPortRange; };
    return within(rect.top) && within(rect.left) && within(rect.bottom) && within(rect.right);
}

// The signed remainder of the magnitude modulo the origin step.
int32_t OriginPart(int32_t value) {
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit value does not fit in
    // 32. For example, -2500 leaves 452 and returns -452.
    const int32_t remainder = static_cast<int32_t>(std::llabs(int64_t{value}) % kOriginStep);
    return value < 0 ? -remainder : remainder;
}

int32_t Length(const LongPoint& size, bool horizontal) {
    return horizontal ? size.h : size.v;
}

ShortRect UnionOf(const ShortRect& a, const ShortRect& b) {
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

}  // namespace

// The frame is in the superview's coordinates. Far edges are summed in 64 bits and then wrapped,
// which avoids signed overflow.
void RView::GetFrame(LongRect* frame) {
    *frame = {location_.v, location_.h, WrapLong(int64_t{location_.v} + size_.v),
              WrapLong(int64_t{location_.h} + size_.h)};
}

void RView::GetLayoutFrame(LongRect* frame) {
    GetFrame(frame);
}

// The extent is the same area in the view's own coordinates: with a translation_ of 30 and a size
// of 100 it runs from 30 to 130.
void RView::GetExtent(LongRect* extent) {
    *extent = {translation_.v, translation_.h, WrapLong(int64_t{translation_.v} + size_.v),
               WrapLong(int64_t{translation_.h} + size_.h)};
}

// Adding this offset turns local into superview coordinates. With a location of 10 and a
// translation_ of 30 it is -20, so local 30, the start of the extent, lands on 10.
void RView::GetCoordinateOffset(LongPoint* offset) {
    location_.Minus(offset, translation_);
}

// Only stores the choices; the frame follows them at the next ComputeFrame.
void RView::SetDeterminers(int32_t horizontal, int32_t vertical) {
    horizontalDeterminer_ = horizontal;
    verticalDeterminer_ = vertical;
}

void RView::StoreFrame(const LongRect& rect) {
    location_ = {rect.top, rect.left};
    rect.GetSize(&size_);
}

// The new frame is stored and mapped before anyone is told, so drawers, the superview and the
// subviews all see it when they ask. Subviews come last and may change their own frames in turn.
void RView::SetFrame(const LongRect& rect, bool invalidate) {
    LongRect oldFrame;
    GetFrame(&oldFrame);
    // An equal frame ends here, which also stops superview and subviews from notifying each other
    // without end.
    if (rect == oldFrame) return;
    StoreFrame(rect);
    ClearFocus();
    ComputePortMapping();
    if (invalidate) InvalidateFrameChange(oldFrame, rect);
    NotifyDrawersOfFrame(oldFrame, rect, invalidate);
    if (superview_ != nullptr) superview_->SubviewFrameChanged(this, oldFrame, rect, invalidate);
    for (int32_t i = 1; i <= subviews_.Count(); ++i)
        GetSubviewAt(i)->SuperviewFrameChanged(oldFrame, rect, invalidate);
}

void RView::NotifyDrawersOfFrame(const LongRect& oldFrame, const LongRect& newFrame,
                                 bool invalidate) {
    if (drawers_ == nullptr || !Focus(true)) return;
    DrawerListIterator drawers(drawers_, false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        drawer->FrameChanged(this, oldFrame, newFrame, invalidate);
}

void RView::SetLocation(const LongPoint& location, bool invalidate) {
    SetFrame({location.v, location.h, WrapLong(int64_t{location.v} + size_.v),
              WrapLong(int64_t{location.h} + size_.h)},
             invalidate);
}

void RView::SetSize(const LongPoint& size, bool invalidate) {
    SetFrame({location_.v, location_.h, WrapLong(int64_t{location_.v} + size.v),
              WrapLong(int64_t{location_.h} + size.h)},
             invalidate);
}

// Works in the superview's mapping, which this frame change leaves alone, so the old and new
// frames can both be converted after the change.
void RView::InvalidateFrameChange(const LongRect& oldFrame, const LongRect& newFrame) {
    if (superview_ == nullptr || !FocusSuperview()) return;
    ShortRect a;
    ShortRect b;
    superview_->LocalToWindowRect(oldFrame, &a);
    superview_->LocalToWindowRect(newFrame, &b);
    ShortRect ag = a;
    ShortRect bg = b;
    AddOutsets(&ag);
    AddOutsets(&bg);
    // A moved corner shifts the whole content, so everything the view and its outsets covered
    // before or cover now is redrawn.
    if (a.top != b.top || a.left != b.left) {
        superview_->InvalidateWindowRect(UnionOf(ag, bg));
        return;
    }
    // The corner stayed: only the strips along the far edges changed.
    const int16_t bottom = std::max(ag.bottom, bg.bottom);
    const int16_t right = std::max(ag.right, bg.right);
    // Strips start at the bare edge and end at the outset one. With an outset of 2, growing from
    // 100 to 140 redraws 100 to 142, which also covers the outset drawn at the old edge.
    if (b.right > a.right) superview_->InvalidateWindowRect({bg.top, a.right, bottom, bg.right});
    if (b.right < a.right) superview_->InvalidateWindowRect({bg.top, b.right, bottom, ag.right});
    if (b.bottom > a.bottom)
        superview_->InvalidateWindowRect({a.bottom, bg.left, bg.bottom, right});
    if (b.bottom < a.bottom)
        superview_->InvalidateWindowRect({b.bottom, bg.left, ag.bottom, right});
}

// Each drawer grows a copy of the original rectangle and the results are united, so outsets of 2
// and 5 give 5 and not 7. Drawers inside the view add nothing.
void RView::AddOutsets(ShortRect* rect) {
    if (drawers_ == nullptr) return;
    const ShortRect original = *rect;
    DrawerListIterator drawers(drawers_, false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next()) {
        if (drawer->IsInside()) continue;
        ShortRect grown = original;
        drawer->AddOutset(&grown);
        *rect = UnionOf(*rect, grown);
    }
}

// Takes the proposed frame in rect and corrects it in place, vertical first. Top and left stay as
// given and the determiner chooses the length, except for centring, which sets all four edges.
void RView::ComputeFrame(LongRect* rect) {
    for (bool horizontal : {false, true}) {
        const int32_t determiner = horizontal ? horizontalDeterminer_ : verticalDeterminer_;
        LongRect layout;
        GetLayoutFrame(&layout);
        // Determiners without a case of their own keep this length, taken from the layout frame.
        int32_t length = layout.GetLength(horizontal);
        switch (determiner) {
            case kFollowSuperview:
                if (superview_ != nullptr) length = Length(superview_->size_, horizontal);
                break;
            case kKeepFarMargin:
                // The length comes from rect itself, because SuperviewFrameChanged has already
                // moved the far edge there.
                length = rect->GetLength(horizontal);
                break;
            case kCentre: {
                *rect = layout;
                // Without a superview there is nothing to centre in, and the layout frame stands.
                if (superview_ == nullptr) return;
                LongPoint size;
                rect->GetSize(&size);
                // Half the spare room goes before the view: a length of 100 in 300 starts at 100.
                // A view longer than its superview starts at 0 instead of a negative position.
                const auto v = static_cast<int32_t>(
                    std::max<int64_t>(0, (int64_t{superview_->size_.v} - size.v) / 2));
                const auto h = static_cast<int32_t>(
                    std::max<int64_t>(0, (int64_t{superview_->size_.h} - size.h) / 2));
                *rect = {v, h, WrapLong(int64_t{v} + size.v), WrapLong(int64_t{h} + size.h)};
                // Centring by either determiner settles both directions, so the loop ends here.
                return;
            }
            case kStoredLength:
                length = Length(size_, horizontal);
                break;
            default:
                break;
        }
        if (horizontal)
            rect->right = WrapLong(int64_t{rect->left} + length);
        else
            rect->bottom = WrapLong(int64_t{rect->top} + length);
    }
}

// The far edge moves by the change in the superview's length: when that goes from 400 to 460, a
// right edge of 380 becomes 440 and the margin stays 20. A superview that only moves changes no
// length.
void RView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                  bool invalidate) {
    if (oldRect == newRect) return;
    LongRect frame;
    GetFrame(&frame);
    // Lengths and edges wrap at 32 bits, as every coordinate sum of views does.
    if (horizontalDeterminer_ == kKeepFarMargin)
        frame.right =
            WrapLong(int64_t{frame.right} + newRect.GetLength(true) - oldRect.GetLength(true));
    if (verticalDeterminer_ == kKeepFarMargin)
        frame.bottom =
            WrapLong(int64_t{frame.bottom} + newRect.GetLength(false) - oldRect.GetLength(false));
    ComputeFrame(&frame);
    LongRect current;
    GetFrame(&current);
    if (frame != current) SetFrame(frame, invalidate);
}

// Called by a subview's SetFrame; a view that lays itself out around its subviews overrides it.
void RView::SubviewFrameChanged(RView*, const LongRect&, const LongRect&, bool) {}

// A changed frame reaches the subviews through SetFrame, which calls their SuperviewFrameChanged.
// Only an unchanged frame needs the loop below to carry the work down.
void RView::RecomputeFrame(bool invalidate) {
    LongRect frame;
    GetFrame(&frame);
    const LongRect old = frame;
    ComputeFrame(&frame);
    if (frame != old) {
        SetFrame(frame, invalidate);
        return;
    }
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->RecomputeFrame(invalidate);
}

void RView::RelayoutTree() {
    RecomputeFrame(false);
    Invalidate();
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->RelayoutTree();
}

void RView::GetPreferredSize(int32_t, ShortPoint* size, bool) {
    size_.ToShortPoint(size);
}

// The point is stored negated, so 30 makes the extent start at -30. Focus and mapping depend on
// translation_ and are renewed before the redraw.
void RView::SetTranslation(const LongPoint& point, bool redraw) {
    LongPoint negated;
    point.Negated(&negated);
    if (translation_ == negated) return;
    translation_ = negated;
    ClearFocus();
    ComputePortMapping();
    if (redraw) Invalidate();
}

// Splits the distance between local and window coordinates into a 16-bit portOrigin_ and a 32-bit
// portOffset_, and clips the visible rectangle. It reads the superview's stored values, so the
// superview must be mapped first.
void RView::ComputePortMapping() {
    const ShortPoint oldOrigin = portOrigin_;
    const LongPoint oldOffset = portOffset_;
    const LongRect oldVisible = visibleRect_;
    LongRect extent;
    GetExtent(&extent);
    if (superview_ == nullptr) {
        portOrigin_ = {};
        portOffset_ = {};
        visibleRect_ = extent;
    } else {
        LongPoint offset;
        GetCoordinateOffset(&offset);
        LongPoint total;
        superview_->portOffset_.Plus(&total,
                                     {superview_->portOrigin_.v, superview_->portOrigin_.h});
        // Subtracting the view's offset continues the superview's sum: below a superview at 0, a
        // view placed at 40 gets -40.
        total.SubtractInPlace(offset);
        // A small extent puts the whole distance in the origin. A larger one keeps only the
        // remainder there: 2500 gives an origin of 452 and an offset of 2048, always a multiple of
        // the step.
        if (WithinPortRange(extent)) {
            total.ToShortPoint(&portOrigin_);
            portOffset_ = {};
        } else {
            const LongPoint origin{OriginPart(total.v), OriginPart(total.h)};
            portOrigin_ = {static_cast<int16_t>(origin.h), static_cast<int16_t>(origin.v)};
            total.Minus(&portOffset_, origin);
        }
        LongRect frame;
        GetFrame(&frame);
        LongRect visible;
        // Clipping is done in the superview's coordinates, which the frame shares; the result is
        // then moved into local ones.
        if (frame.Touches(superview_->visibleRect_))
            frame.Intersection(&visible, superview_->visibleRect_);
        visible.OffsetNegativeInPlace(offset);
        visibleRect_ = visible;
        // Empty results are all stored as the same rectangle, so the comparison below does not
        // take two of them for a change.
        if (visibleRect_.IsEmpty()) visibleRect_ = {};
    }
    // Subviews depend on these three values and their own location, so when none has changed the
    // whole subtree is still right and the walk stops.
    if (portOrigin_ == oldOrigin && portOffset_ == oldOffset && visibleRect_ == oldVisible) return;
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->ComputePortMapping();
}

void RView::LocalToSuper(LongPoint* point) {
    LongPoint offset;
    GetCoordinateOffset(&offset);
    point->AddInPlace(offset);
}

void RView::SuperToLocal(LongPoint* point) {
    LongPoint offset;
    GetCoordinateOffset(&offset);
    point->SubtractInPlace(offset);
}

void RView::LocalToSuperRect(LongRect* rect) {
    LongPoint offset;
    GetCoordinateOffset(&offset);
    rect->OffsetInPlace(offset);
}

void RView::SuperToLocalRect(LongRect* rect) {
    LongPoint offset;
    GetCoordinateOffset(&offset);
    rect->OffsetNegativeInPlace(offset);
}

void RView::LocalToRoot(LongPoint* point) {
    for (RView* view = this; view->superview_ != nullptr; view = view->superview_)
        view->LocalToSuper(point);
}

// Recursion converts from the root inward, since each step needs the point in the superview's
// coordinates.
void RView::RootToLocal(LongPoint* point) {
    if (superview_ == nullptr) return;
    superview_->RootToLocal(point);
    SuperToLocal(point);
}

void RView::GlobalToLocal(LongPoint* point) {
    if (superview_ != nullptr) {
        superview_->GlobalToLocal(point);
        SuperToLocal(point);
        return;
    }
    RNativeWindow* window = GetNativeWindow();
    // Without a window the root leaves the point as it is, and the views below still subtract
    // their offsets.
    if (window == nullptr) return;
    ShortPoint screen;
    point->ToShortPoint(&screen);
    window->ScreenToWindow(&screen);
    // A root view's local coordinates are its window's.
    *point = {screen.v, screen.h};
}

void RView::ScreenToLocal(const ShortPoint& screenPoint, LongPoint* point) {
    *point = {screenPoint.v, screenPoint.h};
    GlobalToLocal(point);
}

// Takes off portOffset_ only, so the result is still relative to portOrigin_. The subtraction
// brings large coordinates back towards the 16-bit range before they are narrowed.
void RView::LocalToWindowPoint(const LongPoint& point, ShortPoint* out) const {
    LongPoint port;
    point.Minus(&port, portOffset_);
    port.ToShortPoint(out);
}

void RView::LocalToWindowRect(const LongRect& rect, ShortRect* out) const {
    LongRect port;
    rect.OffsetNegative(&port, portOffset_);
    port.ToShortRect(out);
}

// The high half is vertical and the low half horizontal, each with its sign: 0xFFF60014 is -10
// down and 20 across. Adding portOffset_ undoes LocalToWindowPoint.
void RView::WindowToLocalPoint(int32_t packed, LongPoint* out) const {
    const LongPoint window{static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16),
                           static_cast<int16_t>(packed & 0xFFFF)};
    window.Plus(out, portOffset_);
}

void RView::WindowToLocalRect(const ShortRect& rect, LongRect* out) const {
    LongRect window;
    window.SetFromShortRect(rect);
    window.Offset(out, portOffset_);
}

void RView::GetVisibleRectInWindow(ShortRect* out) const {
    // An empty rectangle is answered directly, since converting it would give it a position.
    if (visibleRect_.IsEmpty()) {
        *out = {};
        return;
    }
    LocalToWindowRect(visibleRect_, out);
}

void RView::GetExtentInWindow(ShortRect* out) {
    LongRect extent;
    GetExtent(&extent);
    LocalToWindowRect(extent, out);
}
