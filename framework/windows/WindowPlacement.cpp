// Where a window goes: opening, frames and size limits, screen bounds, forcing on screen,
// centring, staggering, zooming and the placement records of the workspace.
#include <algorithm>
#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/toolbox/DialogUnits.h"
#include "platform/toolbox/ScreenGeometry.h"

namespace {

// ForceAxis brings a stray window this far inside the edge, and Zoom leaves this much free on each
// side.
constexpr int32_t kScreenInset = 20;
constexpr int32_t kGrowCorner = 15;
// The grow box's side in template units, scaled like template coordinates; the box keeps
// off the last two pixels.
constexpr int32_t kGrowBoxUnits = 16;
constexpr int32_t kGrowBoxMargin = 2;
// Stagger gives up after this many moves, so a crowded screen cannot keep it looping.
constexpr int kStaggerTries = 50;
constexpr int32_t kStaggerStep = 16;
// One less than the step, so a single step down and right is enough to clear the window that was
// in the way.
constexpr int32_t kStaggerNear = 15;

// Frames come from templates, so their arithmetic wraps instead of overflowing.
int32_t Add(int32_t a, int64_t b) {
    return WrapLong(int64_t{a} + b);
}

// Shared edges count as inside.
bool Contains(const ShortRect& outer, const LongRect& inner) {
    return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
           inner.right <= outer.right;
}

// Runs the change with native updates off, so that it is not sent back to the native window.
template <typename Change>
void WithoutNativeUpdates(bool& allowed, Change&& change) {
    // The earlier value is put back, not simply true, so a call nested in another leaves updates
    // off for the outer one. The failure is caught so that the flag is restored before it is
    // raised again.
    bool saved = allowed;
    allowed = false;
    std::optional<CaughtFailure> failure = CatchFailure(change);
    allowed = saved;
    if (failure) RaiseFailure(failure->code, failure->message);
}

// One axis of ForceOnScreen: the new near edge.
int32_t ForceAxis(int32_t near, int32_t extent, int32_t low, int32_t high, bool whole) {
    // An edge before the low bound is corrected first, whether or not the whole window must fit:
    // with low 0, a near edge of -300 becomes 20.
    if (near < low) return low + kScreenInset;
    int32_t far = whole ? Add(near, extent) : near;
    // With high 800, near 700 and extent 200, the whole window would end at 900, so it moves to
    // 800 - 20 - 200 = 580. If only the near edge counts, 700 stays as it is, while 900 would
    // become 780.
    if (high < far) return Add(high - kScreenInset, whole ? -int64_t{extent} : 0);
    return near;
}

}  // namespace

// Creates the native window if needed, settles size and place, and only then shows the window, so
// that it appears where it will stay. A window already shown is left alone. The once-only flags
// keep a later opening from positioning, centring or staggering it again.
void RWindow::Open() {
    if (IsShown()) return;
    if (nativeWindow_ == nullptr) CreateNativeWindow();
    FailIfNull(nativeWindow_);
    // The native window gets the view's size first. The content area it really has is then read
    // back, and NativeResized fits the view to it without sending the size out again.
    SetSize(GetSize(), false);
    ShortRect content;
    nativeWindow_->GetContentRect(&content);
    NativeResized({content.bottom - content.top, content.right - content.left});
    if (autoPosition_ && !autoPositioned_) AutoPosition();
    if ((centreHorizontally_ && !centredHorizontally_) ||
        (centreVertically_ && !centredVertically_))
        CenterOnScreen(centreHorizontally_, centreVertically_, IsModal());
    // Forced on screen before staggering, so that the search starts from a visible place, and once
    // more afterwards, because the steps may have led off the screen.
    if (staggers_ && !staggered_) {
        if (forceOnScreen_) ForceOnScreen(false);
        Stagger();
    }
    if (forceOnScreen_) ForceOnScreen(false);
    if (GetVisibleExtent().IsEmpty()) ComputePortMapping();
    GetTarget()->BringIntoView(false);
    Show(true, true);
    RView::Open();
    // The first update may fail without failing the opening.
    CatchFailure([&] { UpdateNow(); });
}

void RWindow::SetCentring(bool horizontally, bool vertically) {
    centreHorizontally_ = horizontally;
    centreVertically_ = vertically;
}

// Both edges are counted back from the given size, so the caller chooses whether the corner of the
// old or of the new frame is redrawn.
void RWindow::InvalidateGrowBoxCorner(const LongPoint& size) {
    InvalidateLocalRect({Add(size.v, -kGrowCorner), Add(size.h, -kGrowCorner), size.v, size.h});
}

void RWindow::SetFrame(const LongRect& rect, bool invalidate) {
    LongPoint oldSize = GetSize();
    LongPoint newSize{Add(rect.bottom, -int64_t{rect.top}), Add(rect.right, -int64_t{rect.left})};
    // A resizable window draws its grow box in the corner. When the size changes, the old corner
    // is invalidated before the frame changes and the new one after it, or a stale box would
    // remain.
    bool corner = spec_.resizable && invalidate && oldSize != newSize;
    if (corner) InvalidateGrowBoxCorner(oldSize);
    RView::SetFrame(rect, invalidate);
    ShortRect frame;
    rect.ToShortRect(&frame);
    // The frame goes to the native window only while updates are allowed. Otherwise it is just
    // recorded in spec_, which also holds it until a native window exists.
    if (nativeWindow_ != nullptr && nativeUpdatesAllowed_)
        nativeWindow_->SetBounds(frame, invalidate);
    else
        spec_.bounds = frame;
    if (corner) InvalidateGrowBoxCorner(newSize);
}

// The native window has already moved, so the view follows with native updates off; otherwise the
// move would be sent straight back.
void RWindow::NativeMoved(const LongPoint& location) {
    WithoutNativeUpdates(nativeUpdatesAllowed_, [&] { SetLocation(location, false); });
}

void RWindow::NativeResized(const LongPoint& size) {
    WithoutNativeUpdates(nativeUpdatesAllowed_, [&] { SetSize(size, true); });
}

void RWindow::NativeMovedTo(const ShortPoint& location) {
    NativeMoved({location.v, location.h});
}

void RWindow::GetFrameInScreen16(ShortRect* frame) {
    LongRect rect;
    GetFrame(&rect);
    rect.ToShortRect(frame);
}

// An axis that follows its superview takes the main screen's extent, measured from the frame's own
// top or left edge.
void RWindow::ComputeFrame(LongRect* rect) {
    RView::ComputeFrame(rect);
    ShortRect screen;
    GetMainScreenRect(&screen);
    if (GetHorizontalDeterminer() == kFollowSuperview)
        rect->right = Add(rect->left, screen.right - screen.left);
    if (GetVerticalDeterminer() == kFollowSuperview)
        rect->bottom = Add(rect->top, screen.bottom - screen.top);
}

// Each argument packs a height in its upper 16 bits and a width in its lower 16. A minimum of
// 0x00640190 gives height 100 and width 400, stored as top and left; the maximum goes into bottom
// and right.
void RWindow::SetSizeLimits(int32_t minimum, int32_t maximum) {
    auto high = [](int32_t packed) {
        return static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
    };
    auto low = [](int32_t packed) { return static_cast<int16_t>(packed & 0xFFFF); };
    sizeLimits_ = {high(minimum), low(minimum), high(maximum), low(maximum)};
}

// Window kinds that match neither branch leave bounds untouched, so callers fill it with a usable
// value first, as ForceOnScreen and Zoom do with screenBounds_.
void RWindow::ComputeScreenBounds(ShortRect* bounds, bool mainScreen) {
    // A floatable window that is not floating at the moment is treated like a document window and
    // kept to the frame's client area.
    bool documentLike =
        spec_.kind == NativeWindowSpec::kDocument || (spec_.floatable && !spec_.floating);
    if (documentLike) {
        ShortRect client;
        GetFrameClientArea(&client);
        ShortRect frame;
        GetFrameInScreen16(&frame);
        // A window that lies wholly outside the client area is measured against the main screen
        // instead.
        if (frame.Touches(client))
            *bounds = client;
        else
            GetMainScreenRect(bounds);
    } else if (spec_.kind == NativeWindowSpec::kMovableDialog ||
               spec_.kind == NativeWindowSpec::kFloating) {
        if (mainScreen)
            GetMainScreenRect(bounds);
        else
            GetScreenRect(bounds);
    }
}

void RWindow::GetScreenBoundsForFrame(ShortRect* bounds) {
    ShortRect screen;
    GetMainScreenRect(&screen);
    screenBounds_.Intersection(bounds, screen);
}

// With wholeWindow the far edges must fit too; without it only the top left corner has to be on
// screen. Minimised windows are skipped, as is a window that has no native window yet.
void RWindow::ForceOnScreen(bool wholeWindow) {
    if (nativeWindow_ == nullptr || GetShowState() == NativeWindowSpec::kMinimised) return;
    ShortRect bounds = screenBounds_;
    ComputeScreenBounds(&bounds, true);
    const LongPoint& location = GetLocation();
    const LongPoint& size = GetSize();
    LongPoint moved{ForceAxis(location.v, size.v, bounds.top, bounds.bottom, wholeWindow),
                    ForceAxis(location.h, size.h, bounds.left, bounds.right, wholeWindow)};
    // Setting the location only on a real change spares the native window a needless move.
    if (moved != location) SetLocation(moved, true);
}

void RWindow::CenterOnScreen(bool horizontally, bool vertically, bool) {
    // The flags only ever turn on here. Open reads them to centre each axis once, so a later
    // opening does not undo a move by the user.
    centredHorizontally_ = centredHorizontally_ || horizontally;
    centredVertically_ = centredVertically_ || vertically;
    ShortRect bounds;
    GetScreenBoundsForFrame(&bounds);
    LongPoint location = GetLocation();
    if (horizontally)
        location.h = static_cast<int32_t>((int64_t{bounds.right - bounds.left} - GetSize().h) / 2);
    if (vertically)
        location.v = static_cast<int32_t>((int64_t{bounds.bottom - bounds.top} - GetSize().v) / 2);
    SetLocation(location, false);
}

// Moves the window down and right until no other window that is not floating stands within
// kStaggerNear of it on both axes. It ends at the first free place, or after the last try wherever
// it then is.
void RWindow::Stagger() {
    const LongPoint start = GetLocation();
    int32_t rowStart = start.h;
    for (int tries = 0; tries < kStaggerTries; ++tries) {
        const LongPoint here = GetLocation();
        bool taken = false;
        PointerList& list = GetWindowList();
        // The window list counts from 1.
        for (int32_t i = 1; i <= list.Count() && !taken; ++i) {
            auto* other = static_cast<RWindow*>(list.At(i));
            if (other == this || other->IsFloating()) continue;
            const LongPoint& there = other->GetLocation();
            taken = std::abs(int64_t{there.v} - here.v) <= kStaggerNear &&
                    std::abs(int64_t{there.h} - here.h) <= kStaggerNear;
        }
        if (!taken) return;
        // Set only when the window has to move, so one that found its place free is checked again
        // at its next opening.
        staggered_ = true;
        LongRect frame;
        GetFrame(&frame);
        frame.OffsetInPlace({kStaggerStep, kStaggerStep});
        if (Contains(screenBounds_, frame)) {
            SetLocation({frame.top, frame.left}, false);
        } else {
            // When the next step would leave screenBounds_, a new diagonal starts at the original
            // height, one step further right. From top 100 and left 40, the first restart is at
            // top 100 and left 56, the second at left 72.
            rowStart = Add(rowStart, kStaggerStep);
            SetLocation({start.v, rowStart}, false);
        }
    }
}

// Zooming out saves the present size and enlarges the window. Zooming in restores that size but
// not the location, and does nothing while no size has been saved.
void RWindow::Zoom(int16_t kind) {
    if (kind == kZoomIn) {
        if (zoomSavedSize_ != LongPoint{}) SetSize(zoomSavedSize_, true);
        return;
    }
    if (kind != kZoomOut) return;
    zoomSavedSize_ = GetSize();
    ShortRect bounds = screenBounds_;
    ComputeScreenBounds(&bounds, false);
    // The inset is taken off both sides: bounds 1040 high leave 1000, which the maximum height in
    // sizeLimits_.bottom may cut further.
    int32_t height = bounds.bottom - bounds.top - 2 * kScreenInset;
    int32_t width = bounds.right - bounds.left - 2 * kScreenInset;
    LongPoint size{std::min<int32_t>(height, sizeLimits_.bottom),
                   std::min<int32_t>(width, sizeLimits_.right)};
    SetSize(size, true);
    // Must follow SetSize, because the check of the whole window uses the new size.
    ForceOnScreen(true);
    zoomedSize_ = size;
}

void RWindow::GetEdgeCorrection(LongPoint* correction) {
    LongRect frame;
    GetFrame(&frame);
    correction->v = Add(Add(frame.bottom, frameMargin1_.v), -int64_t{frameMargin2_.v} - 1);
    correction->h = Add(Add(frame.right, frameMargin1_.h), -int64_t{frameMargin2_.h} - 1);
}

// Fills the rectangle, less two units on each side, as far as the maximum size allows. The
// window's present location is used, but not its present size.
void RWindow::FitFrameIntoRect(const LongRect& rect, LongRect* out) {
    const LongRect area{Add(rect.top, 2), Add(rect.left, 2), Add(rect.bottom, -2),
                        Add(rect.right, -2)};
    // One axis: the size, then the location that keeps the window inside.
    auto fit = [](int32_t location, int32_t near, int32_t far, int32_t maximum, int32_t m1,
                  int32_t m2, int32_t* start, int32_t* end) {
        // With near 2, far 802, maximum 500, m1 4 and m2 10, the size is min(800, 510) = 510. From
        // location 400 the end would be 899, past 802, so the start becomes 802 - 510 + 4 = 296
        // and the end 296 + 510 - 10 - 1 = 795.
        int32_t size =
            static_cast<int32_t>(std::min<int64_t>(int64_t{far} - near, int64_t{maximum} + m2));
        int32_t placed = location;
        if (location < near)
            placed = near;
        else if (int64_t{location} + size - m2 - 1 > far)
            placed = Add(Add(far, -int64_t{size}), m1);
        *start = placed;
        *end = Add(Add(placed, size), -int64_t{m2} - 1);
    };
    const LongPoint& location = GetLocation();
    fit(location.h, area.left, area.right, sizeLimits_.right, frameMargin1_.h, frameMargin2_.h,
        &out->left, &out->right);
    fit(location.v, area.top, area.bottom, sizeLimits_.bottom, frameMargin1_.v, frameMargin2_.v,
        &out->top, &out->bottom);
}

// The box is measured back from the port's bottom right corner. A scaled side of 32 puts its near
// edge 30 pixels before the port's edge, since the margin is taken off.
void RWindow::GetGrowBoxRect(ShortRect* rect) {
    LongRect extent;
    GetExtent(&extent);
    ShortRect port;
    LocalToWindowRect(extent, &port);
    int32_t width = kGrowBoxUnits;
    int32_t height = kGrowBoxUnits;
    ScaleFromDialogUnits(&width, &height);
    *rect = {ClampToShort(port.bottom - (height - kGrowBoxMargin)),
             ClampToShort(port.right - (width - kGrowBoxMargin)), port.bottom, port.right};
}

void RWindow::SetShowState(int16_t state, bool apply) {
    // The state is recorded even when it is not applied, so it is kept for a window that has no
    // native window yet.
    spec_.zoomState = state;
    if (apply && nativeWindow_ != nullptr && nativeUpdatesAllowed_)
        nativeWindow_->SetZoomState(state);
}

// Once a native window exists its own state is the answer, since it can change without
// SetShowState being called.
int16_t RWindow::GetShowState() {
    return nativeWindow_ != nullptr ? nativeWindow_->GetZoomState() : spec_.zoomState;
}

void RWindow::GetPlacement(NativeWindowSpec* placement) {
    placement->floating = spec_.floating;
    GetFrameInScreen16(&placement->bounds);
    // A floating window's frame is stored without the maximised frame offset; SetPlacement adds
    // the same offset back.
    if (spec_.floating) {
        ShortPoint offset;
        GetMaximizedFrameOffset(&offset);
        placement->bounds.OffsetInPlace(nullptr, WrapShort(-offset.h), WrapShort(-offset.v));
    }
    placement->zoomState = GetShowState();
}

// Floating is set before the frame, and the new show state after it. Only the minimum limits are
// applied to the stored size, and only a resizable window takes that size.
void RWindow::SetPlacement(const NativeWindowSpec& placement) {
    bool wasFloating = spec_.floating;
    if (spec_.floatable) SetFloating(placement.floating);
    ShortRect frame = placement.bounds;
    if (placement.floating) {
        ShortPoint offset;
        GetMaximizedFrameOffset(&offset);
        frame.OffsetInPlace(nullptr, offset.h, offset.v);
    }
    LongPoint size{std::max<int32_t>(frame.bottom - frame.top, sizeLimits_.top),
                   std::max<int32_t>(frame.right - frame.left, sizeLimits_.left)};
    if (placement.zoomState == NativeWindowSpec::kMaximised) {
        // The stored bounds are not used for a maximised window. One not yet created gets a plain
        // frame, at 50, 50 and 300 high by 400 wide, to have a normal size beneath the maximised
        // one.
        if (nativeWindow_ == nullptr) {
            SetLocation({50, 50}, false);
            if (spec_.resizable) SetSize({300, 400}, false);
        }
    } else {
        SetShowState(NativeWindowSpec::kNormal, false);
        SetLocation({frame.top, frame.left}, false);
        if (spec_.resizable) SetSize(size, false);
    }
    SetShowState(placement.zoomState, true);
    // The stored frame may lie outside the present screen, so the top left corner is brought back
    // into view.
    ForceOnScreen(false);
    if (wasFloating != spec_.floating) Invalidate();
}

void RWindow::GlobalToLocal(LongPoint* point) {
    // Without a native window there is nothing to convert against, and the point stays as it was.
    if (nativeWindow_ == nullptr) return;
    ShortPoint screen;
    point->ToShortPoint(&screen);
    nativeWindow_->ScreenToWindow(&screen);
    *point = {screen.v, screen.h};
}
