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

}  // namespace test_support
