/*
 * Converts between a slider's stored thumb position and the value it reports, on a logarithmic or
 * a cubic scale. The slider classes store only the position: GetValue maps it to a value and
 * SetValue maps the value back. Both directions must use the same maximum and kind, or a value
 * would not return to its place.
 */
#include "framework/sliders/SliderScales.h"

#include <cmath>

#include "foundation/geometry/FixedMath.h"

namespace slider_scales {
namespace {

constexpr int32_t kKindTwoDecades = 2008;

// Rounds up into 32 bits; 0 for a result that is not finite, saturated beyond the range.
int32_t CeilingOrZero(double x) {
    if (!std::isfinite(x)) return 0;
    return TruncateToInt32(std::ceil(x));
}

double Decades(int32_t kind) {
    return kind == kKindTwoDecades ? 2.0 : 1.0;
}

}  // namespace

int32_t LogValue(int32_t position, int32_t maximum, int32_t kind) {
    if (maximum == 0) return 0;
    const double m = maximum, h = m / 2.0;
    // With maximum 100 and one decade, position 50 gives 100 and position 100 gives 1000.
    return CeilingOrZero(m * std::pow(10.0, Decades(kind) * (position - h) / h));
}

int32_t LogPosition(int32_t value, int32_t maximum, int32_t kind) {
    if (maximum == 0 || value <= 0) return 0;
    const double m = maximum, h = m / 2.0;
    return CeilingOrZero(h + h * std::log10(value / m) / Decades(kind));
}

int32_t CubicValue(int32_t position, int32_t maximum) {
    if (maximum == 0) return 0;
    const double p = position, m = maximum;
    // Position 50 of 100 gives 125000 / 10000 = 12.5, held as raw 819200. Doubles keep the cube
    // from overflowing 32 bits.
    const double value = p * p * p / (m * m);
    if (!std::isfinite(value)) return 0;
    FixedNumber result;
    FixedFromDouble(&result, &value);
    return result.raw;
}

int32_t CubicPosition(int32_t value, int32_t maximum) {
    if (maximum == 0 || value < 0) return 0;
    const double m = maximum;
    return CeilingOrZero(std::cbrt(m * m * (value / 65536.0)));
}

}  // namespace slider_scales

int32_t TLogSlider::GetValue() {
    return slider_scales::LogValue(GetStoredValue(), GetMaximum(), GetKind());
}

void TLogSlider::SetValue(int32_t value, bool redraw) {
    TSlider::SetValue(slider_scales::LogPosition(value, GetMaximum(), GetKind()), redraw);
}

int32_t TOldLogSlider::GetValue() {
    return slider_scales::CubicValue(GetStoredValue(), GetMaximum());
}

void TOldLogSlider::SetValue(int32_t value, bool redraw) {
    // The position bypasses TSlider::SetValue, so the mixed state and the redraw are dealt with
    // here.
    StoreValue(slider_scales::CubicPosition(value, GetMaximum()));
    SetMixed(false, false);
    if (redraw) RedrawNow();
}
