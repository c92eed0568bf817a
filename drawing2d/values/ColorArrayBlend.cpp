#include "drawing2d/values/ColorArrayBlend.h"

#include <cstdint>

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

struct alignas(32) ModelLanes {
    int32_t lanes[kBlockVectors * 8];
};

constexpr ModelLanes kModelLanes = [] {
    ModelLanes mask{};
    for (size_t i = 0; i < kBlockVectors * 8; i += sizeof(ColorValue) / sizeof(int32_t))
        mask.lanes[i] = -1;
    return mask;
}();

// Bits 16..47 of each lane's signed 64-bit product with the factor, as Product gives them.
AVX2_FUNCTION inline __m256i Products(__m256i values, __m256i factor) {
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(values, factor), 16);
    const __m256i odd =
        _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(values, 32), factor), 16);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

// Blends one block of colours whose models all agree pairwise; answers false, writing
// nothing, when some pair differs. Every input is read before the first store, so the
// results may be a or b themselves.
AVX2_FUNCTION bool BlendBlock(ColorValue* results, const ColorValue* a, const ColorValue* b,
                              __m256i u, __m256i t) {
    const auto* inA = reinterpret_cast<const __m256i*>(a);
    const auto* inB = reinterpret_cast<const __m256i*>(b);
    const auto* models = reinterpret_cast<const __m256i*>(kModelLanes.lanes);
    __m256i first[kBlockVectors], second[kBlockVectors];
    __m256i differ = _mm256_setzero_si256();
    for (size_t k = 0; k < kBlockVectors; ++k) {
        first[k] = _mm256_loadu_si256(inA + k);
        second[k] = _mm256_loadu_si256(inB + k);
        differ = _mm256_or_si256(
            differ, _mm256_and_si256(_mm256_xor_si256(first[k], second[k]), models[k]));
    }
    if (!_mm256_testz_si256(differ, differ)) return false;
    auto* out = reinterpret_cast<__m256i*>(results);
    for (size_t k = 0; k < kBlockVectors; ++k) {
        const __m256i sum = _mm256_add_epi32(Products(first[k], u), Products(second[k], t));
        _mm256_storeu_si256(out + k, _mm256_blendv_epi8(sum, first[k], models[k]));
    }
    return true;
}

// Upper vector halves are cleared by hand before each return to code built for the
// baseline: some link-time optimised builds leave the instruction out, and every later
// baseline vector instruction would then run several times slower.
AVX2_FUNCTION void InterpolateAvx2(ColorValue* results, FixedNumber t, const ColorValue* a,
                                   const ColorValue* b, size_t count) {
    const __m256i u = _mm256_set1_epi32(WrapSubtract(kFixedOne, t));
    const __m256i factor = _mm256_set1_epi32(t.raw);
    size_t i = 0;
    for (; i + kBlockColours <= count; i += kBlockColours) {
        if (BlendBlock(results + i, a + i, b + i, u, factor)) continue;
        _mm256_zeroupper();
        InterpolateEach(results + i, t, a + i, b + i, kBlockColours);
    }
    _mm256_zeroupper();
    InterpolateEach(results + i, t, a + i, b + i, count - i);
}

#undef AVX2_FUNCTION
#endif

}  // namespace

bool CanUse(BlendPath path) {
#if defined(__x86_64__)
    if (path == BlendPath::kAvx2) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }
#endif
    return path == BlendPath::kPortable;
}

void InterpolateArrayOn(BlendPath path, ColorValue* results, FixedNumber t, const ColorValue* a,
                        const ColorValue* b, size_t count) {
#if defined(__x86_64__)
    if (path == BlendPath::kAvx2) return InterpolateAvx2(results, t, a, b, count);
#endif
    InterpolateEach(results, t, a, b, count);
}

}  // namespace color_value_detail

void ColorValue::InterpolateArray(ColorValue* results, const FixedNumber* t, const ColorValue* a,
                                  const ColorValue* b, size_t count) {
    using color_value_detail::BlendPath;
    static const BlendPath best =
        color_value_detail::CanUse(BlendPath::kAvx2) ? BlendPath::kAvx2 : BlendPath::kPortable;
    color_value_detail::InterpolateArrayOn(best, results, *t, a, b, count);
}
