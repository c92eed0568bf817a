/*
 * Keeps an integer as the text of an edit field and converts on each access, so the text is the
 * only copy of the value. SetNumber limits the value to the range and writes it through SetText,
 * which also ends the mixed state. Typed text is not limited as it is entered; CheckValue judges
 * it later. Step events from the arrows come in through DoEvent and go back through GetNumber and
 * SetNumber.
 */
#include "framework/fields/REditNumber.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/RHeapString.h"
#include "framework/fields/RNumberArrows.h"
#include "platform/toolbox/ToolboxCursors.h"

// Skips leading white space and one sign, then adds up digits until the first other character. The
// limit is one higher for negatives: "-2147483648" fits, "2147483648" does not. Stopping as soon
// as the limit is passed keeps the 64-bit sum from overflowing. Text without digits counts as
// fitting, so CheckValue tests IsNumber first.
bool FitsLong(const RString& text) {
    const char* p = text.GetBuffer();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) return false;
    }
    return true;
}

REditNumber::REditNumber() {
    // A press on the arrows must not first make the field the target.
    SetTargetAfterSubviews(true);
}

void REditNumber::ReadFields(RObjectStream& stream) {
    REditText::ReadFields(stream);
    // The stream holds the value before its range, so the value waits in a local until SetNumber
    // can limit it at the end.
    const int32_t value = stream.ReadLong();
    minimum_ = stream.ReadLong();
    maximum_ = stream.ReadLong();
    if (GetTemplateValue() == 0) {
        SetSubviewsAcceptMouse(true);
        LongRect extent;
        RView::GetExtent(&extent);
        // Points are vertical first: in a field 80 wide and 16 high the arrows sit at (0, 68) and
        // measure 16 by 12.
        arrows_ = new RNumberArrows;
        RNumberArrows::InitNumberArrows(arrows_, this,
                                        {0, extent.right - extent.left - kArrowsWidth},
                                        {extent.bottom - extent.top, kArrowsWidth}, true);
    }
    SetNumber(value, false);
}

int32_t REditNumber::GetNumber() {
    RHeapString text;
    GetText(&text);
    return text.GetLong();
}

void REditNumber::SetNumber(int32_t value, bool redraw) {
    if (value > maximum_) value = maximum_;
    if (value < minimum_) value = minimum_;
    RHeapString text;
    text.SetLong(value);
    SetText(text, redraw);
}

void REditNumber::SetText(const RString& text, bool redraw) {
    REditText::SetText(text, redraw);
    SetMixed(false, redraw);
}

void REditNumber::SetMixed(bool mixed, bool redraw) {
    RControl::SetMixed(mixed, false);
    // Calls the base SetText, because this class's own would call SetMixed(false) and undo the
    // state just set.
    if (mixed) REditText::SetText(RHeapString(), false);
    if (redraw) Invalidate();
}

void REditNumber::Step(bool up) {
    // The sum is made in 64 bits, so a step up from INT32_MAX stays there instead of wrapping;
    // SetNumber then applies the field's range.
    const int64_t next = int64_t{GetNumber()} + GetStep(up);
    SetNumber(
        next > INT32_MAX ? INT32_MAX : (next < INT32_MIN ? INT32_MIN : static_cast<int32_t>(next)),
        true);
}

int32_t REditNumber::CheckValue() {
    RHeapString text;
    GetText(&text);
    // Empty text is how SetMixed shows a mixed value, so it is valid only in that state.
    if (text.GetByteLength() == 0) return IsMixed() ? kFieldValid : kFieldProblemNotANumber;
    if (!text.IsNumber()) return kFieldProblemNotANumber;
    int32_t value = 0;
    if (CatchFailure([&] { value = GetNumber(); })) return kFieldProblemAboveMaximum;
    // A text past 32 bits reads as the saturated number, which is not the number typed.
    if (!FitsLong(text)) return kFieldProblemAboveMaximum;
    if (value < minimum_) return kFieldProblemBelowMinimum;
    if (value > maximum_) return kFieldProblemAboveMaximum;
    return kFieldValid;
}

void* REditNumber::DoEvent(int32_t number, RObject* source, void* data) {
    if (arrows_ != nullptr && source == arrows_) {
        if (number == kStepUpEvent || number == kStepDownEvent) {
            Step(number == kStepUpEvent);
            Focus(true);
            return nullptr;
        }
        // The event is sent on with the field as its source, so that handlers see the field and
        // not its arrows.
        if (number == kFieldValueAcceptedEvent)
            return HandleEvent(kFieldValueAcceptedEvent, this, data);
    }
    return RControl::DoEvent(number, source, data);
}

void REditNumber::GetControlRect(LongRect* rect) {
    REditText::GetControlRect(rect);
    // Keeps the text clear of the arrows' strip.
    if (arrows_ != nullptr) rect->right = WrapLong(int64_t{rect->right} - kArrowsWidth);
}

// Tests the whole extent, so points over the arrows count although GetControlRect leaves them out.
bool REditNumber::ContainsPoint(const LongPoint& localPoint) {
    LongRect extent;
    GetExtent(&extent);
    return extent.ContainsPoint(localPoint);
}

void REditNumber::AdjustCursor(const LongPoint& point) {
    LongRect text;
    GetControlRect(&text);
    if (text.ContainsPoint(point))
        RView::AdjustCursor(point);
    else
        SetCursorById(kArrowCursor);
}
