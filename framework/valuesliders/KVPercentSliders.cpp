/*
 * Lets one or two knobs set a share between 0 and 1.0 along a track where one pixel is one
 * percent. The base class turns mouse and keys into calls of the overrides here: GetKnobPosition
 * and PositionToValue convert between values and pixels, HitKnob chooses the knob, and
 * GetKnobRange supplies the limits that SetKnobValue clamps to. The two-knob class changes only
 * the start values, limits and offset, so drawing and hit testing are shared.
 */
#include "framework/valuesliders/KVPercentSliders.h"

#include <cmath>
#include <cstdlib>

#include "foundation/strings/RHeapString.h"
#include "framework/valuesliders/ValueSliderDrawing.h"

namespace {

constexpr int32_t kKnobLine = 10;
constexpr int32_t kKnobWidth = 6;
constexpr int32_t kHundredth = 655;
constexpr int32_t kThumbIcon = 1700;
constexpr int32_t kTextJustification = 14;

}  // namespace

KVPercentSlider::KVPercentSlider() {
    // This is 100.0 in 16.16; the base's value dialog multiplies by it, so a stored 0.5 is edited
    // as 50.
    SetDisplayFactor(100 * kFixedOne.raw);
}

void KVPercentSlider::FinishCreate(RDocument* document) {
    KVSliderBase::FinishCreate(document);
    StoreKnobValue(0, kFixedZero);
}

void KVPercentSlider::GetKnobRange(int16_t, FixedNumber* minimum, FixedNumber* maximum) {
    *minimum = kFixedZero;
    *maximum = kFixedOne;
}

void KVPercentSlider::GetKnobPosition(LongPoint* point, int16_t knob) {
    // Raw 32768 is 50 percent, giving h = 50 + 6 = 56; PositionToValue takes 56 back to 0.5.
    const double percent = GetKnobValue(knob).raw / 65536.0 * 100.0;
    *point = {kKnobLine, static_cast<int32_t>(std::floor(percent + 0.5)) + kTrackLeft};
}

// The result may lie outside 0 to 1.0 when the point is off the track; SetKnobValue clamps it.
FixedNumber KVPercentSlider::PositionToValue(const LongPoint& point) {
    return FixedFromDoubleUnchecked((point.h - kTrackLeft) / 100.0);
}

void KVPercentSlider::StepKnob(int16_t knob, bool up) {
    SetKnobValue(knob, GetKnobValue(knob).raw + (up ? kHundredth : -kHundredth));
}

void KVPercentSlider::GetTrackRect(LongRect* rect) {
    *rect = {0, 0, 20, GetSize().h};
}

bool KVPercentSlider::IsOverKnob(int16_t knob, const LongPoint& point) {
    LongPoint position;
    GetKnobPosition(&position, knob);
    const int32_t left = position.h + GetKnobOffset(knob);
    return point.h >= left && point.h <= left + kKnobWidth && std::abs(point.v - kKnobLine) <= 6;
}

bool KVPercentSlider::IsBlockedAtZero(int16_t knob) {
    return knob + 1 < GetKnobCount() && GetKnobValue(knob) == kFixedZero &&
           GetKnobValue(static_cast<int16_t>(knob + 1)) == kFixedZero;
}

bool KVPercentSlider::HitKnob(int16_t knob, const LongPoint& point) {
    // With both knobs at zero, knob 0 has no room to move, so a press on it must reach knob 1.
    if (IsBlockedAtZero(knob)) return false;
    if (IsOverKnob(knob, point)) return true;
    // A press on a knob that cannot be taken takes the first one after it that can.
    for (int16_t before = static_cast<int16_t>(knob - 1); before >= 0 && IsBlockedAtZero(before);
         --before)
        if (IsOverKnob(before, point)) return true;
    return false;
}

void KVPercentSlider::FormatKnobValue(FixedNumber value, RString* text) {
    const double percent = value.raw / 65536.0 * 100.0;
    text->SetFixed(FixedFromDoubleUnchecked(std::floor(percent + 0.5)).raw, 0, true);
    AppendText(text, "%");
}

void KVPercentSlider::DrawContents(RGDPort* port) {
    const int16_t last = static_cast<int16_t>(GetKnobCount() - 1);
    const int32_t lastOffset = GetKnobOffset(last);
    ShortRect rect;
    LocalToWindowRect({7, 10, 13, lastOffset + 110}, &rect);
    DrawActiveTrack(port, rect, UsesThreeDLook());
    for (int16_t knob = 0; knob < GetKnobCount(); ++knob) {
        LongPoint position;
        GetKnobPosition(&position, knob);
        const int32_t left = position.h + GetKnobOffset(knob);
        LocalToWindowRect({kKnobLine - 6, left, kKnobLine + 6, left + kKnobWidth}, &rect);
        DrawKnobIcon(port, rect, kThumbIcon, IsTarget() && knob == GetCurrentKnob());
    }
    RHeapString text;
    FormatKnobValue(GetKnobValue(GetCurrentKnob()), &text);
    LocalToWindowRect({0, lastOffset + 113, GetSize().v, GetSize().h - 2}, &rect);
    DrawKnobText(port, rect, text, kTextJustification);
}

KVNoOverlapSlider::KVNoOverlapSlider() {
    SetKnobCount(2);
}

void KVNoOverlapSlider::FinishCreate(RDocument* document) {
    KVPercentSlider::FinishCreate(document);
    // Stored directly, because SetKnobValue would clamp each knob against the other's current
    // value.
    StoreKnobValue(0, kFixedZero);
    StoreKnobValue(1, kFixedOne);
}

void KVNoOverlapSlider::GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum) {
    *minimum = knob == 0 ? kFixedZero : GetKnobValue(0);
    *maximum = knob == 0 ? GetKnobValue(1) : kFixedOne;
}
