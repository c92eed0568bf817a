/*
 * Implements sliders with a value knob between two limiter knobs, once as a straight track and
 * once as an angle dial. The base class decides which knobs work and how far they may go, and asks
 * the subclass for positions through ValueToPosition; hit tests and drawing both build on those
 * positions. Values are 16.16 fixed-point numbers, while the geometry is computed in doubles and
 * rounded to pixels. FinishCreate has to run before positions are used, since it derives the
 * middle line, or the centre and radius, from the view's size. Points and rectangles list the
 * vertical coordinate first.
 */
#include "framework/valuesliders/KVMinMaxSliders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/utilities/UISettings.h"
#include "framework/valuesliders/ValueSliderDrawing.h"
#include "framework/widgets/MeasuringUnits.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

// Zero sits at 85 and the ends at 85 - 75 = 10 and 85 + 75 = 160, so kTrackEnd is the first pixel
// past the track.
constexpr int32_t kTrackOrigin = 85;
constexpr double kTrackHalfLength = 75.0;
constexpr int32_t kTrackEnd = 161;
constexpr int32_t kZoomIconSize = 12;
constexpr int32_t kZoomOutIcon = 9321;
constexpr int32_t kZoomInIcon = 9320;
// Indexed by knob number: minimum, value, maximum.
constexpr int32_t kKnobIcons[] = {1702, 1700, 1703};
constexpr int32_t kDialIcon = 1704;
constexpr int32_t kUnitNameLength = 15;
constexpr int32_t kTextJustification = 4;
constexpr double kPi = 3.14159265358979323846;
// In radians, slightly less than the full turn of about 6.2832.
constexpr double kLongestArc = 6.2714;
constexpr int kHighlightColor = 2;
constexpr int kShadowColor = 3;
constexpr int kDarkShadowColor = 4;

// The clamp keeps the unchecked conversion within the 16.16 range: 40000 becomes 32767.
FixedNumber FromDouble(double x) {
    return FixedFromDoubleUnchecked(std::clamp(x, -32767.0, 32767.0));
}

double ToDouble(FixedNumber x) {
    return x.raw / 65536.0;
}

// Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
int32_t Rounded(double x) {
    return TruncateToInt32(std::floor(x + 0.5));
}

}  // namespace

KVMinMaxSliderBase::KVMinMaxSliderBase() {
    SetKnobCount(3);
}

bool KVMinMaxSliderBase::IsKnobEnabled(int16_t knob) {
    if (knob == kValueKnob) return GetLimiterMode() != kLimiterOff;
    return GetLimiterMode() == kLimiterLimited;
}

// Outside the limited mode the stored limiter knobs are ignored and the slider's full range
// applies.
FixedNumber KVMinMaxSliderBase::GetLowerLimit() {
    return GetLimiterMode() == kLimiterLimited ? GetKnobValue(kMinimumKnob) : LowestValue();
}

FixedNumber KVMinMaxSliderBase::GetUpperLimit() {
    return GetLimiterMode() == kLimiterLimited ? GetKnobValue(kMaximumKnob) : HighestValue();
}

// Zero always separates the limiters. With the value at 5 the minimum may rise to 0 and the
// maximum may fall to 5; with the value at -3 those bounds are -3 and 0.
void KVMinMaxSliderBase::GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum) {
    const int32_t value = GetKnobValue(kValueKnob).raw;
    if (knob == kMinimumKnob) {
        *minimum = LowestValue();
        *maximum = std::min(value, 0);
    } else if (knob == kMaximumKnob) {
        *minimum = std::max(value, 0);
        *maximum = HighestValue();
    } else {
        *minimum = GetLowerLimit();
        *maximum = GetUpperLimit();
    }
}

void KVMinMaxSliderBase::GetKnobPosition(LongPoint* point, int16_t knob) {
    ValueToPosition(GetKnobValue(knob), point);
}

KVMinMaxValueSlider::KVMinMaxValueSlider() {
    // A unit without a size entry leaves the values in internal units.
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { Read3DUnitEntry(GetCurrent3DUnit(), &unitSize_, &unitName_); });
    // A size of zero or less is treated like a failed lookup, because the size is the divisor
    // below.
    if (failure || unitSize_.raw <= 0) {
        unitSize_ = kFixedOne;
        unitName_.AssignNulTerminated("");
    }
    // Positions in the string count from 1: a name of 20 bytes loses 5 bytes from position 16 on.
    if (unitName_.GetByteLength() > kUnitNameLength)
        unitName_.Delete(kUnitNameLength + 1, unitName_.GetByteLength() - kUnitNameLength);
    FixedNumber factor;
    // The factor is the reciprocal of the unit size, so a size of 2.0 gives 0.5.
    FixedDivide(&factor, &kFixedOne, &unitSize_);
    SetDisplayFactor(factor);
}

// With limits of -10 and 10 on a scale of 20, the limiters start halfway along each side of the
// track, at 48 and 123 after rounding.
void KVMinMaxValueSlider::FinishCreate(RDocument* document) {
    KVMinMaxSliderBase::FinishCreate(document);
    middle_ = GetSize().v / 2;
    SetCurrentKnob(kValueKnob);
    StoreKnobValue(kMinimumKnob, -10 * kFixedOne.raw);
    StoreKnobValue(kMaximumKnob, 10 * kFixedOne.raw);
    StoreKnobValue(kValueKnob, kFixedZero);
    SetScale(20 * kFixedOne.raw);
}

// A value beyond the scale is not clamped and lands off the track: 40 on a scale of 20 gives 85 +
// 150 = 235. The scale must not be zero.
void KVMinMaxValueSlider::ValueToPosition(FixedNumber value, LongPoint* point) {
    FixedNumber share;
    const FixedNumber scale = GetScale();
    FixedDivide(&share, &value, &scale);
    *point = {middle_, Rounded(kTrackHalfLength * ToDouble(share)) + kTrackOrigin};
}

// Uses the horizontal coordinate alone. On a scale of 20, pixel 115 gives 30 / 75 * 20 = 8; points
// beyond either end give the end value.
FixedNumber KVMinMaxValueSlider::PositionToValue(const LongPoint& point) {
    const double scale = ToDouble(GetScale());
    const double value =
        point.h < kTrackEnd ? (point.h - kTrackOrigin) / kTrackHalfLength * scale : scale;
    return FromDouble(std::clamp(value, -scale, scale));
}

void KVMinMaxValueSlider::GetTrackRect(LongRect* rect) {
    *rect = {middle_ - 9, 0, middle_ + 10, GetSize().h};
}

bool KVMinMaxValueSlider::HitKnob(int16_t knob, const LongPoint& point) {
    LongPoint position;
    GetKnobPosition(&position, knob);
    // Must match the offsets in DrawKnobs, where the limiters are drawn 6 pixels left and right of
    // their true position.
    const int32_t shift = (knob - kValueKnob) * 6;
    return std::abs(point.v - middle_) <= 6 && std::abs(point.h - (position.h + shift)) <= 3;
}

// Moves by one pixel of track, so the step in value depends on the zoom: about 0.27 on a scale of
// 20.
void KVMinMaxValueSlider::StepKnob(int16_t knob, bool up) {
    LongPoint position;
    GetKnobPosition(&position, knob);
    position.h += up ? 1 : -1;
    SetKnobValue(knob, PositionToValue(position));
}

// The base class writes the number, and the unit is added after it. The space is added even when
// the unit name is empty.
void KVMinMaxValueSlider::FormatKnobValue(FixedNumber value, RString* text) {
    KVSliderBase::FormatKnobValue(value, text);
    AppendText(text, " ");
    AppendText(text,
               std::string(unitName_.GetBuffer(), static_cast<size_t>(unitName_.GetByteLength())));
}

// The result tells whether an icon was hit, not whether the scale changed. The icons cover 168 to
// 179 and 184 to 195, so a point cannot hit both.
bool KVMinMaxValueSlider::Zoom(const LongPoint& point) {
    const auto within = [&](int32_t left) {
        return point.h >= left && point.h < left + kZoomIconSize && point.v >= middle_ - 6 &&
               point.v < middle_ + 6;
    };
    const bool out = within(kZoomOutX), in = within(kZoomInX);
    if (!out && !in) return false;
    // With the limiter off the click is swallowed without a change of scale.
    if (GetLimiterMode() == kLimiterOff) return true;
    const int32_t scale = GetScale().raw;
    // Doubling stops once the raw scale reaches half the largest fixed number, as the product
    // would no longer fit.
    if (out && scale < kFixedMax.raw / 2) SetScale(scale * 2);
    if (in) SetScale(scale / 2);
    Invalidate();
    return true;
}

void KVMinMaxValueSlider::MouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    // The icons come first, so that a click on them does not reach the base class's knob handling.
    if (Zoom(localPoint)) return;
    KVMinMaxSliderBase::MouseDown(localPoint, event, data);
}

void KVMinMaxValueSlider::DrawTrack(RGDPort* port) {
    ShortRect track;
    LocalToWindowRect({middle_ - 3, 5, middle_ + 3, 166}, &track);
    if (UsesThreeDLook())
        DrawEtchedFrame(port, track);
    else
        port->FrameRect(track);
    if (GetLimiterMode() == kLimiterOff) return;
    ShortRect active = track;
    if (GetLimiterMode() == kLimiterLimited) {
        LongPoint low, high;
        GetKnobPosition(&low, kMinimumKnob);
        GetKnobPosition(&high, kMaximumKnob);
        // Same margins as the whole track, which runs from 5 to 166 around the ends at 10 and 160.
        // Limiters at 48 and 123 give 43 to 129.
        LongRect local = {middle_ - 3, low.h - 5, middle_ + 3, high.h + 6};
        LocalToWindowRect(local, &active);
    }
    DrawActiveTrack(port, active, UsesThreeDLook());
}

void KVMinMaxValueSlider::DrawKnobs(RGDPort* port) {
    const int16_t current = GetCurrentKnob();
    auto draw = [&](int16_t knob) {
        if (knob != kValueKnob && GetLimiterMode() != kLimiterLimited) return;
        LongPoint position;
        GetKnobPosition(&position, knob);
        // Puts the knobs side by side when their values coincide: at position 85 they start at 76,
        // 82 and 88, each 6 pixels wide.
        const int32_t left = position.h - 9 + knob * 6;
        ShortRect rect;
        LocalToWindowRect({middle_ - 6, left, middle_ + 6, left + 6}, &rect);
        DrawKnobIcon(port, rect, kKnobIcons[knob], knob == current);
    };
    for (int16_t knob = 0; knob < GetKnobCount(); ++knob)
        if (knob != current) draw(knob);
    // The current knob comes last so that it lies on top where knobs overlap.
    draw(current);
}

void KVMinMaxValueSlider::DrawContents(RGDPort* port) {
    DrawTrack(port);
    DrawKnobs(port);
    // Without an icon cache the zoom icons are left out, but Zoom still reacts to clicks there.
    if (RIconCache* cache = GetIconCache()) {
        for (int32_t icon : {kZoomInIcon, kZoomOutIcon}) {
            const int32_t left = icon == kZoomInIcon ? kZoomInX : kZoomOutX;
            ShortRect rect;
            LocalToWindowRect({middle_ - 6, left, middle_ + 6, left + kZoomIconSize}, &rect);
            cache->DrawIcon(port, rect, MakeIconKey(icon), false);
        }
    }
    RHeapString text;
    FormatKnobValue(GetKnobValue(GetCurrentKnob()), &text);
    ShortRect rect;
    LocalToWindowRect({middle_ - 8, 200, middle_ + 8, 250}, &rect);
    DrawKnobText(port, rect, text, kTextJustification);
}

KVMinMaxValueAngle::KVMinMaxValueAngle() {
    // Radians to degrees, about 57.2958.
    SetDisplayFactor(FromDouble(180.0 / kPi));
}

void KVMinMaxValueAngle::FinishCreate(RDocument* document) {
    KVMinMaxSliderBase::FinishCreate(document);
    const LongPoint size = GetSize();
    centreH_ = size.h / 2;
    centreV_ = (size.v - 20) / 2;
    // The bottom 20 pixels are kept for the text, and 8 pixels stay free around the circle. A view
    // 60 wide and 80 high gives 22 from both sizes. A very small view can give zero or less.
    radius_ = std::min({kLargestRadius, size.h / 2 - 8, (size.v - 20) / 2 - 8});
    StoreKnobValue(kMinimumKnob, -kFixedPi.raw / 2);
    StoreKnobValue(kMaximumKnob, kFixedPi.raw / 2);
    StoreKnobValue(kValueKnob, kFixedZero);
}

// The sine is negated because vertical coordinates grow downwards while angles grow
// counter-clockwise: a quarter turn lies straight above the centre.
void KVMinMaxValueAngle::ValueToPosition(FixedNumber value, LongPoint* point) {
    const double angle = ToDouble(value);
    *point = {centreV_ + Rounded(-std::sin(angle) * radius_),
              centreH_ + Rounded(std::cos(angle) * radius_)};
}

FixedNumber KVMinMaxValueAngle::PositionToValue(const LongPoint& point) {
    // Dividing both arguments by the same positive number leaves the angle unchanged; the fallback
    // of 1 avoids a division by zero.
    const double r = radius_ > 0 ? radius_ : 1;
    double angle = std::atan2(-(point.v - centreV_) / r, (point.h - centreH_) / r);
    const double near = ToDouble(GetKnobValue(GetCurrentKnob()));
    // The arctangent covers a single turn, so whole turns are added to come closest to the current
    // knob's value. With the knob at 6.2 and a measured angle of 0.1, one turn is added and the
    // result is about 6.38. This lets a drag pass the half-turn without jumping, provided the
    // dragged knob is the current one.
    angle += 2 * kPi * std::round((near - angle) / (2 * kPi));
    return FromDouble(angle);
}

void KVMinMaxValueAngle::GetTrackRect(LongRect* rect) {
    *rect = {centreV_ - radius_ - 6, centreH_ - radius_ - 6, centreV_ + radius_ + 21,
             centreH_ + radius_ + 6};
}

bool KVMinMaxValueAngle::HitKnob(int16_t knob, const LongPoint& point) {
    LongPoint position;
    GetKnobPosition(&position, knob);
    return std::abs(point.v - position.v) <= 5 && std::abs(point.h - position.h) <= 5;
}

void KVMinMaxValueAngle::StepKnob(int16_t knob, bool up) {
    // One degree in raw units, about 1143 after truncation. The sum is formed in 64 bits so that
    // the range check below sees a step past either end, which is then ignored.
    const int64_t degree = kFixedPi.raw / 180;
    const int64_t next = int64_t{GetKnobValue(knob).raw} + (up ? degree : -degree);
    if (next < kFixedMin.raw || next > kFixedMax.raw) return;
    SetKnobValue(knob, static_cast<int32_t>(next));
}

void KVMinMaxValueAngle::FormatKnobValue(FixedNumber value, RString* text) {
    // Values outside the slider's range are written as they stand, without conversion to degrees.
    if (value < LowestValue() || value > HighestValue()) {
        text->SetFixed(value.raw, 0, true);
        return;
    }
    FixedNumber degrees;
    const FixedNumber factor = GetDisplayFactor();
    FixedMultiply(&degrees, &value, &factor);
    text->SetFixed(degrees.raw, 0, true);
}

void KVMinMaxValueAngle::DrawGroove(RGDPort* port) {
    const UISettings& settings = GetUISettings();
    // The extra 1 makes the box 2 * radius + 1 wide, which centres the ring on the centre pixel.
    const auto ring = [&](int32_t radius, const RGB16& colour) {
        ShortRect rect;
        LocalToWindowRect(
            {centreV_ - radius, centreH_ - radius, centreV_ + radius + 1, centreH_ + radius + 1},
            &rect);
        port->SetPen(RGDPort::kPenCopy, 0, 1, colour.red, colour.green, colour.blue);
        port->FrameOval(rect);
    };
    // The rings lie two and three pixels outside and inside the circle that carries the knobs,
    // leaving the band between them for the active range.
    ring(radius_ + 3, settings.colors[kHighlightColor]);
    ring(radius_ + 2, settings.colors[kShadowColor]);
    ring(radius_ - 2, settings.colors[kDarkShadowColor]);
    ring(radius_ - 3, settings.colors[kHighlightColor]);
    if (GetLimiterMode() == kLimiterOff) {
        // The pen was changed by the rings, so this early exit has to reset it as well.
        port->ResetPen();
        return;
    }
    ShortRect rect;
    LocalToWindowRect(
        {centreV_ - radius_, centreH_ - radius_, centreV_ + radius_ + 1, centreH_ + radius_ + 1},
        &rect);
    port->SetPen(RGDPort::kPenCopy, 0, 3, 0xFFFF, 0xFFFF, 0xFFFF);
    if (GetLimiterMode() == kLimiterLimited) {
        const double arc =
            std::min(ToDouble(GetKnobValue(kMaximumKnob)) - ToDouble(GetKnobValue(kMinimumKnob)),
                     kLongestArc);
        // The last argument is the length of the arc, not its end angle: limits of minus and plus
        // a quarter turn give a length of half a turn.
        port->FrameArc(rect, GetKnobValue(kMinimumKnob), FromDouble(arc));
    } else {
        port->FrameOval(rect);
    }
    port->ResetPen();
}

void KVMinMaxValueAngle::DrawContents(RGDPort* port) {
    DrawGroove(port);
    const int16_t current = GetCurrentKnob();
    for (int16_t knob = 0; knob < GetKnobCount(); ++knob) {
        if (!IsKnobEnabled(knob)) continue;
        LongPoint position;
        GetKnobPosition(&position, knob);
        ShortRect rect;
        // The icon spans 5 pixels either way from the knob's position, the same reach HitKnob
        // accepts.
        LocalToWindowRect({position.v - 5, position.h - 5, position.v + 5, position.h + 5}, &rect);
        DrawKnobIcon(port, rect, kDialIcon, knob == current);
    }
    RHeapString text;
    // Shows the current knob's value even when that knob is disabled and not drawn.
    FormatKnobValue(GetKnobValue(current), &text);
    ShortRect rect;
    LocalToWindowRect(
        {centreV_ + radius_ + 4, centreH_ - 50, centreV_ + radius_ + 24, centreH_ + 50}, &rect);
    DrawKnobText(port, rect, text, kTextJustification);
}
