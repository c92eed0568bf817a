#pragma once
#include <cstdint>
#include <ostream>

#include "drawing2d/values/ColorValue.h"

namespace test_support {

// A colour's five fields, compared and printed whole.
struct Components {
    int32_t model, c1, c2, c3, c4;
    friend bool operator==(const Components&, const Components&) = default;
};

inline Components Of(const ColorValue& c) {
    return {c.model, c.c1, c.c2, c.c3, c.c4};
}

inline std::ostream& operator<<(std::ostream& out, const Components& c) {
    return out << "model " << c.model << " (" << std::hex << c.c1 << ", " << c.c2 << ", " << c.c3
               << ", " << c.c4 << ")" << std::dec;
}

inline ColorValue Rgb(int32_t r, int32_t g, int32_t b) {
    ColorValue colour;
    FixedNumber values[] = {r, g, b};
    colour.SetRGB(&values[0], &values[1], &values[2]);
    return colour;
}

inline ColorValue Cmyk(int32_t c, int32_t m, int32_t y, int32_t k) {
    ColorValue colour;
    FixedNumber values[] = {c, m, y, k};
    colour.SetCMYK(&values[0], &values[1], &values[2], &values[3]);
    return colour;
}

// The blend from the exact 64-bit products, bits 16..47 of each summed with wrap-around: the
// reference for every blend path.
inline int32_t ExactBlend(int32_t a, int32_t b, int32_t t) {
    const auto product = [](int32_t x, int32_t y) {
        return uint32_t(uint64_t(int64_t(x) * y >> 16));
    };
    return int32_t(product(a, int32_t(0x10000u - uint32_t(t))) + product(b, t));
}

// Colours of different models meet in CMYK; a model of neither kind reads as RGB.
inline Components ExactInterpolate(ColorValue a, ColorValue b, int32_t t) {
    if (a.model != b.model) {
        if (!a.IsCMYK()) a.ConvertToCMYK();
        if (!b.IsCMYK()) b.ConvertToCMYK();
    }
    return {a.model, ExactBlend(a.c1, b.c1, t), ExactBlend(a.c2, b.c2, t),
            ExactBlend(a.c3, b.c3, t), ExactBlend(a.c4, b.c4, t)};
}

}  // namespace test_support
