/*
 * Holds the parts of the colour record that are not inline: presets, 16-bit access, blending
 * across models, comparison and the text form. Values coming in as 16-bit numbers or text go
 * through SetRGB or SetCMYK, which clamp them, while the 16-bit getters go through GetRGB and
 * GetCMYK and so convert the model when needed.
 */
#include "drawing2d/values/ColorValue.h"

#include "foundation/geometry/FixedText.h"

namespace {

constexpr size_t kLongestName = 255;

// 1.0 is raw 0x10000, one more than 16 bits hold, so it maps to 0xFFFF; smaller values keep their
// raw bits, 0.5 giving 0x8000. A negative value must not come in, as the cast keeps only the low
// 16 bits.
uint16_t To16(FixedNumber v) {
    return v >= kFixedOne ? 0xFFFF : static_cast<uint16_t>(v.raw);
}

// The counterpart of To16: 0xFFFF becomes raw 0x10000, and other values are taken as raw
// fractions.
FixedNumber From16(uint16_t v) {
    return v == 0xFFFF ? kFixedOne : FixedNumber(v);
}

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

}  // namespace

ColorValue::ColorValue(int32_t preset) : model(kRGB) {
    SetPreset(preset);
}

void ColorValue::SetPreset(int32_t preset) {
    struct Preset {
        int32_t r, g, b;
    };
    static constexpr Preset kPresets[] = {
        {0, 0, 0},
        {0x10000, 0, 0},
        {0, 0x10000, 0},
        {0, 0, 0x10000},
        {0x10000, 0x10000, 0},
        {0, 0x10000, 0x10000},
        {0x10000, 0, 0x10000},
        {0xC000, 0xC000, 0xC000},
        {0x8000, 0x8000, 0x8000},
        {0x4000, 0x4000, 0x4000},
        {0x10000, 0x10000, 0x10000},
    };
    model = kRGB;
    c4 = kFixedZero;
    if (preset < 0 || preset > 10) return;
    c1 = kPresets[preset].r;
    c2 = kPresets[preset].g;
    c3 = kPresets[preset].b;
}

void ColorValue::GetRGB16(uint16_t* r, uint16_t* g, uint16_t* b) const {
    FixedNumber red, green, blue;
    GetRGB(&red, &green, &blue);
    *r = To16(red);
    *g = To16(green);
    *b = To16(blue);
}

void ColorValue::SetRGB16(uint16_t r, uint16_t g, uint16_t b) {
    FixedNumber red = From16(r), green = From16(g), blue = From16(b);
    SetRGB(&red, &green, &blue);
}

void ColorValue::GetCMYK16(uint16_t* c, uint16_t* m, uint16_t* y, uint16_t* k) const {
    FixedNumber cyan, magenta, yellow, black;
    GetCMYK(&cyan, &magenta, &yellow, &black);
    *c = To16(cyan);
    *m = To16(magenta);
    *y = To16(yellow);
    *k = To16(black);
}

void ColorValue::SetCMYK16(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
    FixedNumber cyan = From16(c), magenta = From16(m), yellow = From16(y), black = From16(k);
    SetCMYK(&cyan, &magenta, &yellow, &black);
}

void ColorValue::InterpolateAcrossModels(ColorValue* result, FixedNumber t, const ColorValue* a,
                                         const ColorValue* b) {
    // A model field of neither kind reads as RGB, as GetCMYK reads it, so that both sides
    // always end up CMYK and the blend below cannot come back here.
    ColorValue inkA = *a, inkB = *b;
    // The conversions work on copies, so a and b keep their models and result may be either of
    // them.
    if (!inkA.IsCMYK()) inkA.ConvertToCMYK();
    if (!inkB.IsCMYK()) inkB.ConvertToCMYK();
    // Both models are now equal, so Interpolate blends directly.
    Interpolate(result, &t, &inkA, &inkB);
}

bool ColorValue::Equals(const ColorValue* other) const {
    if (model != other->model || c1 != other->c1 || c2 != other->c2 || c3 != other->c3)
        return false;
    return !IsCMYK() || c4 == other->c4;
}

std::string ColorValueText(const ColorValue* colour, int32_t decimals) {
    if (colour->IsCMYK()) {
        FixedNumber values[] = {colour->c1, colour->c2, colour->c3, colour->c4};
        return "CMYK(" + FormatFixedRealList(values, 4, decimals) + ")";
    }
    FixedNumber values[] = {colour->c1, colour->c2, colour->c3};
    return "RGB(" + FormatFixedRealList(values, 3, decimals) + ")";
}

// Returns how many characters were consumed, counted from the start of text.
size_t ParseColorValueText(std::string_view text, ColorValue* colour) {
    size_t position = 0;
    std::string name;
    while (position < text.size() && text[position] != '(') {
        char c = text[position++];
        // Characters beyond the limit are consumed but not kept. Blanks vanish even inside the
        // name, so "R GB(" reads as RGB; case matters.
        if (!IsBlank(c) && name.size() < kLongestName) name.push_back(c);
    }
    if (position == text.size()) return position;  // no "(": nothing to read
    ++position;
    FixedNumber values[4];
    if (name == "RGB") {
        position += ParseFixedRealList(text.substr(position), 3, values);
        colour->SetRGB(&values[0], &values[1], &values[2]);
    } else if (name == "CMYK") {
        position += ParseFixedRealList(text.substr(position), 4, values);
        colour->SetCMYK(&values[0], &values[1], &values[2], &values[3]);
    }
    // After an unknown name the search starts right behind the "(", so its contents are skipped
    // too: "Lab(1,2)x" returns 8 and leaves the "x".
    size_t close = text.find(')', position);
    return close == std::string_view::npos ? text.size() : close + 1;
}
