/*
 * Keeps one radio chosen among a group's direct subviews and draws the titled frame around them.
 * Choices arrive as hilite-on hit events from a radio or through the arrow keys, and both end in
 * DoEvent, which turns the siblings off and passes the event on. The chosen identifier is the
 * shared state from which the arrow keys work out the next radio.
 */
#include "framework/dialogitems/RGroupView.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/dialogitems/RRadio.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint16_t kLeftArrow = 28;
constexpr uint16_t kRightArrow = 29;
constexpr uint16_t kUpArrow = 30;
constexpr uint16_t kDownArrow = 31;
constexpr int32_t kTitleGap = 8;
constexpr int32_t kTitleHeight = 20;
constexpr int32_t kTitleIndent = 16;
// Single line, centred vertically, mnemonics shown.
constexpr int32_t kTitleTextFlags = 14;
constexpr int kButtonShadowColor = 3;
constexpr int kButtonTextColor = 10;

// Goes by the exact class signature, so a radio subclass that returns another signature is passed
// over by the arrow keys.
bool IsRadio(RView* view) {
    return view->GetClassSignature() == RRadio::kClassSignature;
}

}  // namespace

RGroupView::RGroupView() {
    SetHitEvent(kHitEvent);
}

void RGroupView::InitGroup(RGroupView* group, RView* superview, const LongPoint& location,
                           const LongPoint& size, int32_t horizontalDeterminer,
                           int32_t verticalDeterminer, int16_t listID, int16_t index) {
    InitControl(group, superview, location, size, horizontalDeterminer, verticalDeterminer);
    group->titleList_ = listID;
    group->titleIndex_ = index;
    // List -1 means no title, so no string is looked up.
    if (listID != -1) {
        RString63 title;
        LoadListText(listID, index, &title);
        group->SetTitle(title, false);
    }
    group->SetEnabled(false, false);
}

void RGroupView::ReadFields(RObjectStream& stream) {
    RControl::ReadFields(stream);
    titleList_ = stream.ReadShort();
    titleIndex_ = stream.ReadShort();
    // Fills the title directly, without the TitleWillChange call or redraw that the setters make.
    if (titleList_ != -1) LoadListText(titleList_, titleIndex_, &title_);
}

void RGroupView::SetTitle(const RString& title, bool redraw) {
    // Called while title_ still holds the old text, so an override can still read or measure it.
    TitleWillChange();
    title_.Assign(title);
    if (redraw) Invalidate();
}

void RGroupView::SetTitleFromList(int16_t listID, int16_t index, bool redraw) {
    TitleWillChange();
    titleList_ = listID;
    titleIndex_ = index;
    if (listID != -1) LoadListText(listID, index, &title_);
    if (redraw) Invalidate();
}

// Compares object identity over the 1-based subview list. DoEvent relies on a true result for its
// cast of the source to RView.
bool RGroupView::IsDirectSubview(const RObject* object) const {
    for (int32_t i = 1; i <= CountSubviews(); ++i)
        if (GetSubviewAt(i) == object) return true;
    return false;
}

// Every direct subview gets an on or off event, radio or not. An identifier that matches none
// turns them all off and is still recorded as the choice.
void RGroupView::SelectRadioByID(uint32_t identifier) {
    for (int32_t i = 1; i <= CountSubviews(); ++i) {
        RView* subview = GetSubviewAt(i);
        const bool chosen = subview->GetViewIdentifier() == identifier;
        subview->HandleEvent(chosen ? kHiliteOnEvent : kHiliteOffEvent, this, nullptr);
    }
    chosenID_ = identifier;
}

void* RGroupView::DoEvent(int32_t number, RObject* source, void* data) {
    // Hits from deeper views or from outside the group leave the choice alone and just go on to
    // the base class.
    if (number == kHiliteOnHitEvent && IsDirectSubview(source)) {
        for (int32_t i = 1; i <= CountSubviews(); ++i) {
            RView* subview = GetSubviewAt(i);
            if (subview != source) subview->HandleEvent(kHiliteOffEvent, this, nullptr);
        }
        chosenID_ = static_cast<RView*>(source)->GetViewIdentifier();
    }
    // Passed on after the siblings are off and the choice is recorded, so later handlers can rely
    // on GetSelectedID.
    return RControl::DoEvent(number, source, data);
}

bool RGroupView::DoKeyEvent(REvent* event) {
    switch (event->character) {
        case kLeftArrow:
        case kUpArrow:
            SelectNextRadio(true);
            return true;
        case kRightArrow:
        case kDownArrow:
            SelectNextRadio(false);
            return true;
        default:
            return RView::DoKeyEvent(event);
    }
}

// Tries the neighbour of the chosen radio, then searches from the far end. With radios at 1 and 2
// and a text at 3, moving forwards from 2 finds the text at 3, restarts at 1 and picks that radio.
void RGroupView::SelectNextRadio(bool backwards) {
    const int32_t count = CountSubviews();
    const int32_t step = backwards ? -1 : 1;
    const int32_t first = backwards ? count : 1;
    // Stays 0 when no subview has the chosen identifier. The neighbour test is then skipped and
    // the search below takes the first radio it meets in the direction.
    int32_t chosen = 0;
    for (int32_t i = 1; i <= count; ++i)
        if (GetSubviewAt(i)->GetViewIdentifier() == chosenID_) chosen = i;

    RView* next = nullptr;
    const int32_t after = chosen + step;
    if (chosen != 0 && after >= 1 && after <= count && IsRadio(GetSubviewAt(after))) {
        next = GetSubviewAt(after);
    } else {
        // From the first subview in the direction, up to the chosen radio.
        for (int32_t i = first; i >= 1 && i <= count && i != chosen; i += step) {
            if (IsRadio(GetSubviewAt(i))) {
                next = GetSubviewAt(i);
                break;
            }
        }
    }
    // Without another radio to move to, the choice, the target and the events all stay as they
    // were.
    if (next == nullptr) return;
    // The hilites are set first, then the keyboard target moves. The hit event goes out last with
    // the new radio as its source, so handlers hear of a key choice as they would of the radio's
    // own hit.
    SelectRadioByID(next->GetViewIdentifier());
    next->MakeTarget();
    DoEvent(kHiliteOnHitEvent, next, nullptr);
}

void RGroupView::Draw(const LongRect& rect) {
    RGDPort* port = GetPort();
    const bool titled = title_.GetByteLength() > 0;
    // An untitled group is framed only when its template value is nonzero; a title brings the
    // frame with it.
    if (port != nullptr && (GetTemplateValue() != 0 || titled)) {
        port->SetTextStyle(GetTextStyle());
        LongRect control;
        GetControlRect(&control);
        ShortRect frame;
        LocalToWindowRect(control, &frame);
        frame.Inset({1, 1});
        // Lowers the top edge to run behind the middle of the title: from 0, the inset gives 1 and
        // the gap 9, close to the centre of the 20-high title band.
        if (titled) frame.top = static_cast<int16_t>(frame.top + kTitleGap);
        if (GetUISettings().threeDLook != 0) {
            DrawEtchedFrame(port, frame);
        } else {
            port->ResetPen();
            port->FrameRect(frame);
        }
        // Follows the frame because the title's background must cover the stretch of line behind
        // the text.
        if (titled) DrawTitle();
    }
    RControl::Draw(rect);
}

void RGroupView::DrawTitle() {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    port->SetTextStyle(GetTextStyle());
    LongRect extent;
    GetExtent(&extent);
    // Measured after the text style is set, since the width depends on it; the background patch is
    // then as wide as the title.
    const int32_t width = port->TextWidth(title_);
    const LongRect local{extent.top, extent.left + kTitleIndent, extent.top + kTitleHeight,
                         extent.left + kTitleIndent + width};
    ShortRect area;
    LocalToWindowRect(local, &area);
    DrawBackground(area);
    const UISettings& settings = GetUISettings();
    port->SetForeColor(settings.colors[IsDimmed() ? kButtonShadowColor : kButtonTextColor]);
    port->DrawTextInRect(area, title_, 0, kTitleTextFlags);
}
