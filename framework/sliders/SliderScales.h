#pragma once
#include <cstdint>

#include "framework/sliders/TSlider.h"

// The mappings between a thumb position p and a value for sliders that are not linear.
// Where a logarithm or a real cube root has no value (a maximum of 0, a value of 0 or
// below for the logarithmic scale, a negative value for the cubic one) and wherever a
// result is not a finite number, the answer is 0.
namespace slider_scales {

// M x 10^(k (p - h) / h) rounded up, h = M / 2; k = 2 for kind 2008, else 1.
int32_t LogValue(int32_t position, int32_t maximum, int32_t kind);
// h + h log10(v / M) / k rounded up.
int32_t LogPosition(int32_t value, int32_t maximum, int32_t kind);
// p^3 / M^2 as 16.16 (raises 32000 beyond +-32767.0).
int32_t CubicValue(int32_t position, int32_t maximum);
// M^(2/3) x v^(1/3) rounded up, v being 16.16.
int32_t CubicPosition(int32_t value, int32_t maximum);

}  // namespace slider_scales

// A slider on a decimal logarithmic scale: the middle of the track is the maximum, the
// ends a tenth (a hundredth for kind 2008) and ten times (a hundred times) of it.
class TLogSlider : public TSlider {
public:
    int32_t GetValue() override;
    void SetValue(int32_t value, bool redraw) override;
};

// A slider whose 16.16 value grows with the cube of the thumb position.
class TOldLogSlider : public TSlider {
public:
    int32_t GetValue() override;
    // The position is stored as computed, without clamping.
    void SetValue(int32_t value, bool redraw) override;
};
