#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

// An exact signed 64-bit integer kept as two words, the signed high word first:
// value = hi * 2^32 + lo. It holds exact products of FixedNumbers (32.32 values) and
// exact sums of them. Arithmetic is modulo 2^64, as carrying across the words gives.
struct Integer64 {
    static Integer64 FromInt64(int64_t value);
    int64_t ToInt64() const;

    Integer64* Plus(Integer64* out, const Integer64* other) const;
    Integer64* Minus(Integer64* out, const Integer64* other) const;
    Integer64* Negated(Integer64* out) const;
    Integer64* AddInPlace(const Integer64* other);
    Integer64* SubtractInPlace(const Integer64* other);
    Integer64* NegateInPlace();
    // Arithmetic shift of the whole value; n is taken as 0 .. 63.
    Integer64* ShiftRightInPlace(int32_t n);
    Integer64* ShiftedRight(Integer64* out, int32_t n) const;

    // Comparisons with the value hi * 2^32 + lo.
    bool GreaterOrEqual(int32_t hi, uint32_t lo) const;
    bool GreaterThan(int32_t hi, uint32_t lo) const;
    bool LessThan(int32_t hi, uint32_t lo) const;
    bool LessOrEqual(int32_t hi, uint32_t lo) const;
    bool Equal(int32_t hi, uint32_t lo) const;
    bool NotEqual(int32_t hi, uint32_t lo) const;
    int16_t Sign() const;

    static Integer64* SetWords(Integer64* out, int32_t hi, uint32_t lo);
    // The square root, truncated, as a 32-bit integer (a 16.16 value for a 32.32 input).
    int32_t SquareRoot() const;

    int32_t hi;
    uint32_t lo;
};

static_assert(sizeof(Integer64) == 8);

inline constexpr Integer64 kInteger64One{1, 0};  // 1 * 2^32
inline constexpr Integer64 kInteger64MinusOne{-1, 0};
inline constexpr Integer64 kInteger64Zero{0, 0};
inline constexpr Integer64 kInteger64TwoTo31{0, 0x80000000u};
inline constexpr Integer64 kInteger64Largest{0x7FFFFFFF, 0xFFFFFFFFu};
inline constexpr Integer64 kInteger64Smallest{static_cast<int32_t>(0x80000001u), 0xFFFFFFFFu};
inline constexpr Integer64 kInteger64Four{0, 4};  // 2^32 shifted right by 30

Integer64* MultiplyToInteger64(Integer64* out, const FixedNumber* a, const FixedNumber* b);
Integer64* SumOfSquares(Integer64* out, int32_t count, const FixedNumber* values);
FixedNumber* Integer64SquareRoot(FixedNumber* out, const Integer64* v);
// The whole part of a 32.32 value: its high word, which is its floor.
int32_t Integer64HighWord(const Integer64* v);
// a / b computed in double, saturated to +-32767.0; 0 when the quotient is not a number.
FixedNumber* Integer64Ratio(FixedNumber* out, const Integer64* a, const Integer64* b);
