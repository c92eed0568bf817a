/*
 * Keeps a 16.16 value behind an edit field that shows it divided by a scale and rounded to some
 * decimals. SetValue clamps, stores and writes the text; GetValue goes the other way, but parses
 * only when the text differs from what the stored value would show. Stepping, rescaling and
 * checking all build on this pair.
 */
#include "framework/numberfields/TFixedNumberText.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/ItemTexts.h"

void TVNumberText::ReportValidationProblem(int32_t problem) {
    REditText::ReportValidationProblem(problem);
}

void TVNumberText::StoreEngineText() {
    REditNumber::StoreEngineText();
    DoEvent(kFieldValueAcceptedEvent, this, nullptr);
}

void TFixedNumberText::SetValue(int32_t value, bool redraw) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; with such a range the minimum wins.
    value_ = std::clamp(value, GetMinimum(), std::max(GetMinimum(), GetMaximum()));
    RHeapString text;
    FormatValue(value_, &text);
    SetText(text, redraw);
}

void TFixedNumberText::FormatValue(int32_t value, RString* text) {
    FixedNumber shown = std::clamp(value, GetMinimum(), std::max(GetMinimum(), GetMaximum()));
    FixedDivide(&shown, &shown, &scale_);
    text->SetFixed(shown.raw, decimals_, true);
}

int32_t TFixedNumberText::GetValue() {
    RHeapString text, written;
    GetText(&text);
    FormatValue(value_, &written);
    // With scale 1.0 and two decimals, a stored 21845 (0.33333) shows as "0.33"; parsing that text
    // would give about 21627 and lose the difference.
    if (SameText(text, written)) return value_;
    return ParseValue(text);
}

int32_t TFixedNumberText::ParseValue(const RString& text) {
    const FixedNumber typed = text.GetFixed();
    if (typed >= kFixedMax) return kFixedMax.raw;
    if (typed <= kFixedMin) return kFixedMin.raw;
    FixedNumber value;
    FixedMultiply(&value, &typed, &scale_);
    return value.raw;
}

void TFixedNumberText::Step(bool up) {
    // The sum is formed in 64 bits because value plus step can exceed 32 bits near the limits.
    const int64_t next = int64_t{GetValue()} + GetStep(up);
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)), true);
}

void TFixedNumberText::SetScale(FixedNumber scale) {
    // Must be read before scale_ changes, since an edited text is parsed with the scale it was
    // typed in.
    const int32_t value = GetValue();
    scale_ = scale;
    SetValue(value, true);
}

int32_t TFixedNumberText::CheckValue() {
    RHeapString text;
    GetText(&text);
    // Empty text is acceptable only while the field stands for mixed values.
    if (text.GetByteLength() == 0) return IsMixed() ? kFieldValid : kFieldProblemNotANumber;
    if (!text.IsNumber()) return kFieldProblemNotANumber;
    int32_t value = 0;
    if (CatchFailure([&] { value = GetValue(); })) return kFieldProblemAboveMaximum;
    if (value < GetMinimum()) return kFieldProblemBelowMinimum;
    if (value > GetMaximum()) return kFieldProblemAboveMaximum;
    return kFieldValid;
}
