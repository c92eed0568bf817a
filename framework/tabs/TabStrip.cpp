// The tab view's strip: the buttons' layout, which of them show whole, the arrows, the
// strip's scrolling, the line under the row and the spring-loaded selection of drags.
#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TTabsView.h"
#include "framework/views/ViewCodes.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/toolbox/ToolboxTime.h"
#include "winsys/api/WinUser.h"

namespace {

// Titles are measured in this face, so the tab widths follow from bold text.
constexpr uint8_t kBoldFace = 1;
constexpr int kFaceColor = 0;
constexpr int kHighlightColor = 2;
constexpr uint32_t kRestingTicks = 30;
// The pointer may stray this far on either axis and still count as resting: from h = 100,
// positions 97 to 103 rest and 104 does not.
constexpr int16_t kRestingSlop = 3;
// Passes without any input and without the clock moving: a clock that only moves when told
// (tests) will not move, so the wait ends as if the time had passed.
constexpr int kIdlePassesBeforeGivingUp = 1000;

void SetArrowState(RView* arrow, bool active) {
    // FindSubview hands its result straight in, so a tab view without that arrow ends here.
    if (arrow == nullptr) return;
    arrow->SetDimmed(!active, true, false);
    arrow->SetEnabled(active, false);
}

}  // namespace

int16_t TTabsView::TitleWidth(const RString& title) {
    RGDPort* port = GetPort();
    // A view without a port of its own measures in the screen's; with neither, the width is 0 and
    // LayoutTabs falls back on its padding and minimum. The style set below stays on the port
    // afterwards.
    if (port == nullptr) port = GetScreenPort();
    if (port == nullptr) return 0;
    UITextStyle style = GetUISettings().textStyle;
    style.SetFace(kBoldFace);
    port->SetTextStyle(style);
    return port->TextWidth(title);
}

// Places the tabs edge to edge from 0, each starting where the last one ended. Views in the strip
// that are not tabs take no room.
void TTabsView::LayoutTabs() {
    const int32_t height = WrapLong(int64_t{GetSize().v} - 4);
    int32_t left = 0;
    for (int32_t position = 1; position <= CountButtons(); ++position) {
        RTabButton* button = ButtonAt(position);
        if (button == nullptr) continue;
        RString255 title;
        button->GetTitle(&title);
        // With a minimum of 60, a title 40 wide gives 48 and so a tab of 60, while a title 70 wide
        // gives a tab of 78.
        const int32_t width = std::max<int32_t>(TitleWidth(title) + 8, minimumTabWidth_);
        const int32_t right = WrapLong(int64_t{left} + width);
        button->SetFrame({0, left, height, right}, true);
        left = right;
    }
}

// Gives the positions, counted from 1, of the first and last tabs that show whole. Both stay 0
// when no tab does, so 0 must not be taken for a position.
void TTabsView::FindVisibleRange(int32_t* first, int32_t* last) {
    *first = *last = 0;
    for (int32_t position = 1; position <= CountButtons(); ++position) {
        RTabButton* button = ButtonAt(position);
        if (button == nullptr || !button->IsFullyVisible()) continue;
        if (*first == 0) *first = position;
        *last = position;
    }
}

// An arrow is active just while the tab at its end of the row is not wholly visible; it has to be
// called again after the strip scrolls or the tabs change.
void TTabsView::UpdateArrows() {
    if (!arrows_ || strip_ == nullptr) return;
    RTabButton* firstButton = FindTabButton(1);
    RTabButton* lastButton = ButtonAt(CountButtons());
    SetArrowState(FindSubview(MakeCode("LEFT")),
                  firstButton != nullptr && !firstButton->IsFullyVisible());
    SetArrowState(FindSubview(MakeCode("RGHT")),
                  lastButton != nullptr && !lastButton->IsFullyVisible());
}

namespace {

// The strip moves its buttons by its translation: the top-left corner of its local extent.
void SetStripOffset(RView* strip, int32_t horizontal) {
    LongRect extent;
    strip->GetExtent(&extent);
    // The vertical part is passed back as it was, so only the horizontal scroll changes.
    strip->SetTranslation({extent.top, horizontal}, false);
    strip->Invalidate();
}

}  // namespace

// Brings the tab's right edge to 2 short of the strip's right edge, wherever the strip stood
// before. A tab ending at 300 in a strip 200 wide gives the offset 102; one ending at 150 would
// give -48, which is held at 0. Needs both a button and a strip.
void TTabsView::ScrollTabIntoView(RTabButton* button) {
    LongRect frame;
    button->GetFrame(&frame);
    SetStripOffset(strip_,
                   std::max<int32_t>(0, WrapLong(int64_t{frame.right} - strip_->GetSize().h + 2)));
    UpdateArrows();
}

void TTabsView::ScrollStrip(bool left) {
    if (strip_ == nullptr) return;
    int32_t first = 0;
    int32_t last = 0;
    FindVisibleRange(&first, &last);
    LongRect extent;
    strip_->GetExtent(&extent);
    int32_t offset = extent.left;
    // A strip from a template may hold views other than tabs; those are passed over.
    LongRect frame;
    if (left && first > 1) {
        if (RTabButton* before = ButtonAt(first - 1)) {
            before->GetFrame(&frame);
            // The tab before the first whole one comes to stand 2 in from the strip's left edge: a
            // tab starting at 80 gives the offset 78.
            offset = WrapLong(int64_t{std::max<int32_t>(frame.left, 0)} - 2);
        }
    } else if (last < CountButtons()) {
        if (RTabButton* after = ButtonAt(last + 1)) {
            after->GetFrame(&frame);
            // The same sum as in ScrollTabIntoView, which puts the next tab at the right edge.
            offset = std::max<int32_t>(WrapLong(int64_t{frame.right} - strip_->GetSize().h + 2), 0);
        }
    }
    SetStripOffset(strip_, offset);
}

// Draws the line along the view's last row, then opens it under the selected tab. The order
// matters, since the gap is made by painting over the line.
void TTabsView::DrawRowLine() {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    const UISettings& settings = GetUISettings();
    const LongPoint size = GetSize();
    const int32_t row = WrapLong(int64_t{size.v} - 1);
    const auto line = [&](int32_t from, int32_t to) {
        ShortPoint start;
        ShortPoint end;
        // Points are given vertical first, so the row comes before the horizontal position.
        LocalToWindowPoint({row, from}, &start);
        LocalToWindowPoint({row, to}, &end);
        port->DrawLine(start.h, start.v, end.h, end.v);
    };
    port->ResetPen();
    if (settings.threeDLook != 0 && !flat_) {
        const RGB16& light = settings.colors[kHighlightColor];
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, light.red, light.green, light.blue);
        line(1, WrapLong(int64_t{size.h} + 3));
    } else {
        line(0, size.h);
    }
    RTabButton* selected = FindTabButton(GetSelectedTab());
    // A selected tab that is cut off or scrolled away gets no gap; the line stays unbroken.
    if (selected == nullptr || !selected->IsFullyVisible()) {
        port->ResetPen();
        return;
    }
    // The selected tab opens onto its page: the line under it is taken away again.
    LongRect extent;
    selected->GetExtent(&extent);
    LongPoint left{extent.top, extent.left};
    LongPoint right{extent.top, extent.right};
    // The button lies inside the scrolled strip, so its corners go up to root coordinates and down
    // again into this view's before they can be compared with the row.
    selected->LocalToRoot(&left);
    selected->LocalToRoot(&right);
    RootToLocal(&left);
    RootToLocal(&right);
    const int32_t from = std::max<int32_t>(left.h, 1);
    // A tab reaching from 50 to 120 opens the line from 50 to 119.
    const int32_t to = WrapLong(int64_t{right.h} - 1);
    if (RView* erase = selected->GetEraseView()) {
        ShortPoint start;
        ShortPoint end;
        LocalToWindowPoint({row, from}, &start);
        LocalToWindowPoint({size.v, to}, &end);
        // The rectangle runs from the last row to the view's bottom edge, so it is one unit high
        // and covers the line alone.
        erase->DrawBackground({start.v, start.h, end.v, end.h});
    } else {
        RGB16 color = settings.colors[kFaceColor];
        // The face colour stands unless a host view supplies its own erase colour.
        if (RView* host = GetHostView()) host->GetEraseColor(&color);
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, color.red, color.green, color.blue);
        line(from, to);
    }
    port->ResetPen();
}

void TTabsView::DrawAll(const LongRect& rect) {
    RView::DrawAll(rect);
    // The line comes after the inherited drawing, so that drawing cannot cover it.
    if (Focus(true)) DrawRowLine();
}

// Waits, blocking its caller, until the pointer has rested or moved away. False means it left the
// slop; letting the mouse button go ends the wait early and counts as resting.
bool TTabsView::RestsOn() {
    ShortPoint start;
    GetMouseScreenPosition(&start);
    const uint32_t began = ReadTickCount();
    uint32_t lastTick = began;
    int idlePasses = 0;
    // The unsigned difference stays right when the tick count wraps round to 0.
    while (IsMouseButtonHeld() && ReadTickCount() - began <= kRestingTicks) {
        ShortPoint now;
        GetMouseScreenPosition(&now);
        if (now.h < start.h - kRestingSlop || now.h > start.h + kRestingSlop ||
            now.v < start.v - kRestingSlop || now.v > start.v + kRestingSlop)
            return false;
        // Moves are state the loop has just read; taking them lets scripted input go on.
        MSG move{};
        const bool input = PeekMessageA(&move, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE) != 0;
        const uint32_t tick = ReadTickCount();
        // Input or a moving clock shows that time is passing, so the count of idle passes starts
        // over.
        if (input || tick != lastTick) {
            idlePasses = 0;
            lastTick = tick;
            continue;
        }
        if (++idlePasses > kIdlePassesBeforeGivingUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// During a drag, a view the pointer rests on is sent a tab hit, which lets a drag open another
// page. Null tells the caller that the pointer moved on before the rest was over.
RView* TTabsView::FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current) {
    RView* found = RView::FindViewAt(kind, localPoint, current);
    if (!springLoaded_ || found == current) return found;
    // The view already hit is not hit again while the drag stays on it.
    if (found == hoveredTab_) return this;
    if (!RestsOn()) return nullptr;
    hoveredTab_ = found;
    if (found != nullptr) DoEvent(kTabHitEvent, found, nullptr);
    // The new page is drawn at once, while the drag is still going on.
    UpdateNow();
    return this;
}

bool TTabsView::EndDragTracking(int32_t, const LongPoint&, RView*) {
    // Forgetting the view lets the next drag hit the same tab again.
    if (springLoaded_) hoveredTab_ = nullptr;
    return true;
}
