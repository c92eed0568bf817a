/*
 * Shows and edits a time as three numbers, minutes, seconds and frames, with a pair of step arrows
 * at the right edge of the field. SetTime splits ticks into values_ and GetTime joins them again,
 * both by way of the frame rate, which therefore has to be set first. Typing, step keys and arrow
 * events act on selectedPart_: the new number is stored, the whole time is checked against the
 * minimum and maximum, and the old number is put back if the time falls outside. Drawing works
 * from rectangles that Layout computes once, when a port is first available.
 */
#include "framework/fields/REditTime.h"

#include <cstdio>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/fields/REditText.h"
#include "framework/fields/RNumberArrows.h"
#include "framework/fields/TimeCode.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxMessages.h"

namespace {

constexpr int8_t kFramePosition = 95;
constexpr int kSelectionColor = 6;
constexpr int kSelectedTextColor = 7;
constexpr int kGreyTextColor = 9;
constexpr int kButtonTextColor = 10;
constexpr int32_t kCentredSingleLine = 14;
constexpr int32_t kCentred = 1;

enum Key : uint16_t {
    kHome = 1,
    kEnter = 3,
    kEnd = 4,
    kPageUp = 11,
    kPageDown = 12,
    kReturn = 13,
    kLeftArrow = 28,
    kRightArrow = 29,
    kUpArrow = 30,
    kDownArrow = 31,
    kPlus = 43,
    kMinus = 45,
};

// The field's own frame, drawn on its edge rather than around it.
class InsideFrameDrawer : public RFrameDrawer {
public:
    InsideFrameDrawer() { inside_ = true; }
};

}  // namespace

REditTime::REditTime() {
    SetKeyboardTarget(true);
}

void REditTime::ReadFields(RObjectStream& stream) {
    RStaticText::ReadFields(stream);
    AddDrawer(new InsideFrameDrawer, kFramePosition, true);
    // The arrows start at the left edge and Layout moves them to the right one. Layout relies on
    // them, so a field has to be read before its first layout.
    arrows_ = new RNumberArrows;
    RNumberArrows::InitNumberArrows(arrows_, this, {0, 0}, {GetSize().v, kArrowsWidth}, false);
    SetWantsTarget(true);
}

// The highest number a part may take: at a rate of 25 the frames run from 0 to 24.
int16_t REditTime::PartMaximum(int16_t part) const {
    return part == kFrames ? static_cast<int16_t>(frameRate_ - 1) : int16_t{59};
}

int32_t REditTime::GetTime() {
    const int64_t perFrame = TicksPerFrame(frameRate_);
    const int64_t ticks = (values_[kSeconds] + int64_t{values_[kMinutes]} * 60) * kTicksPerSecond +
                          values_[kFrames] * perFrame;
    return WrapLong(ticks);
}

// Hours are dropped, since the minutes are taken modulo 60: a time of 75 minutes and 10 seconds
// shows as 15 and 10. The time is not checked against the minimum and maximum here, and no event
// is sent.
void REditTime::SetTime(int32_t ticks, bool redraw) {
    const int32_t perFrame = TicksPerFrame(frameRate_);
    const int16_t parts[3] = {static_cast<int16_t>(ticks / kTicksPerMinute % 60),
                              static_cast<int16_t>(ticks / kTicksPerSecond % 60),
                              static_cast<int16_t>(ticks % kTicksPerSecond / perFrame)};
    const bool draws = redraw && CanDrawNow();
    for (int16_t part = kMinutes; part <= kFrames; ++part) {
        if (values_[part] == parts[part]) continue;
        values_[part] = parts[part];
        if (draws) DrawPartAt(part, part == selectedPart_);
    }
}

// Rescales the frames so that they stand for about the same fraction of a second, rounding down:
// 12 frames at a rate of 24 become 15 at 30. The first rate is just stored, because the initial 0
// cannot be divided by.
void REditTime::SetFrameRate(int16_t rate, bool redraw) {
    if (frameRate_ != 0 && rate != frameRate_) {
        values_[kFrames] = static_cast<int16_t>(int32_t{values_[kFrames]} * rate / frameRate_);
        if (redraw && CanDrawNow()) DrawPartAt(kFrames, selectedPart_ == kFrames);
    }
    frameRate_ = rate;
}

bool REditTime::TimeInRange() {
    const int32_t time = GetTime();
    return time >= minimumTime_ && time <= maximumTime_;
}

// The text is measured in the port, so without one laidOut_ stays false and a later call tries
// again.
void REditTime::Layout() {
    RGDPort* port = GetPort();
    if (laidOut_ || port == nullptr) return;
    laidOut_ = true;
    port->SetTextStyle(GetTextStyle());
    const int32_t digits = port->TextWidth(RString15("00"));
    const int32_t colon = port->TextWidth(RString15(":"));
    LongRect control;
    GetControlRect(&control);
    const int32_t height = WrapLong(int64_t{control.GetLength(false)} - 4);
    int32_t left = 2;
    // With digits 14 wide and a colon 4 wide, the parts span 2 to 16, 20 to 34 and 38 to 52; Draw
    // puts the colons into the gaps.
    for (LongRect& rect : partRects_) {
        rect = {2, left, WrapLong(2 + int64_t{height}), left + digits};
        left = rect.right + colon;
    }
    arrows_->SetFrame({control.top, WrapLong(int64_t{control.right} - kArrowsWidth), control.bottom,
                       control.right},
                      false);
}

void REditTime::Erase(const ShortRect& area) {
    if (GetEraseDrawer() != nullptr)
        DrawBackground(area);
    else if (RGDPort* port = GetPort())
        port->EraseRect(area);
}

void REditTime::DrawPart(int16_t value, const LongRect& rect, bool selected) {
    if (value < 0 || value > 99) return;
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect area;
    LocalToWindowRect(rect, &area);
    Erase(area);
    const UISettings& settings = GetUISettings();
    if (selected) {
        const RGB16& fill = settings.colors[kSelectionColor];
        port->FillRectWithColor(area, fill.red, fill.green, fill.blue);
    }
    // Selection goes before dimming: a selected part keeps the selected text colour even in a
    // dimmed field.
    const int ink =
        selected ? kSelectedTextColor : (IsDimmed() ? kGreyTextColor : kButtonTextColor);
    port->SetForeColor(settings.colors[ink]);
    port->SetTextStyle(GetTextStyle());
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", value);
    port->DrawTextInRect(area, RString15(digits), kCentred, kCentredSingleLine);
}

// Ignoring kNoPart lets SelectPart pass the old and the new selection without checking either.
void REditTime::DrawPartAt(int16_t part, bool selected) {
    if (part == kNoPart) return;
    Layout();
    DrawPart(values_[part], partRects_[part], selected);
}

void REditTime::Draw(const LongRect& rect) {
    Layout();
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect area;
    LocalToWindowRect(rect, &area);
    Erase(area);
    const UISettings& settings = GetUISettings();
    port->SetForeColor(settings.colors[IsDimmed() ? kGreyTextColor : kButtonTextColor]);
    for (int16_t part = kMinutes; part < kFrames; ++part) {
        const LongRect between{partRects_[part].top, partRects_[part].right,
                               partRects_[part].bottom, partRects_[part + 1].left};
        ShortRect colon;
        LocalToWindowRect(between, &colon);
        port->DrawTextInRect(colon, RString15(":"), kCentred, kCentredSingleLine);
    }
    for (int16_t part = kMinutes; part <= kFrames; ++part) DrawPartAt(part, part == selectedPart_);
    RControl::Draw(rect);
}

// The selection changes even when the field cannot draw now; the next Draw shows it.
void REditTime::SelectPart(int16_t part) {
    if (part == selectedPart_) return;
    const bool draws = CanDrawNow();
    const int16_t old = selectedPart_;
    selectedPart_ = part;
    if (!draws) return;
    DrawPartAt(old, false);
    DrawPartAt(part, true);
}

// A click on a colon or beside the parts hits none of them and so clears the selection.
void REditTime::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    Layout();
    int16_t hit = kNoPart;
    for (int16_t part = kMinutes; part <= kFrames; ++part)
        if (partRects_[part].ContainsPoint(localPoint)) hit = part;
    SelectPart(hit);
}

// A part that is already selected stays so; otherwise editing starts at the frames.
void REditTime::BecomeTarget() {
    if (selectedPart_ == kNoPart) SelectPart(kFrames);
    RStaticText::BecomeTarget();
}

void REditTime::ResignTarget() {
    SelectPart(kNoPart);
    RStaticText::ResignTarget();
}

// Sends the hit event on each call, also for a number that is only being tried, so a handler may
// read a time outside the range just before the old number returns.
void REditTime::SetSelectedPartValue(int16_t value, bool selected) {
    if (selectedPart_ == kNoPart) return;
    values_[selectedPart_] = value;
    if (CanDrawNow()) DrawPartAt(selectedPart_, selected);
    DoEvent(GetHitEventNumber(), this, nullptr);
}

// Steps wrap within the part and carry nothing over: seconds at 59 step up to 0 and the minutes
// stay. With no part selected, the frames are stepped.
void REditTime::StepPart(bool up) {
    if (selectedPart_ == kNoPart) SelectPart(kFrames);
    const int16_t old = values_[selectedPart_];
    const int16_t top = PartMaximum(selectedPart_);
    int16_t next = static_cast<int16_t>(up ? old + 1 : old - 1);
    if (next > top) next = 0;
    if (next < 0) next = top;
    SetSelectedPartValue(next, false);
    int16_t kept = old;
    // The new number must already be stored here, because TimeInRange computes the time from
    // values_.
    if (TimeInRange()) {
        HandleEvent(kFieldValueAcceptedEvent, this, nullptr);
        kept = next;
    }
    SetSelectedPartValue(kept, true);
}

void REditTime::TryPartValue(int16_t value, REvent* event) {
    const int16_t old = values_[selectedPart_];
    SetSelectedPartValue(value, false);
    if (!TimeInRange()) {
        SetSelectedPartValue(old, true);
        return;
    }
    // The character is cleared for an accepted number only, and before the handlers run; a refused
    // one leaves the event as it came.
    event->character = 0;
    HandleEvent(kFieldValueAcceptedEvent, this, nullptr);
    // The first call drew the part without its highlight; this one brings it back.
    SetSelectedPartValue(value, true);
}

// The digit joins the last one typed, or the number shown if none has been typed yet: with 12
// shown, 3 gives 123 % 100 = 23, and a following 5 gives 35. A result above the maximum falls back
// to the digit alone, so 8 then 7 in the seconds gives 7. If even that is too high, as 7 is at a
// rate of 5, the field beeps and changes nothing.
bool REditTime::TypeDigit(int16_t digit, REvent* event) {
    const int16_t top = PartMaximum(selectedPart_);
    const int16_t base = lastDigit_ >= 0 ? lastDigit_ : values_[selectedPart_];
    int16_t value = static_cast<int16_t>((base * 10 + digit) % 100);
    if (value > top) value = digit;
    if (value > top) {
        BeepAlert();
        return true;
    }
    lastDigit_ = static_cast<int8_t>(digit);
    TryPartValue(value, event);
    return true;
}

bool REditTime::DoKeyEvent(REvent* event) {
    if (selectedPart_ == kNoPart) return RView::DoKeyEvent(event);
    const uint16_t key = event->character;
    switch (key) {
        case kHome:
        case kPageUp:
            TryPartValue(PartMaximum(selectedPart_), event);
            return true;
        case kEnd:
        case kPageDown:
            TryPartValue(0, event);
            return true;
        case kEnter:
        case kReturn:
            // With no part selected, later keys go to RView::DoKeyEvent until a part is selected
            // again.
            SelectPart(kNoPart);
            DoEvent(GetHitEventNumber(), this, event);
            return true;
        case kLeftArrow:
            SelectPart(selectedPart_ <= kMinutes ? int16_t{kFrames}
                                                 : static_cast<int16_t>(selectedPart_ - 1));
            return true;
        case kRightArrow:
            SelectPart(selectedPart_ >= kFrames ? int16_t{kMinutes}
                                                : static_cast<int16_t>(selectedPart_ + 1));
            return true;
        case kUpArrow:
        case kPlus:
            StepPart(true);
            return true;
        case kDownArrow:
        case kMinus:
            StepPart(false);
            return true;
        default:
            break;
    }
    if (key >= '0' && key <= '9') return TypeDigit(static_cast<int16_t>(key - '0'), event);
    return RView::DoKeyEvent(event);
}

void* REditTime::DoEvent(int32_t number, RObject* source, void* data) {
    // Other events from the arrows, such as the accepted event at the end of a press, go on to
    // RControl.
    if (source == arrows_ && arrows_ != nullptr &&
        (number == kStepUpEvent || number == kStepDownEvent)) {
        StepPart(number == kStepUpEvent);
        return nullptr;
    }
    return RControl::DoEvent(number, source, data);
}
