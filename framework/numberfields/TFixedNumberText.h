#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "framework/fields/REditNumber.h"

// A number field that announces each accepted edit with 1500 (source itself, no data).
class TVNumberText : public REditNumber {
public:
    void ReportValidationProblem(int32_t problem) override;
    void StoreEngineText() override;
};

// A number field holding a 16.16 value, shown divided by its scale with a number of
// decimals; the field's range is in 16.16 too. A text that still shows what the field
// last wrote answers the stored value, so no rounding is lost.
class TFixedNumberText : public TVNumberText {
public:
    int32_t CheckValue() override;
    int32_t GetNumber() override { return GetValue(); }
    void SetNumber(int32_t value, bool redraw) override { SetValue(value, redraw); }
    // One displayed unit up or down.
    void Step(bool up) override;
    int32_t GetStep(bool up) override { return up ? kFixedOne.raw : -kFixedOne.raw; }

    int32_t GetValue();
    void SetValue(int32_t value, bool redraw);
    // The value clamped to the range, divided by the scale, with the field's decimals.
    void FormatValue(int32_t value, RString* text);
    // +-32767.0 for texts at or beyond it, else the number times the scale (32000 when
    // that overflows).
    int32_t ParseValue(const RString& text);
    // Keeps the value: the text shows it in the new scale.
    void SetScale(FixedNumber scale);
    FixedNumber GetScale() const { return scale_; }
    void SetDecimals(int16_t decimals) { decimals_ = decimals; }
    int32_t GetStoredValue() const { return value_; }

private:
    int16_t decimals_ = 2;
    FixedNumber scale_ = kFixedOne;
    int32_t value_ = 0;
};
