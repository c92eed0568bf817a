/*
 * Holds the knob values and runs the input, scaling and buffered drawing that the concrete sliders
 * share. A press picks a knob through HitKnob and posts an RKnobTracker, which turns mouse
 * movement into values with PositionToValue; keys go through StepKnob, and a double click opens a
 * dialog. Changes made through SetKnobValue are clamped to GetKnobRange and then adjust the scale,
 * while StoreKnobValue skips both steps. Draw prepares an offscreen port, leaves the content to
 * DrawContents and copies the result to the screen.
 */
#include "framework/valuesliders/KVSliderBase.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/events/REvent.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawing/OffscreenBuffer.h"
#include "framework/sliders/SliderValueDialog.h"
#include "framework/sliders/TSlider.h"
#include "framework/sliders/VisiblePart.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kSmallestScaledKnob = 0x100;  // 1/256
constexpr int64_t kScaleHeadroom = 8;

enum Key : uint16_t {
    kPageUp = 11,
    kPageDown = 12,
    kLeft = 28,
    kRight = 29,
    kUp = 30,
    kDown = 31,
    kPlus = 43,
    kMinus = 45,
};

FixedNumber Divided(FixedNumber a, FixedNumber b) {
    FixedNumber out;
    FixedDivide(&out, &a, &b);
    return out;
}

FixedNumber Multiplied(FixedNumber a, FixedNumber b) {
    FixedNumber out;
    FixedMultiply(&out, &a, &b);
    return out;
}

}  // namespace

void AppendText(RString* text, const std::string& tail) {
    // Joined in a separate string first, so AssignBytes does not read from the buffer it is
    // changing.
    const std::string joined =
        std::string(text->GetBuffer(), static_cast<size_t>(text->GetByteLength())) + tail;
    text->AssignBytes(joined.data(), static_cast<int32_t>(joined.size()));
}

KVSliderBase::KVSliderBase() : look_(GetUISettings().threeDLook) {}

void KVSliderBase::FinishCreate(RDocument* document) {
    RControl::FinishCreate(document);
    SetWantsTarget(true);
    SetKeyboardTarget(true);
}

// The lowest value whose product with the factor still fits 16.16: about -327.68 for a factor of
// 100.
FixedNumber KVSliderBase::LowestValue() const {
    return Divided(kFixedMin, factor_);
}

FixedNumber KVSliderBase::HighestValue() const {
    return Divided(kFixedMax, factor_);
}

void KVSliderBase::GetKnobRange(int16_t, FixedNumber* minimum, FixedNumber* maximum) {
    *minimum = LowestValue();
    *maximum = HighestValue();
}

void KVSliderBase::SetKnobValue(int16_t knob, FixedNumber value) {
    if (knob < 0 || knob >= kMaxKnobs) return;
    FixedNumber low, high;
    GetKnobRange(knob, &low, &high);
    // std::clamp needs low <= high; if a subclass gives a reversed range, the value becomes low.
    values_[knob] = std::clamp(value.raw, low.raw, std::max(low.raw, high.raw));
    NormalizeScale();
}

void KVSliderBase::SetLimiterMode(int16_t mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // mode_ is set before this test because a subclass may enable knobs by mode. If the current
    // knob is now disabled, the last enabled one becomes current; with none enabled it stays.
    if (!IsKnobEnabled(currentKnob_)) {
        for (int16_t knob = 0; knob < GetKnobCount(); ++knob)
            if (IsKnobEnabled(knob)) currentKnob_ = knob;
    }
    NormalizeScale();
    Invalidate();
}

void KVSliderBase::SetScale(FixedNumber scale) {
    scale_ = scale;
    NormalizeScale();
}

void KVSliderBase::NormalizeScale() {
    int32_t largest = 0;
    for (int16_t knob = 0; knob < GetKnobCount(); ++knob)
        if (IsKnobEnabled(knob)) largest = std::max(largest, std::abs(values_[knob].raw));
    if (scale_.raw < largest) {
        scale_ = largest;
        return;
    }
    // The product is 64-bit because eight times a large value overflows 32 bits. With a largest
    // value of 1/16, a scale of 1.0 shrinks to 0.5; with 0.5 the limit is 4.0, so a scale of 1.0
    // stays.
    const int64_t roomy = kScaleHeadroom * largest;
    if (scale_.raw >= roomy && largest >= kSmallestScaledKnob)
        scale_ = static_cast<int32_t>(std::min<int64_t>(roomy, kFixedMax.raw));
}

void KVSliderBase::FormatKnobValue(FixedNumber value, RString* text) {
    // The limits are tested before multiplying, since a value beyond them would give a product
    // outside 16.16.
    FixedNumber shown = value < LowestValue()    ? kFixedMin
                        : value > HighestValue() ? kFixedMax
                                                 : Multiplied(value, factor_);
    text->SetFixed(shown.raw, 2, true);
}

void KVSliderBase::RedrawNow() {
    if (CanDrawNow()) Redraw();
}

void KVSliderBase::BecomeTarget() {
    RedrawNow();
    RControl::BecomeTarget();
}

void KVSliderBase::ResignTarget() {
    RedrawNow();
    RControl::ResignTarget();
}

void KVSliderBase::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    LongRect local;
    GetTrackRect(&local);
    ShortRect track, area;
    LocalToWindowRect(local, &track);
    if (!GetVisiblePart(this, track, &area)) return;
    OffscreenBuffer buffer;
    buffer.Begin(area);
    RGDPort* offscreen = buffer.GetPort();
    if (offscreen == nullptr) return;
    RGB16 background;
    GetEraseColor(&background);
    offscreen->FillRectWithColor(track, background.red, background.green, background.blue);
    offscreen->SetTextStyle(GetTextStyle());
    DrawContents(offscreen);
    if (IsTarget()) {
        offscreen->SetPen(RGDPort::kPenCopy, RGDPort::kPenDot, 1, 0, 0, 0);
        offscreen->FrameRect(track);
        offscreen->ResetPen();
    }
    buffer.CopyToPort(port, area);
}

void KVSliderBase::MouseDown(const LongPoint& localPoint, REvent* event, void*) {
    // Tested before the knobs are, so the second click edits the current knob wherever it lands
    // and starts no drag.
    if (event != nullptr && event->clickCount == 2 && IsKnobEnabled(currentKnob_))
        return RunValueDialog();
    for (int16_t knob = 0; knob < GetKnobCount(); ++knob) {
        // The lowest-numbered enabled knob that accepts the press wins where knobs overlap.
        if (!IsKnobEnabled(knob) || !HitKnob(knob, localPoint)) continue;
        currentKnob_ = knob;
        PostCommand(new RKnobTracker(this, knob, localPoint));
        break;
    }
    RedrawNow();
}

void KVSliderBase::RunValueDialog() {
    FixedNumber low, high;
    GetKnobRange(currentKnob_, &low, &high);
    RHeapString lowText, highText;
    FormatKnobValue(low, &lowText);
    FormatKnobValue(high, &highText);
    // The dialog works in displayed units, so the value is multiplied on the way in and divided on
    // the way out. If it returns false, neither the value changes nor an event is sent.
    FixedNumber value = Multiplied(values_[currentKnob_], factor_);
    if (!RunSliderValueDialog(&value, lowText, highText)) return;
    SetKnobValue(currentKnob_, Divided(value, factor_));
    SendEvent(kValueChangedEvent);
    RedrawNow();
}

int16_t KVSliderBase::NextEnabledKnob(int16_t from, int16_t direction) {
    const int16_t count = GetKnobCount();
    for (int16_t step = 1; step <= count; ++step) {
        // C++ keeps the sign in %, hence the added count: from knob 0 of 3 going down, -1 becomes
        // 2. The last step comes back to the starting knob.
        const auto knob = static_cast<int16_t>(((from + direction * step) % count + count) % count);
        if (IsKnobEnabled(knob)) return knob;
    }
    return from;
}

bool KVSliderBase::DoKeyEvent(REvent* event) {
    switch (event->character) {
        case kUp:
        case kPageUp:
            currentKnob_ = NextEnabledKnob(currentKnob_, 1);
            break;
        case kDown:
        case kPageDown:
            currentKnob_ = NextEnabledKnob(currentKnob_, -1);
            break;
        case kLeft:
        case kMinus:
            if (IsKnobEnabled(currentKnob_)) StepKnob(currentKnob_, false);
            break;
        case kRight:
        case kPlus:
            if (IsKnobEnabled(currentKnob_)) StepKnob(currentKnob_, true);
            break;
        default:
            return RView::DoKeyEvent(event);
    }
    // Sent for each key handled above, even one that only moves to another knob.
    SendEvent(kValueChangingEvent);
    RedrawNow();
    return true;
}

RKnobTracker::RKnobTracker(KVSliderBase* slider, int16_t knob, const LongPoint& point)
    : RMouseAction(kCommandNumber, slider->GetCommandContext(), false, false, nullptr, slider,
                   nullptr, point),
      slider_(slider),
      knob_(knob) {
    SetPinToView(false);
    for (int16_t i = 0; i < slider->GetKnobCount() && i < KVSliderBase::kMaxKnobs; ++i)
        slider->GetKnobPosition(&pressed_[i], i);
}

RMouseAction* RKnobTracker::TrackMouse(int32_t phase, LongPoint* anchor, LongPoint*,
                                       LongPoint* current, bool changed) {
    // The release sets no value; the knob keeps what the last move gave it.
    if (phase == kTrackRelease) {
        slider_->SendEvent(kValueChangedEvent);
        return this;
    }
    if (phase != kTrackMove || !changed) return this;
    // Measured from the press, not from the last move, so clamping at a limit adds no drift. On a
    // percent slider, a knob at h 56 dragged from 60 to 70 goes to 66, which is 0.6.
    const LongPoint moved = {pressed_[knob_].v + current->v - anchor->v,
                             pressed_[knob_].h + current->h - anchor->h};
    slider_->SetKnobValue(knob_, slider_->PositionToValue(moved));
    slider_->SendEvent(kValueChangingEvent);
    slider_->RedrawNow();
    return this;
}
