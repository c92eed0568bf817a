/*
 * Scrolls content through a view and keeps its scroll bars, and the other views that share them,
 * in step. translation_ says how far the content is scrolled, from 0 to limits_, and the base view
 * holds its negative as the offset. SetTranslation and ScrollRectIntoView split a movement with
 * LinkedShares and pass it to ScrollWithBars, which snaps it to units and moves the bars; ScrollBy
 * then clamps it and shifts the pixels. SetScrollSize derives the limits from the content and view
 * sizes, so it has to run after either changes. DrawAll paints the room that the content leaves
 * free.
 */
#include "framework/scrollviews/RScrollView.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "foundation/events/REvent.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"
#include "framework/scrollviews/ScrollViewDrawers.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/DialogUnits.h"
#include "platform/windows/RNativeWindow.h"

namespace {

constexpr int16_t kPartLineUp = 20;
constexpr int16_t kPartLineDown = 21;
constexpr int16_t kPartPageUp = 22;
constexpr int16_t kPartPageDown = 23;
constexpr uint16_t kHomeKey = 1;
constexpr uint16_t kEndKey = 4;
constexpr uint16_t kPageUpKey = 11;
constexpr uint16_t kPageDownKey = 12;

int32_t& Along(LongPoint& point, int32_t axis) {
    return axis == RScrollBar::kVertical ? point.v : point.h;
}
int32_t Along(const LongPoint& point, int32_t axis) {
    return axis == RScrollBar::kVertical ? point.v : point.h;
}

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The nearest multiple of a positive unit.
int64_t RoundToUnit(int64_t value, int32_t unit) {
    // Adding half a unit before the division rounds to the nearer multiple: with unit 10, 14
    // becomes 10 and 15 becomes 20. The 64-bit sum cannot overflow.
    return (value + unit / 2) / unit * unit;
}

// The stream holds v before h, so v is read in a statement of its own first.
LongPoint ReadPoint(RObjectStream& stream) {
    const int32_t v = stream.ReadLong();
    return {v, stream.ReadLong()};
}

}  // namespace

RScrollView::RScrollView() {
    SetEraseFlag(true);
}

RScrollView::~RScrollView() {
    for (RScrollViewScrollBar*& bar : bars_) {
        if (bar == nullptr) continue;
        RScrollViewScrollBar* held = bar;
        bar = nullptr;
        held->DetachScrollView(this);
        // A bar can serve several linked views, so only the view that leaves it without any
        // deletes it.
        if (held->GetScrollViews().empty()) delete held;
    }
}

void RScrollView::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    barIDs_[RScrollBar::kVertical] = static_cast<uint32_t>(stream.ReadLong());
    barIDs_[RScrollBar::kHorizontal] = static_cast<uint32_t>(stream.ReadLong());
    const LongPoint size = ReadPoint(stream);
    const LongPoint unit = ReadPoint(stream);
    const bool snapVertical = stream.ReadByte() != 0;
    const bool snapHorizontal = stream.ReadByte() != 0;
    barInsets_.top = stream.ReadLong();
    barInsets_.left = stream.ReadLong();
    barInsets_.bottom = stream.ReadLong();
    barInsets_.right = stream.ReadLong();
    reserved_ = stream.ReadByte() != 0;
    // Comes before SetScrollSize because the frame makes the view smaller, and the scroll limits
    // are taken from the view's size.
    AddFrameFromTemplate();
    if (UsesDialogUnits()) {
        ScaleFromDialogUnits(&barInsets_.left, &barInsets_.top);
        ScaleFromDialogUnits(&barInsets_.right, &barInsets_.bottom);
    }
    SetScrollSize(size, true);
    // The stream has the vertical flag first, while this call takes the horizontal one first.
    SetScrollUnits(unit, snapHorizontal, snapVertical);
}

void RScrollView::AddFrameFromTemplate() {
    const int32_t value = GetTemplateValue();
    const UISettings& settings = GetUISettings();
    // Bit 1 of the template value asks for the sunken frame, which also needs both settings; bit 2
    // asks for a top line, used when the sunken frame is not. A frame drawer already present ends
    // the method, so the view is not shrunk twice.
    const bool sunken = settings.threeDLook && settings.modernShell && (value & 1) != 0;
    if ((!sunken && (value & 2) == 0) || FindDrawer(RScrollViewFrameDrawer::kIdentifier) != nullptr)
        return;
    // Template values may lie anywhere: the sums are taken in 64 bits and kept in range.
    int64_t top = GetLocation().v;
    int64_t left = GetLocation().h;
    int64_t height = GetSize().v;
    int64_t width = GetSize().h;
    const auto move = [](int32_t& field, int64_t by) { field = Clamp32(int64_t{field} + by); };
    const auto shrink = [&](int32_t& inset, int64_t by) {
        // An inset of 0 stays 0, and the bar's edge then moves with the view; any other inset
        // gives way so that the edge stays where it was.
        if (inset != 0) move(inset, -by);
    };
    if (sunken) {
        // The frame's two rings stand where the view's outer pixels were.
        top += 2, left += 2, height -= 2, width -= 2;
        AddDrawer(new RScrollViewFrameDrawer((value & 4) == 0), kFrameDrawerPosition, false);
        // Without a bar on that side the frame needs room there too. A view at 10 with height 50
        // goes to 12 and 46, and the bottom inset grows by 2, so a vertical bar beside it still
        // ends at 61.
        if (barIDs_[RScrollBar::kHorizontal] == kNoBar) height -= 2, move(barInsets_.bottom, 2);
        if (barIDs_[RScrollBar::kVertical] == kNoBar) width -= 2, move(barInsets_.right, 2);
        shrink(barInsets_.left, 2);
        shrink(barInsets_.top, 2);
    } else {
        top += 1, height -= 1;
        AddDrawer(new RScrollViewTopLineDrawer, kFrameDrawerPosition, false);
        shrink(barInsets_.top, 1);
    }
    // A height or width that the frame takes below 0 counts as 0, so the rectangle never ends
    // before it starts.
    StoreFrame({Clamp32(top), Clamp32(left), Clamp32(top + std::max<int64_t>(height, 0)),
                Clamp32(left + std::max<int64_t>(width, 0))});
}

void RScrollView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    RView* superview = GetSuperview();
    if (superview == nullptr) return;
    bool attached = false;
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        // A slot already filled is left alone, so a bar attached earlier is not replaced by the
        // template's.
        if (bars_[axis] != nullptr || barIDs_[axis] == kNoBar) continue;
        auto* bar = dynamic_cast<RScrollViewScrollBar*>(superview->FindSubview(barIDs_[axis]));
        if (bar == nullptr) continue;
        // The slot in bars_ is not written here: SetScrollBar is what stores a bar. Attaching
        // comes before the sizes are set, since SetScrollSize passes limits only to bars it finds
        // in bars_.
        bar->AttachScrollView(this);
        attached = true;
    }
    // Without subviews the template's content size stays; the bars take its limits.
    if (CountSubviews() > 0)
        FitContentToSubviews();
    else
        SetScrollSize(contentSize_, true);
    if (attached) LayoutScrollBars(false);
}

RScrollViewScrollBar* RScrollView::CreateScrollBar(int32_t axis) {
    auto* bar = new RScrollViewScrollBar;
    // The size, v before h, and the zero position are only starting values; LayoutScrollBars works
    // out the real frame from the view's.
    const LongPoint size = axis == RScrollBar::kHorizontal ? LongPoint{16, 64} : LongPoint{64, 16};
    RScrollBar::InitScrollBar(bar, GetSuperview(), {0, 0}, size, kDefaultDeterminer,
                              kDefaultDeterminer, axis, 0, 0, Along(limits_, axis));
    bar->AttachScrollView(this);
    return bar;
}

void RScrollView::LayoutScrollBars(bool redraw) {
    const int64_t thickness = GetUISettings().scrollBarWidth;
    const LongPoint& at = GetLocation();
    const LongPoint& size = GetSize();
    const auto frame = [](int64_t top, int64_t left, int64_t bottom, int64_t right) {
        return LongRect{Clamp32(top), Clamp32(left), Clamp32(bottom), Clamp32(right)};
    };
    if (RScrollViewScrollBar* bar = bars_[RScrollBar::kVertical]) {
        // The bar reaches one pixel past the view at both ends. With no insets, a view from 10 to
        // 110 gets a vertical bar from 9 to 111, starting at the view's right edge.
        const int64_t top = int64_t{at.v} + barInsets_.top - 1;
        const int64_t left = int64_t{at.h} + size.h;
        bar->SetFrame(frame(top, left, top + size.v - barInsets_.top + barInsets_.bottom + 2,
                            left + thickness),
                      redraw);
    }
    if (RScrollViewScrollBar* bar = bars_[RScrollBar::kHorizontal]) {
        const int64_t top = int64_t{at.v} + size.v;
        const int64_t left = int64_t{at.h} + barInsets_.left - 1;
        bar->SetFrame(frame(top, left, top + thickness,
                            left + size.h - barInsets_.left + barInsets_.right + 2),
                      redraw);
    }
}

void RScrollView::SetScrollSize(const LongPoint& size, bool redraw) {
    contentSize_ = size;
    LongPoint translation = translation_;
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        // Content 500 high in a view 200 high can scroll by 300. Content smaller than the view
        // gives 0 and not a negative limit, which would put the bounds of the clamp in ScrollBy in
        // the wrong order.
        const int32_t limit =
            Clamp32(std::max<int64_t>(int64_t{Along(size, axis)} - Along(GetSize(), axis), 0));
        Along(limits_, axis) = limit;
        if (bars_[axis] != nullptr) bars_[axis]->SetMaximum(limit, redraw);
        Along(translation, axis) = std::min(Along(translation, axis), limit);
    }
    // Both limits are stored by now, as ScrollBy clamps against them. If the content shrinks so
    // that the limit drops from 300 to 150, a translation of 220 is pulled back to 150.
    SetTranslation(translation, true);
}

void RScrollView::ExtendScrollSize(const LongPoint& corner) {
    const LongPoint size{std::max(contentSize_.v, corner.v), std::max(contentSize_.h, corner.h)};
    if (size != contentSize_) SetScrollSize(size, true);
}

// With a unit of 0 an axis neither snaps nor scrolls by lines or automatically; paging then moves
// by the full size of the view.
void RScrollView::SetScrollUnits(const LongPoint& unit, bool snapHorizontal, bool snapVertical) {
    // A unit below 0 means none, as 0 does.
    unit_ = {std::max(unit.v, 0), std::max(unit.h, 0)};
    snap_[RScrollBar::kVertical] = snapVertical;
    snap_[RScrollBar::kHorizontal] = snapHorizontal;
}

// Only stores the pointer, which may be null: the bar held before is neither detached nor freed.
void RScrollView::SetScrollBar(RScrollViewScrollBar* bar, int32_t axis) {
    bars_[axis] = bar;
}

std::vector<std::pair<RScrollView*, LongPoint>> RScrollView::LinkedShares(const LongPoint& delta) {
    std::vector<RScrollView*> linked;
    // Each view is listed once even if it shares both bars, or it would be scrolled twice.
    for (RScrollViewScrollBar* bar : bars_)
        if (bar != nullptr)
            for (RScrollView* view : bar->GetScrollViews())
                if (std::find(linked.begin(), linked.end(), view) == linked.end())
                    linked.push_back(view);
    // A view without bars has nothing to share and takes the whole movement on both axes.
    if (linked.empty()) return {{this, delta}};
    std::vector<std::pair<RScrollView*, LongPoint>> shares;
    for (RScrollView* view : linked) {
        LongPoint share = delta;
        // A view moves on an axis only if it has the very same bar there. Say A and B share the
        // vertical bar and A has its own horizontal one: a delta of 10 down and 5 across gives A
        // both, but B only the 10. Once there is a bar on one axis, an axis without a bar gets 0.
        for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal})
            if (bars_[axis] == nullptr || view->bars_[axis] != bars_[axis]) Along(share, axis) = 0;
        shares.emplace_back(view, share);
    }
    return shares;
}

// Reports who would move and by how much, without scrolling anything.
void RScrollView::CollectLinkedScrolls(const LongPoint& delta, ElementArray* scrolls) {
    for (const auto& [view, share] : LinkedShares(delta)) {
        const LinkedScroll entry{view, share};
        scrolls->InsertAt(scrolls->Count() + 1, &entry);
    }
}

void RScrollView::SetTranslation(const LongPoint& point, bool redraw) {
    if (point == translation_) return;
    LongPoint delta;
    point.Minus(&delta, translation_);
    // Only this view moves the bars: the linked views hold the same ones, which would otherwise
    // move once per view.
    for (const auto& [view, share] : LinkedShares(delta))
        view->ScrollWithBars(share, redraw, view == this, false);
}

void RScrollView::ScrollWithBars(const LongPoint& delta, bool redraw, bool updateBars,
                                 bool updateFirst) {
    if (delta == kZeroLongPoint) return;
    LongPoint adjusted = delta;
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        const int32_t unit = Along(unit_, axis);
        const int32_t from = Along(translation_, axis);
        int32_t& step = Along(adjusted, axis);
        // Snaps the position reached, not the step: with unit 10, a step of 17 from 20 aims at 37
        // and becomes 20, to land on 40. A target at or past the limit is not rounded, so the end
        // stays within reach even when it is no multiple of the unit.
        if (snap_[axis] && unit != 0 && int64_t{from} + step < Along(limits_, axis))
            step = Clamp32(RoundToUnit(int64_t{from} + step, unit) - from);
        if (updateBars && bars_[axis] != nullptr) bars_[axis]->ScrollBy(step);
    }
    ScrollBy(adjusted, redraw, updateFirst);
    for (RScrollViewScrollBar* bar : bars_)
        if (bar != nullptr) bar->Redraw();
}

// Moves this view alone; bars and linked views are the callers' concern.
void RScrollView::ScrollBy(const LongPoint& delta, bool redraw, bool updateFirst) {
    LongPoint clamped;
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        const int32_t from = Along(translation_, axis);
        // From 30 with a limit of 100, a delta of 90 is cut to 70 and one of -50 to -30, so
        // translation_ stays between 0 and the limit.
        Along(clamped, axis) = std::clamp(Along(delta, axis), -from, Along(limits_, axis) - from);
    }
    if (clamped == kZeroLongPoint) return;
    // What is still waiting to be drawn is drawn at the old position first, because ScrollContents
    // may shift the pixels now on screen.
    if (redraw && updateFirst) UpdateNow();
    translation_.AddInPlace(clamped);
    // The view's rule keeps the offset, the negated translation; it clears the focus and
    // maps the port again.
    LongPoint offset;
    translation_.Negated(&offset);
    RView::SetTranslation(offset, false);
    if (redraw) ScrollContents(clamped, true);
}

void RScrollView::ScrollContents(const LongPoint& delta, bool noUpdate) {
    ShortRect visible;
    GetVisibleRectInWindow(&visible);
    // translation_ has already changed by this point, so a hidden view only skips the work on its
    // pixels.
    if (visible.right <= visible.left || visible.bottom <= visible.top || !IsVisibleOnScreen() ||
        !Focus(false))
        return;
    // Short movements shift the pixels on screen; beyond kLargestBlit on either axis the whole
    // visible part is redrawn instead. The signs turn because content moves up and left as the
    // translation grows.
    const bool blit = std::abs(delta.v) <= kLargestBlit && std::abs(delta.h) <= kLargestBlit;
    if (blit)
        GetNativeWindow()->ScrollRect(visible, static_cast<int16_t>(-delta.h),
                                      static_cast<int16_t>(-delta.v));
    else
        InvalidateWindowRect(visible);
    if (!noUpdate) UpdateNow();
}

int32_t RScrollView::ScrollByPart(int32_t axis, int16_t part) {
    const int32_t unit = Along(unit_, axis);
    int64_t amount = 0;
    if (part == kPartLineUp || part == kPartLineDown) amount = unit;
    // A page leaves one unit of the old content in view: 200 high with unit 16 moves by 184.
    if (part == kPartPageUp || part == kPartPageDown)
        amount = int64_t{Along(GetSize(), axis)} - unit;
    if (part == kPartLineUp || part == kPartPageUp) amount = -amount;
    if (snap_[axis] && unit != 0) {
        const int64_t position = std::max<int64_t>(Along(translation_, axis) + amount, 0);
        // The step is trimmed so that it ends on a multiple. With unit 16, a page of 184 from 0
        // would end 8 past a multiple and becomes 176; going back from 352 it would reach 168 and
        // also becomes 176. A position before the start counts as 0.
        const int64_t over = position % unit;
        if (over != 0) amount += amount > 0 ? -over : unit - over;
    }
    LongPoint delta;
    Along(delta, axis) = Clamp32(amount);
    for (const auto& [view, share] : LinkedShares(delta)) view->ScrollBy(share, true, true);
    // The amount after snapping but before the cut to the limits, which ScrollBy makes for each
    // view. The bar is not moved here; PageBar does that with this result.
    return Along(delta, axis);
}

int32_t RScrollView::ScrollToValue(int32_t axis, int32_t value) {
    const int32_t unit = Along(unit_, axis);
    int64_t rounded = value;
    // The limit itself is not rounded, so the end of the content can be reached whatever the unit.
    if (snap_[axis] && unit != 0 && value != Along(limits_, axis))
        rounded = RoundToUnit(value, unit);
    LongPoint delta;
    Along(delta, axis) = Clamp32(rounded - Along(translation_, axis));
    ScrollBy(delta, true, true);
    // Tells the caller how far snapping moved the value: with unit 10, 47 is shown as 50 and the
    // result is 3.
    return Clamp32(rounded - value);
}

void RScrollView::GetAutoScrollDelta(const LongPoint& point, LongPoint* delta) {
    LongRect extent;
    GetExtent(&extent);
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        const int32_t unit = Along(unit_, axis);
        const int32_t at = Along(point, axis);
        const int32_t start = axis == RScrollBar::kVertical ? extent.top : extent.left;
        const int32_t end = axis == RScrollBar::kVertical ? extent.bottom : extent.right;
        int32_t& step = Along(*delta, axis);
        step = 0;
        // No scrolling while the point is inside, or on an axis without a unit. The end is
        // exclusive, so a point exactly on it counts as one pixel outside.
        if (unit == 0 || (at >= start && at < end)) continue;
        const bool backwards = at < start;
        const int64_t distance = backwards ? int64_t{start} - at : int64_t{at} - end + 1;
        int64_t d = RoundToUnit(distance, unit);
        // The farther outside, the larger the step: with unit 10, 27 pixels outside give 30, cut
        // to what is left to scroll. A distance that rounds to 0, such as 4, still gives one full
        // unit, which ScrollBy cuts if need be.
        if (d < unit)
            d = unit;
        else
            d = std::min<int64_t>(d, backwards ? Along(translation_, axis)
                                               : Along(limits_, axis) - Along(translation_, axis));
        step = Clamp32(backwards ? -d : d);
    }
}

void RScrollView::ScrollRectIntoView(const LongRect& rect, const LongPoint& minimumVisible,
                                     bool redraw) {
    LongRect extent;
    GetExtent(&extent);
    LongPoint delta;
    for (int32_t axis : {RScrollBar::kVertical, RScrollBar::kHorizontal}) {
        const bool vertical = axis == RScrollBar::kVertical;
        const int32_t start = vertical ? extent.top : extent.left;
        const int32_t end = vertical ? extent.bottom : extent.right;
        const int32_t first = vertical ? rect.top : rect.left;
        const int32_t last = vertical ? rect.bottom : rect.right;
        // The part that has to show, never more than the view can hold. With an extent of 0 to
        // 200, a rectangle from 250 to 300 and a minimum of 20, the delta is 70, which brings just
        // 250 to 270 into view. A rectangle that already shows enough leaves the delta at 0.
        const int64_t m = std::min<int64_t>(int64_t{end} - start, Along(minimumVisible, axis));
        if (first + m > end)
            Along(delta, axis) = Clamp32(first + m - end);
        else if (last - m < start)
            Along(delta, axis) = Clamp32(last - m - start);
    }
    for (const auto& [view, share] : LinkedShares(delta))
        view->ScrollWithBars(share, redraw, view == this, true);
}

void RScrollView::FitContentToSubviews() {
    // Starts at 0, so subviews lying wholly above or left of the origin add nothing, and a view
    // whose last subview is removed ends with an empty content size.
    LongPoint size;
    for (int32_t i = 1; i <= CountSubviews(); ++i) {
        LongRect frame;
        GetSubviewAt(i)->GetFrame(&frame);
        size.v = std::max(size.v, frame.bottom);
        size.h = std::max(size.h, frame.right);
    }
    SetScrollSize(size, true);
}

void RScrollView::AddSubview(RView* view) {
    RView::AddSubview(view);
    FitContentToSubviews();
}

void RScrollView::RemoveSubview(RView* view) {
    RView::RemoveSubview(view);
    // While the view is being torn down, fitting would still scroll it and change its bars.
    if (!IsBeingDestroyed()) FitContentToSubviews();
}

void RScrollView::SubviewFrameChanged(RView* subview, const LongRect& oldRect,
                                      const LongRect& newRect, bool invalidate) {
    RView::SubviewFrameChanged(subview, oldRect, newRect, invalidate);
    // The old content's edge lines go and the new content's come.
    InvalidateContentEdges();
    FitContentToSubviews();
    InvalidateContentEdges();
}

void RScrollView::InvalidateContentEdges() {
    if (!noEraseDrawer_) return;
    // Each strip ends with the edge line, just outside the content.
    constexpr int32_t kStrip = 3;
    // For content 300 wide the line is drawn at 300, so the strip covers 298 up to but not
    // including 301.
    const int32_t right = Clamp32(int64_t{contentSize_.h} + 1);
    const int32_t bottom = Clamp32(int64_t{contentSize_.v} + 1);
    InvalidateLocalRect({0, Clamp32(int64_t{right} - kStrip), bottom, right});
    InvalidateLocalRect({Clamp32(int64_t{bottom} - kStrip), 0, bottom, right});
}

void RScrollView::SetFrame(const LongRect& rect, bool invalidate) {
    // Copied before the base class changes the frame, to tell a move from a change of size. A move
    // only takes the bars along; a new size also changes the limits.
    const LongPoint oldSize = GetSize();
    RView::SetFrame(rect, invalidate);
    LayoutScrollBars(invalidate);
    if (GetSize() != oldSize) SetScrollSize(contentSize_, true);
}

void RScrollView::AttachNativeWindow(RNativeWindow* window) {
    RView::AttachNativeWindow(window);
    UpdateEraseFlag();
}

void RScrollView::UpdateEraseFlag() {
    // The answer is stored, not looked up at each drawing, so it has to be refreshed when an erase
    // drawer comes or goes.
    noEraseDrawer_ = FindEraseDrawer() == nullptr;
}

LongRect RScrollView::GetContentRect() {
    LongRect content{0, 0, contentSize_.v, contentSize_.h};
    if (CountSubviews() == 0) return content;
    // Begins at the far corner and is pulled back to the smallest top and left of the subviews: if
    // the topmost subview starts at 10, the content does too, and the room above it counts as
    // background.
    content.top = content.bottom;
    content.left = content.right;
    for (int32_t i = 1; i <= CountSubviews(); ++i) {
        LongRect frame;
        GetSubviewAt(i)->GetFrame(&frame);
        content.top = std::min(content.top, frame.top);
        content.left = std::min(content.left, frame.left);
    }
    return content;
}

void RScrollView::DrawAll(const LongRect& rect) {
    RView::DrawAll(rect);
    // With an erase drawer the background is left to that drawer, and no edge lines are drawn.
    if (!noEraseDrawer_ || !Focus(false)) return;
    RGB16 color;
    GetBackgroundColor(&color);
    RGDPort* port = GetPort();
    LongRect extent;
    GetExtent(&extent);
    // The content's part inside the extent; the room around it is the background's.
    const LongRect whole = GetContentRect();
    // The upper bound is raised to the lower one if need be, since std::clamp is undefined when
    // its bounds are reversed.
    const auto inside = [](int32_t value, int32_t low, int32_t high) {
        return std::clamp(value, low, std::max(low, high));
    };
    const LongRect content{inside(whole.top, extent.top, extent.bottom),
                           inside(whole.left, extent.left, extent.right),
                           inside(whole.bottom, extent.top, extent.bottom),
                           inside(whole.right, extent.left, extent.right)};
    const auto inWindow = [this](const LongRect& local) {
        ShortRect window;
        LocalToWindowRect(local, &window);
        return window;
    };
    // Every side of the extent that the content leaves free, over the update's span.
    LongRect strips[4];
    // One strip at most for each side. With an extent of 0 to 200 by 0 to 300 and content filling
    // the width down to 120, only the strip from 120 to 200 is filled.
    int32_t count = 0;
    if (content.top > extent.top)
        strips[count++] = {extent.top, rect.left, content.top, rect.right};
    if (content.left > extent.left)
        strips[count++] = {rect.top, extent.left, rect.bottom, content.left};
    if (content.right < extent.right)
        strips[count++] = {rect.top, content.right, rect.bottom, extent.right};
    if (content.bottom < extent.bottom)
        strips[count++] = {content.bottom, rect.left, extent.bottom, rect.right};
    for (int32_t i = 0; i < count; ++i)
        port->FillRectWithColor(inWindow(strips[i]), color.red, color.green, color.blue);
    if (content.IsEmpty()) return;
    // Lines along the content's right and bottom edges, meeting at its corner.
    port->ResetPen();
    // One pixel past the content, so that the two lines meet, but not past the extent.
    const int32_t bottom = Clamp32(std::min<int64_t>(int64_t{content.bottom} + 1, extent.bottom));
    const int32_t right = Clamp32(std::min<int64_t>(int64_t{content.right} + 1, extent.right));
    // A line is drawn only where the content ends inside the extent; content reaching the edge or
    // scrolling past it has no visible end there.
    if (content.right < extent.right) {
        const ShortRect line = inWindow({content.top, content.right, bottom, right});
        port->DrawLine(line.left, line.top, line.left, line.bottom);
    }
    if (content.bottom < extent.bottom) {
        const ShortRect line = inWindow({content.bottom, content.left, bottom, right});
        port->DrawLine(line.left, line.top, line.right, line.top);
    }
}

void RScrollView::Invalidate() {
    RView::Invalidate();
    // The bars are looked up beside the view, in its superview, so invalidating the view does not
    // cover them.
    for (RScrollViewScrollBar* bar : bars_)
        if (bar != nullptr) bar->Invalidate();
}

// The axis must have a bar, which DoScrollKey checks first. The views move before the bar, which
// then follows by the amount returned; the update draws what scrolling uncovered.
void RScrollView::PageBar(int32_t axis, int16_t part) {
    const int32_t amount = ScrollByPart(axis, part);
    bars_[axis]->ScrollBy(amount);
    UpdateNow();
}

bool RScrollView::DoScrollKey(uint16_t key, int32_t pageAxis) {
    switch (key) {
        case kHomeKey:
            // Home and End go through SetTranslation and so work without bars too, aiming at both
            // axes at once.
            SetTranslation(kZeroLongPoint, true);
            return true;
        case kEndKey:
            SetTranslation(limits_, true);
            return true;
        case kPageUpKey:
        case kPageDownKey:
            // Without the bar the page keys are the view's to handle.
            if (bars_[pageAxis] == nullptr) return false;
            PageBar(pageAxis, key == kPageUpKey ? kPartPageUp : kPartPageDown);
            return true;
        default:
            return false;
    }
}

bool RScrollView::DoKeyEvent(REvent* event) {
    // The base class sees only the keys that did not scroll.
    return DoScrollKey(event->character, RScrollBar::kVertical) || RView::DoKeyEvent(event);
}

bool RScrollView::DoCommandKey(REvent* event) {
    // Together with the command key the page keys go sideways if there is a horizontal bar;
    // otherwise they page vertically, as without it.
    const int32_t axis =
        bars_[RScrollBar::kHorizontal] != nullptr ? RScrollBar::kHorizontal : RScrollBar::kVertical;
    return DoScrollKey(event->character, axis) || RView::DoCommandKey(event);
}

void RScrollView::GetBackgroundColor(RGB16* color) {
    *color = GetUISettings().colors[0];
}

// A fixed light grey in place of the settings' colour; DrawAll asks for it when it fills the room
// around the content.
void RScrollViewGray::GetBackgroundColor(RGB16* color) {
    *color = {0xC000, 0xC000, 0xC000};
}
