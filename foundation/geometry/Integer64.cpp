/*
 * Provides 64-bit integer arithmetic on a value split into a signed high and an unsigned low word.
 * Arithmetic joins the words into a native 64-bit integer, computes there and splits the result
 * again. Sums, differences and negation use unsigned bits, where wrapping is well defined. Square
 * roots and ratios go through double instead.
 */
#include "foundation/geometry/Integer64.h"

#include <cmath>

// The low word carries no sign of its own: -1 becomes hi = -1, lo = 0xFFFFFFFF.
Integer64 Integer64::FromInt64(int64_t value) {
    uint64_t bits = static_cast<uint64_t>(value);
    return Integer64{static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)),
                     static_cast<uint32_t>(bits)};
}

int64_t Integer64::ToInt64() const {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32) | lo);
}

namespace {

uint64_t Bits(const Integer64* v) {
    return static_cast<uint64_t>(v->ToInt64());
}

Integer64 FromBits(uint64_t bits) {
    return Integer64::FromInt64(static_cast<int64_t>(bits));
}

// Returns -1, 0 or 1 instead of a difference, which could overflow 64 bits.
int64_t Compare(const Integer64* v, int32_t hi, uint32_t lo) {
    int64_t a = v->ToInt64();
    int64_t b = Integer64{hi, lo}.ToInt64();
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Both operands are read before out is stored, so out may be either of them; AddInPlace depends on
// this.
Integer64* Integer64::Plus(Integer64* out, const Integer64* other) const {
    *out = FromBits(Bits(this) + Bits(other));
    return out;
}

Integer64* Integer64::Minus(Integer64* out, const Integer64* other) const {
    *out = FromBits(Bits(this) - Bits(other));
    return out;
}

Integer64* Integer64::Negated(Integer64* out) const {
    *out = FromBits(0 - Bits(this));
    return out;
}

Integer64* Integer64::AddInPlace(const Integer64* other) {
    return Plus(this, other);
}

Integer64* Integer64::SubtractInPlace(const Integer64* other) {
    return Minus(this, other);
}

Integer64* Integer64::NegateInPlace() {
    return Negated(this);
}

Integer64* Integer64::ShiftRightInPlace(int32_t n) {
    return ShiftedRight(this, n);
}

Integer64* Integer64::ShiftedRight(Integer64* out, int32_t n) const {
    // Shifting by 64 or more is undefined, so the count stops at 63, which leaves 0 or -1. A
    // negative count shifts nothing.
    int32_t count = n < 0 ? 0 : (n > 63 ? 63 : n);
    *out = FromInt64(ToInt64() >> count);
    return out;
}

bool Integer64::GreaterOrEqual(int32_t h, uint32_t l) const {
    return Compare(this, h, l) >= 0;
}
bool Integer64::GreaterThan(int32_t h, uint32_t l) const {
    return Compare(this, h, l) > 0;
}
bool Integer64::LessThan(int32_t h, uint32_t l) const {
    return Compare(this, h, l) < 0;
}
bool Integer64::LessOrEqual(int32_t h, uint32_t l) const {
    return Compare(this, h, l) <= 0;
}
bool Integer64::Equal(int32_t h, uint32_t l) const {
    return hi == h && lo == l;
}
bool Integer64::NotEqual(int32_t h, uint32_t l) const {
    return !Equal(h, l);
}

// The high word alone decides a negative sign; the low word only tells zero from positive.
int16_t Integer64::Sign() const {
    if (hi < 0) return -1;
    return (hi == 0 && lo == 0) ? 0 : 1;
}

Integer64* Integer64::SetWords(Integer64* out, int32_t h, uint32_t l) {
    out->hi = h;
    out->lo = l;
    return out;
}

// Zero and negative values give 0, so sqrt never sees a negative number. For 4.0 in 32.32, 4 *
// 2^32, the root is 131072, which is 2.0 in 16.16.
int32_t Integer64::SquareRoot() const {
    int64_t value = ToInt64();
    if (value <= 0) return 0;
    return TruncateToInt32(std::sqrt(static_cast<double>(value)));
}

Integer64* MultiplyToInteger64(Integer64* out, const FixedNumber* a, const FixedNumber* b) {
    *out = Integer64::FromInt64(static_cast<int64_t>(a->raw) * b->raw);
    return out;
}

Integer64* SumOfSquares(Integer64* out, int32_t count, const FixedNumber* values) {
    uint64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        int64_t v = values[i].raw;
        sum += static_cast<uint64_t>(v * v);
    }
    *out = FromBits(sum);
    return out;
}

FixedNumber* Integer64SquareRoot(FixedNumber* out, const Integer64* v) {
    *out = v->SquareRoot();
    return out;
}

int32_t Integer64HighWord(const Integer64* v) {
    return v->hi;
}

FixedNumber* Integer64Ratio(FixedNumber* out, const Integer64* a, const Integer64* b) {
    double quotient = static_cast<double>(a->ToInt64()) / static_cast<double>(b->ToInt64());
    // Only 0 / 0 gives NaN here. It must be tested first, because comparisons with NaN are false
    // and it would reach the conversion. Other divisions by zero give an infinity and saturate.
    if (std::isnan(quotient)) {
        *out = kFixedZero;
    } else if (quotient < -32767.0) {
        *out = kFixedMin;
    } else if (quotient > 32767.0) {
        *out = kFixedMax;
    } else {
        FixedFromDouble(out, &quotient);
    }
    return out;
}
