#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // results[i] = colours[i] converted to CMYK for i < count, the fastest way this processor
    // offers; the results may be the colours themselves, or start before them.
    static void ConvertArrayToCMYK(ColorValue* results, const ColorValue* colours, size_t count);

    void GetRGB16(uint16_t* r, uint16_t* g, uint16_t* b) const;
    void SetRGB16(uint16_t r, uint16_t g, uint16_t b);
    void GetCMYK16(uint16_t* c, uint16_t* m, uint16_t* y, uint16_t* k) const;
    void SetCMYK16(uint16_t c, uint16_t m, uint16_t y, uint16_t k);

    // result = a * (1 - t) + b * t, per component with truncating products; t and the sums
    // are not clamped. Colours of different models are blended in CMYK.
    static void Interpolate(ColorValue* result, const FixedNumber* t, const ColorValue* a,
                            const ColorValue* b);
    // results[i] = Interpolate of a[i] and b[i] for i < count, the fastest way this processor
    // offers. The results may overlap a and b if they start no later than either: a ramp
    // blends in place with b one colour ahead of a.
    static void InterpolateArray(ColorValue* results, const FixedNumber* t, const ColorValue* a,
                                 const ColorValue* b, size_t count);
    // Same model and components; c4 counts only between CMYK colours.
    bool Equals(const ColorValue* other) const;
    bool NotEquals(const ColorValue* other) const { return !Equals(other); }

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
    // unchanged. A component of that model whose tag is missing becomes 0.
    void WriteTagged(RStream& stream, uint32_t tag) const;
    void ReadTagged(RStream& stream);

private:
    // t by value, so that a blend over an array keeps it in a register.
    static void InterpolateAcrossModels(ColorValue* result, FixedNumber t, const ColorValue* a,
                                        const ColorValue* b);

public:
    int32_t model;
    FixedNumber c1;
    FixedNumber c2;
    FixedNumber c3;
    FixedNumber c4;
};

static_assert(sizeof(ColorValue) == 20);

// The conversions and the blend run over whole images and colour ramps, so they are
// inline. Products are the exact 64-bit product shifted right by 16, as FixedMultiply's.
namespace color_value_detail {

// One unsigned test for the usual case of a value already in range.
inline FixedNumber ClampToUnit(int32_t v) {
    if (static_cast<uint32_t>(v) <= static_cast<uint32_t>(kFixedOne.raw)) [[likely]]
        return v;
    return v < 0 ? 0 : kFixedOne.raw;
}

inline int32_t Product(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint64_t>(static_cast<int64_t>(a) * b >> 16));
}

#if defined(__SSE2__)
// Bits 16..47 of each component's 64-bit product with the factor, both read as unsigned,
// two lanes to a multiply; the answer's order is c1, c3, c2, c4.
inline __m128i UnsignedProducts(__m128i components, __m128i factor) {
    const __m128i odd = _mm_shuffle_epi32(components, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i first = _mm_srli_epi64(_mm_mul_epu32(components, factor), 16);
    const __m128i second = _mm_srli_epi64(_mm_mul_epu32(odd, factor), 16);
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(2, 0, 2, 0)));
}

// a * u + b * t per component with Product's bits for every input. Each component goes in
// offset by 2^31, which makes it non-negative as unsigned and adds 2^31 times the factor to
// its product: a constant per call, taken back out at the end. A negative factor read as
// unsigned adds 2^32 times the offset component, which only such factors pay back.
inline __m128i Blend(__m128i a, int32_t u, __m128i b, int32_t t) {
    const __m128i offset = _mm_set1_epi32(INT32_MIN);
    const __m128i offsetA = _mm_xor_si128(a, offset);
    const __m128i offsetB = _mm_xor_si128(b, offset);
    const __m128i sum = _mm_add_epi32(UnsignedProducts(offsetA, _mm_set1_epi32(u)),
                                      UnsignedProducts(offsetB, _mm_set1_epi32(t)));
    const auto added =
        static_cast<int32_t>((static_cast<uint32_t>(u) + static_cast<uint32_t>(t)) << 15);
    __m128i blend =
        _mm_sub_epi32(_mm_shuffle_epi32(sum, _MM_SHUFFLE(3, 1, 2, 0)), _mm_set1_epi32(added));
    if ((u | t) < 0) [[unlikely]] {
        const __m128i wrapped = _mm_add_epi32(_mm_and_si128(_mm_set1_epi32(u >> 31), offsetA),
                                              _mm_and_si128(_mm_set1_epi32(t >> 31), offsetB));
        blend = _mm_sub_epi32(blend, _mm_slli_epi32(wrapped, 16));
    }
    return blend;
}

inline __m128i LoadComponents(const ColorValue* colour) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&colour->c1));
}
#endif

}  // namespace color_value_detail

inline void ColorValue::SetRGB(const FixedNumber* r, const FixedNumber* g, const FixedNumber* b) {
    using color_value_detail::ClampToUnit;
    model = kRGB;
    c1 = ClampToUnit(*r);
    c2 = ClampToUnit(*g);
    c3 = ClampToUnit(*b);
    c4 = kFixedZero;
}

inline void ColorValue::SetCMYK(const FixedNumber* c, const FixedNumber* m, const FixedNumber* y,
                                const FixedNumber* k) {
    using color_value_detail::ClampToUnit;
    model = kCMYK;
    c1 = ClampToUnit(*c);
    c2 = ClampToUnit(*m);
    c3 = ClampToUnit(*y);
    c4 = ClampToUnit(*k);
}

inline void ColorValue::GetRGB(FixedNumber* r, FixedNumber* g, FixedNumber* b) const {
    using color_value_detail::ClampToUnit;
    if (IsRGB()) {
        *r = c1;
        *g = c2;
        *b = c3;
        return;
    }
    *r = ClampToUnit(WrapSubtract(kFixedOne, WrapAdd(c1, c4)));
    *g = ClampToUnit(WrapSubtract(kFixedOne, WrapAdd(c2, c4)));
    *b = ClampToUnit(WrapSubtract(kFixedOne, WrapAdd(c3, c4)));
}

inline void ColorValue::GetCMYK(FixedNumber* c, FixedNumber* m, FixedNumber* y,
                                FixedNumber* k) const {
    if (IsCMYK()) {
        *c = c1;
        *m = c2;
        *y = c3;
        *k = c4;
        return;
    }
    int32_t cyan = WrapSubtract(kFixedOne, c1), magenta = WrapSubtract(kFixedOne, c2),
            yellow = WrapSubtract(kFixedOne, c3);
    int32_t black = cyan < magenta ? cyan : magenta;
    black = yellow < black ? yellow : black;
    *c = WrapSubtract(cyan, black);
    *m = WrapSubtract(magenta, black);
    *y = WrapSubtract(yellow, black);
    *k = black;
}

inline void ColorValue::ConvertToCMYK() {
    FixedNumber c, m, y, k;
    GetCMYK(&c, &m, &y, &k);
    SetCMYK(&c, &m, &y, &k);
}

inline void ColorValue::Interpolate(ColorValue* result, const FixedNumber* t, const ColorValue* a,
                                    const ColorValue* b) {
    if (a->model != b->model) return InterpolateAcrossModels(result, *t, a, b);
    const int32_t u = WrapSubtract(kFixedOne, *t);
#if defined(__SSE2__)
    using color_value_detail::LoadComponents;
    const __m128i blend = color_value_detail::Blend(LoadComponents(a), u, LoadComponents(b), *t);
    result->model = a->model;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&result->c1), blend);
#else
    using color_value_detail::Product;
    result->model = a->model;
    result->c1 = WrapAdd(Product(a->c1, u), Product(b->c1, *t));
    result->c2 = WrapAdd(Product(a->c2, u), Product(b->c2, *t));
    result->c3 = WrapAdd(Product(a->c3, u), Product(b->c3, *t));
    result->c4 = WrapAdd(Product(a->c4, u), Product(b->c4, *t));
#endif
}

// The inline text form, components in the real-number form with the given decimals:
// RGB(1,0.5,0) or CMYK(0,0.5,1,0), no blanks.
std::string ColorValueText(const ColorValue* colour, int32_t decimals);
// Blanks before "(" are dropped from the name; a name other than "RGB" or "CMYK" leaves
// the colour unchanged. The text is consumed up to and including the next ")" (or its end).
size_t ParseColorValueText(std::string_view text, ColorValue* colour);
