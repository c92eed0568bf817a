/*
 * Draws a push button with its own lines, bevel and title, and lets the keyboard press it.
 * ReadFields takes the title and bevel style from the template, and FinishCreate then adapts the
 * button to an icon or text subview. Draw paints the frame, the title and then whatever the base
 * class adds. RedrawHilite repaints only the frame, so a change of hilite leaves the title alone.
 */
#include "framework/buttons/TNonPlatformButton.h"

#include "foundation/events/REvent.h"
#include "foundation/utilities/UISettings.h"
#include "framework/views/ViewCodes.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint16_t kSpaceKey = 32;
constexpr uint16_t kReturnKey = 13;
constexpr uint16_t kEnterKey = 3;
constexpr int kFaceColor = 0;
constexpr int kDisabledTextColor = 8;
constexpr int kButtonTextColor = 10;
constexpr int32_t kCentred = 1;
constexpr int32_t kSingleLineWithShortcut = 2 | 8;

}  // namespace

// Drawn buttons paint their own frame and face; tab buttons, whose corners show the
// background, turn the erase flag back on.
TNonPlatformButton::TNonPlatformButton() {
    SetKeyboardTarget(true);
    SetEraseFlag(false);
}

void TNonPlatformButton::SetTitle(const RString& title) {
    title_.Assign(title);
    // Works on the button's own copy, so the caller's string stays as it was.
    TakeShortcutFrom(title_);
}

void TNonPlatformButton::ReadFields(RObjectStream& stream) {
    RControl::ReadFields(stream);
    // The stream is read in sequence, so the base class must have taken its fields before the
    // title is read.
    ReadTextFromList(stream, &title_);
    if (GetTemplateValue() == 1) doubleBevel_ = false;
}

void TNonPlatformButton::FinishCreate(RDocument* document) {
    RControl::FinishCreate(document);
    if (RView* icon = FindSubview(MakeCode("icon"))) {
        LongRect frame;
        icon->GetFrame(&frame);
        // An icon whose right edge is at 18 gives an offset of 20, which leaves a gap of 2 before
        // the title area.
        textOffset_.h = static_cast<int16_t>(frame.right + 2);
    }
    if (auto* text = dynamic_cast<RControl*>(FindSubview(MakeCode("TEXT")))) {
        // The shortcut moves from the text to the button, so that the key belongs to the button
        // alone and not to both.
        SetShortcut(text->GetShortcut());
        text->SetShortcut(0);
    }
}

void TNonPlatformButton::DrawFrame(RGDPort* port, const ShortRect& rect, bool hilite) {
    port->ResetPen();
    const auto at = [](int value) { return static_cast<int16_t>(value); };
    // The bottom and right edges are drawn for every button; the top and left ones depend on
    // outline_.
    port->DrawLine(at(rect.left + 1), at(rect.bottom - 1), at(rect.right - 1), at(rect.bottom - 1));
    port->DrawLine(at(rect.right - 1), at(rect.top + 1), at(rect.right - 1), at(rect.bottom - 1));
    if (outline_) {
        port->DrawLine(at(rect.left + 1), rect.top, at(rect.right - 1), rect.top);
        port->DrawLine(rect.left, at(rect.top + 1), rect.left, at(rect.bottom - 1));
    }
    // The bevel lies one unit inside the edge lines: a rectangle from 0, 0 to bottom 20, right 80
    // gives a bevel from 1, 1 to 19, 79.
    const ShortRect bevel{at(rect.top + 1), at(rect.left + 1), at(rect.bottom - 1),
                          at(rect.right - 1)};
    if (doubleBevel_) {
        if (hilite)
            DrawPushedButtonBevel(port, bevel);
        else
            DrawButtonBevel(port, bevel);
    } else if (hilite) {
        DrawSunkenBevel(port, bevel, false);
    } else {
        DrawRaisedBevel(port, bevel, false);
    }
}

void TNonPlatformButton::DrawTitle(const RString& title, const ShortRect& rect, bool) {
    RGDPort* port = GetPort();
    // An empty title returns before the fill, so the face is not painted here either.
    if (title.GetByteLength() == 0 || port == nullptr) return;
    const auto at = [](int value) { return static_cast<int16_t>(value); };
    // The double bevel takes one more unit at the bottom and right. For a rectangle from 0, 0 to
    // bottom 20, right 80, the face ends at 17, 77 with it and at 18, 78 without.
    const ShortRect face = doubleBevel_ ? ShortRect{at(rect.top + 2), at(rect.left + 2),
                                                    at(rect.bottom - 3), at(rect.right - 3)}
                                        : ShortRect{at(rect.top + 2), at(rect.left + 2),
                                                    at(rect.bottom - 2), at(rect.right - 2)};
    const RGB16& color = GetUISettings().colors[kFaceColor];
    // Filling the face removes the previous title, since the constructor turned the erase flag
    // off.
    port->FillRectWithColor(face, color.red, color.green, color.blue);
    port->SetTextStyle(GetTextStyle());
    port->DrawTextInRect(rect, title, kCentred, kSingleLineWithShortcut);
}

void TNonPlatformButton::Draw(const LongRect& rect) {
    RGDPort* port = GetPort();
    if (port != nullptr) {
        LongRect extent;
        GetExtent(&extent);
        ShortRect area;
        LocalToWindowRect(extent, &area);
        DrawFrame(port, area, GetHilite() != 0);
        port->SetForeColor(
            GetUISettings().colors[IsDimmed() ? kDisabledTextColor : kButtonTextColor]);
        // Only the top and left move, so the title is centred in what remains: with a width of 80
        // and an offset of 20, between 20 and 80. The face fill in DrawTitle starts there too and
        // leaves the icon's area alone.
        area.top = static_cast<int16_t>(area.top + textOffset_.v);
        area.left = static_cast<int16_t>(area.left + textOffset_.h);
        DrawTitle(title_, area, false);
    }
    // Runs last, so that what the base class draws is not covered by the face; it also runs when
    // there is no port.
    RControl::Draw(rect);
}

void TNonPlatformButton::RedrawHilite() {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    LongRect control;
    GetControlRect(&control);
    ShortRect area;
    LocalToWindowRect(control, &area);
    DrawFrame(port, area, GetHilite() != 0);
}

bool TNonPlatformButton::DoKeyEvent(REvent* event) {
    const uint16_t key = event->character;
    // Other keys go straight to RView's handler, not through RControl.
    if (key != kSpaceKey && key != kReturnKey && key != kEnterKey) return RView::DoKeyEvent(event);
    // The key sends the hit event at once, without changing the hilite first.
    DoEvent(GetHitEventNumber(), this, nullptr);
    return true;
}

void TNonPlatformButton::BecomeTarget() {
    Redraw();
    RControl::BecomeTarget();
}

void TNonPlatformButton::ResignTarget() {
    Redraw();
    RControl::ResignTarget();
}
