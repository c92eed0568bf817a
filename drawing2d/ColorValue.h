#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/geometry/FixedMath.h"

class RStream;

// The colour record: an RGB or a CMYK colour with 16.16 components. Setters clamp every
// component to 0 .. 1.0 and never fail; c4 of an RGB colour is 0. 16-bit components
// count 0xFFFF as exactly 1.0.
struct ColorValue {
    enum Model : int32_t { kRGB = 0, kCMYK = 1 };

    // Presets: 0 black, 1 red, 2 green, 3 blue, 4 yellow, 5 cyan, 6 magenta, 7 light
    // grey, 8 grey, 9 dark grey, 10 white. A higher number makes the colour RGB with c4
    // cleared and keeps c1..c3.
    explicit ColorValue(int32_t preset = 0);
    void SetPreset(int32_t preset);

    bool IsRGB() const { return model == kRGB; }
    bool IsCMYK() const { return model == kCMYK; }

    void SetRGB(const FixedNumber* r, const FixedNumber* g, const FixedNumber* b);
    void SetCMYK(const FixedNumber* c, const FixedNumber* m, const FixedNumber* y,
                 const FixedNumber* k);
    // Either model converted when needed: CMYK with full under-colour removal, RGB by
    // subtracting each ink and black from 1.0.
    void GetRGB(FixedNumber* r, FixedNumber* g, FixedNumber* b) const;
    void GetCMYK(FixedNumber* c, FixedNumber* m, FixedNumber* y, FixedNumber* k) const;
    void ConvertToCMYK();

    void GetRGB16(uint16_t* r, uint16_t* g, uint16_t* b) const;
    void SetRGB16(uint16_t r, uint16_t g, uint16_t b);
    void GetCMYK16(uint16_t* c, uint16_t* m, uint16_t* y, uint16_t* k) const;
    void SetCMYK16(uint16_t c, uint16_t m, uint16_t y, uint16_t k);

    // The inline text form on a stream, in the stream's real numbers (its decimal count):
    // RGB(1,0.5,0) or CMYK(0,0.5,1,0). Reading drops blanks from the name, reads the
    // numbers with one unchecked separator byte between them and consumes the text up to
    // and including the next ")". A name other than "RGB" or "CMYK", or data that ends
    // before the "(", leaves the colour unchanged.
    void WriteText(RStream& stream) const;
    void ReadText(RStream& stream);
    // A tagged block: the tag, "{", the lines 'red ', 'gree', 'blue' (RGB) or 'cyan',
    // 'mage', 'yell', 'blac' (CMYK), "}". Reading (the caller has read the tag) skips
    // other fields; any CMYK tag makes the colour CMYK, else any RGB tag RGB, else it is
    // unchanged. A component whose tag is missing keeps the colour's own value.
    void WriteTagged(RStream& stream, uint32_t tag) const;
    void ReadTagged(RStream& stream);

    int32_t model;
    FixedNumber c1;
    FixedNumber c2;
    FixedNumber c3;
    FixedNumber c4;
};

static_assert(sizeof(ColorValue) == 20);

// The inline text form, components in the real-number form with the given decimals:
// RGB(1,0.5,0) or CMYK(0,0.5,1,0), no blanks.
std::string ColorValueText(const ColorValue* colour, int32_t decimals);
// Blanks before "(" are dropped from the name; a name other than "RGB" or "CMYK" leaves
// the colour unchanged. The text is consumed up to and including the next ")" (or its end).
size_t ParseColorValueText(std::string_view text, ColorValue* colour);
