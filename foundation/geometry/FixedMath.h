#pragma once
#include <cstdint>

// Signed 16.16 fixed-point numbers.
//
// A FixedNumber is a 32-bit integer v standing for v / 65536. The program keeps values
// within -32767.0 .. +32767.0; those two values are what division saturates to and what
// conversion from a double accepts.
//
// Two multiplies exist and must not be mixed up: the checked one raises failure 32000
// (message 0) when the product does not fit 32 bits, the unchecked one wraps. Division
// never fails. Operations take operands by pointer and write their result through an
// out pointer, which they also return. When a failure is raised with no catch frame
// installed the raise returns, and the operation stores the wrapped or saturated value.
struct FixedNumber {
    constexpr FixedNumber() : raw(0) {}
    constexpr FixedNumber(int32_t value) : raw(value) {}
    constexpr operator int32_t() const { return raw; }

    // Checked multiply and saturating divide of this value in place; answer the new value.
    FixedNumber MultiplyBy(const FixedNumber* b);
    FixedNumber DivideBy(const FixedNumber* b);

    FixedNumber* SquareRoot(FixedNumber* out) const;
    // This value is an angle in radians (GetSinCos) or degrees (GetSinCosDegrees).
    void GetSinCos(FixedNumber* sinOut, FixedNumber* cosOut) const;
    void GetSinCosDegrees(FixedNumber* sinOut, FixedNumber* cosOut) const;
    // Store and answer atan2 of the raw values: 0 .. 2 pi, or 0 .. 360 degrees.
    FixedNumber SetAtan2(const FixedNumber* y, const FixedNumber* x);
    FixedNumber SetAtan2Degrees(const FixedNumber* y, const FixedNumber* x);

    int32_t raw;
};

static_assert(sizeof(FixedNumber) == 4);

inline constexpr FixedNumber kFixedZero{0};
inline constexpr FixedNumber kFixedOne{0x10000};
inline constexpr FixedNumber kFixedMinusOne{static_cast<int32_t>(0xFFFF0000u)};
inline constexpr FixedNumber kFixedMax{0x7FFF0000};
inline constexpr FixedNumber kFixedMin{static_cast<int32_t>(0x80010000u)};
inline constexpr FixedNumber kFixedEpsilon{4};
inline constexpr FixedNumber kFixedOneThird{0x5555};
inline constexpr FixedNumber kFixedTwoThirds{0xAAAB};
inline constexpr FixedNumber kFixedQuarter{0x4000};
inline constexpr FixedNumber kFixedHalf{0x8000};
inline constexpr FixedNumber kFixedPi{0x3243F};
inline constexpr FixedNumber kFixedTwoPi{0x6487F};
inline constexpr FixedNumber kFixedHalfPi{0x19220};
inline constexpr FixedNumber kFixedThirdPi{0x10C15};
inline constexpr FixedNumber kFixedQuarterPi{0xC910};
inline constexpr FixedNumber kFixedDegreesPerRadian{0x394BB8};
inline constexpr FixedNumber kFixedRadiansPerDegree{0x478};
inline constexpr FixedNumber kFixedLarge{0x40000000};

FixedNumber FixedClamp(int32_t value, int32_t low, int32_t high);
// Plain 32-bit arithmetic that wraps instead of overflowing.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapNegate(int32_t a) {
    return WrapSubtract(0, a);
}
constexpr int32_t WrapShiftLeft(int32_t a, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31));
}

// The multiplies and divides (and the dot products of FixedVector.h) sit in inner loops of
// the geometry code, so they are defined in the headers; only the raise of an overflow
// stays out of line.

// Raises failure 32000 with message 0. Kept out of the callers' loops, even when the
// whole program is optimised at once.
[[gnu::cold, gnu::noinline]] void RaiseFixedOverflow();

// Bits 16..47 of an exact 64-bit product or sum of products: the floor of p / 65536,
// wrapped to 32 bits.
constexpr int32_t FixedMiddleBits(int64_t p) {
    return static_cast<int32_t>(static_cast<uint64_t>(p >> 16));
}

// Raises 32000 unless the exact 64-bit value p holds a 16.16 result in its bits 16..47,
// that is unless bits 47..63 are all equal: p >> 16 must fit 32 bits. Put this way the
// test shares its shift with the result.
inline void FailIfFixedOverflow(int64_t p) {
    int64_t shifted = p >> 16;
    if (shifted != static_cast<int32_t>(shifted)) [[unlikely]]
        RaiseFixedOverflow();
}

// Value forms used by the geometry code; the pointer forms below call them.
inline FixedNumber FixedProduct(int32_t a, int32_t b) {  // checked
    int64_t p = int64_t{a} * b;
    FailIfFixedOverflow(p);
    return FixedMiddleBits(p);
}

inline FixedNumber FixedProductUnchecked(int32_t a, int32_t b) {  // wraps
    return FixedMiddleBits(int64_t{a} * b);
}

// The quotient truncated toward zero whenever it fits 32 bits; otherwise 0 for 0 / 0 and
// +-32767.0 by the signs, a divisor of 0 counting as negative.
inline FixedNumber FixedQuotient(int32_t a, int32_t b) {
    if (b != 0) {
        int64_t q = int64_t{a} * 65536 / b;
        if (q == static_cast<int32_t>(q)) return static_cast<int32_t>(q);
    }
    if (a == 0) return kFixedZero;
    return (a > 0) == (b > 0) ? kFixedMax : kFixedMin;
}

inline FixedNumber FixedNumber::MultiplyBy(const FixedNumber* b) {
    return *this = FixedProduct(raw, *b);
}

inline FixedNumber FixedNumber::DivideBy(const FixedNumber* b) {
    return *this = FixedQuotient(raw, *b);
}

inline FixedNumber* FixedMultiply(FixedNumber* out, const FixedNumber* a, const FixedNumber* b) {
    *out = FixedProduct(*a, *b);
    return out;
}

inline FixedNumber* FixedMultiplyUnchecked(FixedNumber* out, const FixedNumber* a,
                                           const FixedNumber* b) {
    *out = FixedProductUnchecked(*a, *b);
    return out;
}

inline FixedNumber* FixedDivide(FixedNumber* out, const FixedNumber* a, const FixedNumber* b) {
    *out = FixedQuotient(*a, *b);
    return out;
}

inline FixedNumber* FixedDivideComponent(FixedNumber* out, const FixedNumber* a,
                                         const FixedNumber* b) {
    return FixedDivide(out, a, b);
}

FixedNumber* FixedMultiplyByInteger(FixedNumber* out, const int16_t* n, const FixedNumber* b);
FixedNumber* FixedDivideByInteger(FixedNumber* out, const FixedNumber* a, const int16_t* n);

// A negative argument has no square root; it gives 0.
FixedNumber* FixedSquareRoot(FixedNumber* out, const FixedNumber* x);
FixedNumber* FixedSquareRootClamped(FixedNumber* out, const FixedNumber* x);
FixedNumber* FixedHypotenuse(FixedNumber* out, const FixedNumber* a, const FixedNumber* b);
FixedNumber* FixedFloor(FixedNumber* out, const FixedNumber* x);
FixedNumber* FixedCeiling(FixedNumber* out, const FixedNumber* x);
FixedNumber* FixedRadiansToDegrees(FixedNumber* out, const FixedNumber* r);
FixedNumber* FixedDegreesToRadians(FixedNumber* out, const FixedNumber* d);

FixedNumber FixedSin(FixedNumber r);
FixedNumber FixedCos(FixedNumber r);
FixedNumber FixedAtan2(FixedNumber y, FixedNumber x);
// Sine and cosine of an angle in radians; the 2D drawing code shares it.
void FixedSinCos(FixedNumber angle, FixedNumber* sinOut, FixedNumber* cosOut);

// Halves are rounded away from zero. The checked form raises 32000 beyond +-32767.0 or
// for a value that is not a number, and then stores +-32767.0 (0 for not a number).
FixedNumber* FixedFromDouble(FixedNumber* out, const double* x);
FixedNumber FixedFromDoubleUnchecked(double x);
double* FixedToDouble(const FixedNumber* x, double* out);
// Truncates a double toward zero into 32 bits, saturating where it does not fit.
int32_t TruncateToInt32(double x);
