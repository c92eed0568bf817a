/*
 * Draws one tab of a strip and follows the mouse on it. Draw works out the tab's place in the
 * window, then DrawFrame paints the shape and DrawTitle the text; SetHilite can repaint the title
 * alone, without the frame. A press posts a tracker, which changes the hilite while the mouse
 * moves and sends the hit event on a release inside. Draw, DrawAll and the repaint in SetHilite do
 * nothing unless the whole tab shows in its scroll view.
 */
#include "framework/tabs/RTabButton.h"

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawers/SharedDrawers.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kHiliteDrawerIndex = 4;
constexpr int8_t kHiliteDrawerPosition = 122;
constexpr uint8_t kBoldFace = 1;
constexpr int kHighlightColor = 2;
constexpr int kShadowColor = 3;
constexpr int kDarkShadowColor = 4;
constexpr int32_t kCentred = 1;
constexpr int32_t kCentredSingleLine = 2 | 4 | 8;
constexpr int32_t kSingleLineWithShortcut = 2 | 8;
constexpr int16_t kRoundedDepth = 20;

int16_t At(int value) {
    return static_cast<int16_t>(value);
}

}  // namespace

RTabButton::RTabButton() {
    SetEraseFlag(true);
    SetHitEvent(kTabHitEvent);
    SetTextStyle(GetUISettings().textStyle);
}

void* RTabButton::DoEvent(int32_t number, RObject* source, void* data) {
    // A forwarded event goes on with this button as its source, so handlers see the tab and not
    // the first sender.
    if (number == kForwardedEvent) source = this;
    return RControl::DoEvent(number, source, data);
}

bool RTabButton::WantsToBeTarget() {
    // A framed tab accepts the keyboard just while it is hilited, which keeps the focus on the
    // selected tab.
    if (framed_) return GetHilite() != 0;
    return RControl::WantsToBeTarget();
}

bool RTabButton::IsFullyVisible() {
    RView* scroller = GetScroller(false);
    if (scroller == nullptr) return true;
    LongRect extent;
    GetExtent(&extent);
    LongPoint topLeft{extent.top, extent.left};
    LongPoint bottomRight{extent.bottom, extent.right};
    // Both rectangles are turned into root coordinates, because the button and the scroller
    // measure from different origins.
    LocalToRoot(&topLeft);
    LocalToRoot(&bottomRight);
    LongRect shown;
    scroller->GetExtent(&shown);
    LongPoint shownTopLeft{shown.top, shown.left};
    LongPoint shownBottomRight{shown.bottom, shown.right};
    scroller->LocalToRoot(&shownTopLeft);
    scroller->LocalToRoot(&shownBottomRight);
    // Touching edges count as visible: with the scroller's right edge at 200, a tab ending at 200
    // passes and one ending at 201 does not.
    return topLeft.h >= shownTopLeft.h && topLeft.v >= shownTopLeft.v &&
           bottomRight.h <= shownBottomRight.h && bottomRight.v <= shownBottomRight.v;
}

void RTabButton::GetTabRect(ShortRect* rect) {
    LongRect control;
    GetControlRect(&control);
    LocalToWindowRect(control, rect);
}

void RTabButton::DrawAll(const LongRect& rect) {
    if (IsFullyVisible()) TNonPlatformButton::DrawAll(rect);
}

void RTabButton::Draw(const LongRect& rect) {
    RGDPort* port = GetPort();
    if (port == nullptr || !IsFullyVisible()) return;
    ShortRect tab;
    GetTabRect(&tab);
    ShortRect frame = tab;
    // The frame is made longer by the button's height, so its bottom edge falls below the tab: a
    // tab from 0 to 20 with a height of 20 gets a frame from 0 to 40.
    frame.bottom = At(frame.bottom + GetSize().v);
    DrawFrame(port, frame, false);
    ShortRect title = tab;
    title.top = At(title.top + GetTextOffset().v);
    title.left = At(title.left + GetTextOffset().h);
    RString255 text;
    GetTitle(&text);
    DrawTitle(text, title, false);
    RControl::Draw(rect);
}

void RTabButton::FillFace(RGDPort* port, const ShortRect& rect) {
    // The erase view is held by a plain pointer and used at each paint, so it must outlive the
    // button or be replaced through SetEraseView.
    if (eraseView_ != nullptr)
        eraseView_->DrawBackground(rect);
    else
        port->FillRectWithColor(rect, tabColor_.red, tabColor_.green, tabColor_.blue);
}

void RTabButton::DrawFrame(RGDPort* port, const ShortRect& rect, bool hilite) {
    const UISettings& settings = GetUISettings();
    port->ResetPen();
    if (rounded_) {
        // The fill runs 20 further down than the outline, so its lower round corners lie below the
        // frame.
        const ShortRect deep{rect.top, rect.left, At(rect.bottom + kRoundedDepth), rect.right};
        port->FillRoundRectWithColor(deep, tabColor_.red, tabColor_.green, tabColor_.blue, 4);
        port->FrameRoundRect(
            {At(rect.top + 1), At(rect.left + 1), At(rect.bottom - 1), At(rect.right - 1)}, 4);
    } else {
        if (!hilite)
            port->DrawLine(At(rect.left + 1), At(rect.bottom - 1), At(rect.right - 1),
                           At(rect.bottom - 1));
        port->FillRoundRectWithColor(rect, tabColor_.red, tabColor_.green, tabColor_.blue, 3);
        const RGB16& light = settings.colors[kHighlightColor];
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, light.red, light.green, light.blue);
        port->FrameRoundRect(rect, 3);
        const RGB16& shadow = settings.colors[kShadowColor];
        port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, shadow.red, shadow.green,
                     shadow.blue);
        // The right side is drawn over the light outline and so must come after it: with a right
        // edge of 100, the shadow line is at 98 and the last line at 99.
        port->DrawLine(At(rect.right - 2), At(rect.top + 1), At(rect.right - 2),
                       At(rect.bottom - 1));
        port->ResetPen();
        port->DrawLine(At(rect.right - 1), At(rect.top + 2), At(rect.right - 1),
                       At(rect.bottom - 1));
    }
    // The page's own background replaces the flat fill, so it comes last; the inset of 2 at the
    // top keeps the upper edge.
    if (eraseView_ != nullptr)
        eraseView_->DrawBackground(
            {At(rect.top + 2), At(rect.left + 1), At(rect.bottom - 1), At(rect.right - 1)});
}

void RTabButton::DrawTitle(const RString& title, const ShortRect& rect, bool) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    const UISettings& settings = GetUISettings();
    UITextStyle style = GetTextStyle();
    // Only this local copy turns bold; the stored text style stays plain for the next drawing
    // without hilite.
    if (GetHilite() != 0 && !framed_) style.SetFace(kBoldFace);
    port->SetTextStyle(style);
    port->SetForeColor(settings.colors[HasGreyTitle() ? kShadowColor : kDarkShadowColor]);
    // Capitals are applied to a copy, so the title itself is unchanged.
    RString255 shown(title);
    if (capitalise_) shown.Capitalize();
    if (framed_) {
        const ShortRect inner{At(rect.top + 3), At(rect.left + 3), At(rect.bottom - 3),
                              At(rect.right - 3)};
        port->DrawTextInRect(inner, shown, kCentred, kCentredSingleLine);
        // The dotted focus mark needs all three: a hilited tab, the setting that lets controls
        // take focus, and this button as the target.
        if (GetHilite() != 0 && settings.controlsTakeFocus != 0 && IsTarget()) {
            port->SetPen(RGDPort::kPenCopy, RGDPort::kPenDot, 1, 0, 0, 0);
            port->FrameRect(inner);
            port->ResetPen();
        }
    } else if (title.GetByteLength() != 0) {
        const ShortRect face = settings.threeDLook != 0
                                   ? ShortRect{At(rect.top + 2), At(rect.left + 2),
                                               At(rect.bottom - 3), At(rect.right - 3)}
                                   : ShortRect{At(rect.top + 2), At(rect.left + 2),
                                               At(rect.bottom - 2), At(rect.right - 2)};
        // SetHilite calls in here without drawing the frame, so the old bold or plain text has to
        // be covered before the new text goes on. The face is inset to spare the edges: a bottom
        // of 20 becomes 17 with the 3D look and 18 without.
        FillFace(port, face);
        port->DrawTextInRect(rect, shown, kCentred, kSingleLineWithShortcut);
    }
    if (HasGreyTitle()) port->SetForeColor(settings.colors[kDarkShadowColor]);
}

void RTabButton::SetHilite(uint8_t state, bool redraw) {
    // Leaving early on an unchanged state also keeps the shared drawer from being added twice.
    if (state == GetHilite()) return;
    StoreHilite(state);
    // Framed tabs get no drawer and no immediate repaint; the new state shows at their next Draw.
    if (framed_) return;
    if (RDrawer* drawer = GetSharedDrawer(kHiliteDrawerIndex)) {
        if (state != 0)
            AddDrawer(drawer, kHiliteDrawerPosition, false);
        else
            RemoveDrawer(drawer, false);
    }
    if (!redraw || !CanDrawNow() || !IsFullyVisible()) return;
    ShortRect title;
    GetTabRect(&title);
    title.top = At(title.top + GetTextOffset().v);
    title.left = At(title.left + GetTextOffset().h);
    RString255 text;
    GetTitle(&text);
    DrawTitle(text, title, false);
}

RView* RTabButton::FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current) {
    TNonPlatformButton::FindViewAt(kind, localPoint, current);
    // The result of the base search is dropped: the button answers for itself, so a view inside it
    // is never returned.
    return this;
}

void RTabButton::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    PostCommand(new RTabButtonTracker(this, localPoint));
}

RTabButtonTracker::RTabButtonTracker(RTabButton* button, const LongPoint& point)
    : RControlTracker(button, point), button_(button) {}

RMouseAction* RTabButtonTracker::TrackMouse(int32_t phase, LongPoint*, LongPoint*,
                                            LongPoint* current, bool) {
    // A dimmed tab ignores every phase, so it neither hilites nor sends a hit.
    if (button_->IsDimmed()) return this;
    const bool inside = button_->ContainsPoint(*current);
    switch (phase) {
        case kTrackPress:
            // The state before the press is kept so that dragging off restores it: a selected tab
            // goes back to 1, an unselected one to 0.
            hiliteAtPress_ = button_->GetHilite();
            button_->SetHilite(1, true);
            break;
        case kTrackMove:
            button_->SetHilite(inside ? 1 : hiliteAtPress_, true);
            break;
        default:
            // A release inside leaves the hilite at 1, since the hit event leads the tab view to
            // select this tab.
            if (inside)
                button_->HandleEvent(RTabButton::kTabHitEvent, button_, nullptr);
            else
                button_->SetHilite(hiliteAtPress_, true);
            break;
    }
    return this;
}
