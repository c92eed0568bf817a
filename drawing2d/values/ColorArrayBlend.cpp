#include <cstdint>
#include <utility>

#include "drawing2d/values/ColorArrays.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace color_value_detail {

namespace {

void InterpolateEach(ColorValue* results, FixedNumber t, const ColorValue* a, const ColorValue* b,
                     size_t count) {
    for (size_t i = 0; i < count; ++i) ColorValue::Interpolate(&results[i], &t, &a[i], &b[i]);
}

#if defined(__x86_64__)

#define AVX2_FUNCTION __attribute__((target("avx2")))

// Eight colours fill five vectors exactly; every fifth 32-bit lane holds a model.
constexpr size_t kBlockColours = 8;
constexpr size_t kBlockVectors = kBlockColours * sizeof(ColorValue) / sizeof(__m256i);
static_assert(kBlockVectors * sizeof(__m256i) == kBlockColours * sizeof(ColorValue));

// The lanes of vector k that hold models, one bit a lane. The five vectors' lanes do not
// overlap, so one vector can collect the models' differences from all of them.
constexpr int ModelLanes(size_t k) {
    int lanes = 0;
    for (size_t lane = 0; lane < 8; ++lane) {
        if ((8 * k + lane) % (sizeof(ColorValue) / sizeof(int32_t)) == 0) lanes |= 1 << lane;
    }
    return lanes;
}

// Bits 16..47 of each lane's signed 64-bit product with the factor, as Product gives them.
// The multiply reads the even lanes only, so the odd ones come from a load one lane later.
AVX2_FUNCTION inline __m256i Products(const char* values, __m256i factor) {
    const auto* even = reinterpret_cast<const __m256i*>(values);
    const auto* odd = reinterpret_cast<const __m256i*>(values + sizeof(int32_t));
    const __m256i low = _mm256_srli_epi64(_mm256_mul_epi32(_mm256_loadu_si256(even), factor), 16);
    const __m256i high = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_loadu_si256(odd), factor), 16);
    return _mm256_blend_epi32(low, high, 0xAA);
}

// Vector k of a block's blend, with a's models in their lanes; the models' differences go
// into their lanes of differ.
template <size_t k>
AVX2_FUNCTION inline __m256i BlendVector(const char* a, const char* b, __m256i u, __m256i t,
                                         __m256i* differ) {
    constexpr size_t kOffset = k * sizeof(__m256i);
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + kOffset));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + kOffset));
    *differ = _mm256_blend_epi32(*differ, _mm256_xor_si256(first, second), ModelLanes(k));
    const __m256i sum = _mm256_add_epi32(Products(a + kOffset, u), Products(b + kOffset, t));
    return _mm256_blend_epi32(sum, first, ModelLanes(k));
}

// Blends one block of colours whose models all agree pairwise; answers false, writing
// nothing, when some pair differs. It reads one lane past the block in a and b, so a colour
// must follow it there. Every input is read before the first store.
template <size_t... k>
AVX2_FUNCTION bool BlendBlock(ColorValue* results, const ColorValue* a, const ColorValue* b,
                              __m256i u, __m256i t, std::index_sequence<k...>) {
    const auto* first = reinterpret_cast<const char*>(a);
    const auto* second = reinterpret_cast<const char*>(b);
    __m256i differ = _mm256_setzero_si256();
    const __m256i blends[] = {BlendVector<k>(first, second, u, t, &differ)...};
    if (!_mm256_testz_si256(differ, differ)) return false;
    auto* out = reinterpret_cast<__m256i*>(results);
    for (size_t vector = 0; vector < kBlockVectors; ++vector)
        _mm256_storeu_si256(out + vector, blends[vector]);
    return true;
}

AVX2_FUNCTION void InterpolateAvx2(ColorValue* results, FixedNumber t, const ColorValue* a,
                                   const ColorValue* b, size_t count) {
    const __m256i u = _mm256_set1_epi32(WrapSubtract(kFixedOne, t));
    const __m256i factor = _mm256_set1_epi32(t.raw);
    size_t i = 0;
    for (; i + kBlockColours < count; i += kBlockColours) {
        if (BlendBlock(results + i, a + i, b + i, u, factor,
                       std::make_index_sequence<kBlockVectors>()))
            continue;
        InterpolateEach(results + i, t, a + i, b + i, kBlockColours);
    }
    InterpolateEach(results + i, t, a + i, b + i, count - i);
}

#undef AVX2_FUNCTION
#endif

}  // namespace

void InterpolateArrayOn(ArrayPath path, ColorValue* results, FixedNumber t, const ColorValue* a,
                        const ColorValue* b, size_t count) {
#if defined(__x86_64__)
    if (path == ArrayPath::kAvx2) return InterpolateAvx2(results, t, a, b, count);
#endif
    InterpolateEach(results, t, a, b, count);
}

}  // namespace color_value_detail

void ColorValue::InterpolateArray(ColorValue* results, const FixedNumber* t, const ColorValue* a,
                                  const ColorValue* b, size_t count) {
    color_value_detail::InterpolateArrayOn(color_value_detail::BestPath(), results, *t, a, b,
                                           count);
}
