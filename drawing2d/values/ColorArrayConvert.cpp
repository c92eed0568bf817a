#include <cstdint>

#include "drawing2d/values/ColorArrays.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace color_value_detail {

namespace {

void ConvertEach(ColorValue* results, const ColorValue* colours, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        results[i] = colours[i];
        results[i].ConvertToCMYK();
    }
}

#if defined(__x86_64__)

#define AVX2_FUNCTION __attribute__((target("avx2")))

// Four fields from each of two colours, one colour to each half.
AVX2_FUNCTION inline __m256i LoadPair(const int32_t* first, const int32_t* second) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Two colours at a time, as GetCMYK and SetCMYK give them: the inks with full under-colour
// removal, or the components of a colour that is CMYK already, clamped. Both colours are
// read before the first store.
AVX2_FUNCTION void ConvertPair(ColorValue* results, const ColorValue* colours) {
    const __m256i one = _mm256_set1_epi32(kFixedOne.raw);
    const __m256i components = LoadPair(&colours[0].c1.raw, &colours[1].c1.raw);
    const __m256i models = LoadPair(&colours[0].model, &colours[1].model);
    const __m256i isCMYK = _mm256_cmpeq_epi32(_mm256_shuffle_epi32(models, _MM_SHUFFLE(0, 0, 0, 0)),
                                              _mm256_set1_epi32(ColorValue::kCMYK));
    // Cyan, magenta and yellow in the first three lanes of each half, black the least of them.
    const __m256i inks = _mm256_sub_epi32(one, components);
    __m256i black = _mm256_min_epi32(inks, _mm256_shuffle_epi32(inks, _MM_SHUFFLE(3, 0, 2, 1)));
    black = _mm256_min_epi32(black, _mm256_shuffle_epi32(inks, _MM_SHUFFLE(3, 1, 0, 2)));
    black = _mm256_shuffle_epi32(black, _MM_SHUFFLE(0, 0, 0, 0));
    const __m256i removed = _mm256_blend_epi32(_mm256_sub_epi32(inks, black), black, 0x88);
    __m256i converted = _mm256_blendv_epi8(removed, components, isCMYK);
    converted = _mm256_min_epi32(_mm256_max_epi32(converted, _mm256_setzero_si256()), one);
    results[0].model = ColorValue::kCMYK;
    results[1].model = ColorValue::kCMYK;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&results[0].c1), _mm256_castsi256_si128(converted));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&results[1].c1),
                     _mm256_extracti128_si256(converted, 1));
}

AVX2_FUNCTION void ConvertAvx2(ColorValue* results, const ColorValue* colours, size_t count) {
    size_t i = 0;
    for (; i + 2 <= count; i += 2) ConvertPair(results + i, colours + i);
    ConvertEach(results + i, colours + i, count - i);
}

#undef AVX2_FUNCTION
#endif

}  // namespace

void ConvertArrayToCMYKOn(ArrayPath path, ColorValue* results, const ColorValue* colours,
                          size_t count) {
#if defined(__x86_64__)
    if (path == ArrayPath::kAvx2) return ConvertAvx2(results, colours, count);
#endif
    ConvertEach(results, colours, count);
}

}  // namespace color_value_detail

void ColorValue::ConvertArrayToCMYK(ColorValue* results, const ColorValue* colours, size_t count) {
    color_value_detail::ConvertArrayToCMYKOn(color_value_detail::BestPath(), results, colours,
                                             count);
}
