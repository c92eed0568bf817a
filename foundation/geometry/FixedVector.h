#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/Integer64.h"

// 2D and 3D fixed-point vectors: points, directions and matrix columns.
//
// Additions, subtractions, negations and shifts are plain 32-bit operations that wrap.
// Scaling uses the unchecked multiply; division by a scalar saturates; the dot products
// are exact 64-bit sums that raise 32000 when the result does not fit 16.16.
struct FixedVector2 {
    FixedVector2* Set(FixedNumber newX, FixedNumber newY);
    bool Equal(const FixedVector2* other) const;
    bool NotEqual(const FixedVector2* other) const;

    FixedVector2* AddInPlace(const FixedVector2* other);
    FixedVector2* SubtractInPlace(const FixedVector2* other);
    FixedVector2* Negated(FixedVector2* out) const;
    // n is taken modulo 32; right shifts are arithmetic.
    FixedVector2* ShiftRightInPlace(int32_t n);
    FixedVector2* ShiftedRight(FixedVector2* out, int32_t n) const;
    FixedVector2* ShiftLeftInPlace(int32_t n);
    FixedVector2* ShiftedLeft(FixedVector2* out, int32_t n) const;

    FixedVector2* Scaled(FixedVector2* out, const FixedNumber* k) const;
    // Scale or divide this vector in place and copy the result into result.
    FixedVector2* ScaleInPlace(FixedVector2* result, const FixedNumber* k);
    FixedVector2* DividedBy(FixedVector2* out, const FixedNumber* k) const;
    FixedVector2* DivideInPlace(FixedVector2* result, const FixedNumber* k);

    Integer64* LengthSquared(Integer64* out) const;
    FixedNumber* Length(FixedNumber* out) const;
    // A zero vector gives length 0 and the zero unit vector.
    FixedNumber* Normalized(FixedNumber* lengthOut, FixedVector2* unitOut) const;
    FixedVector2* NormalizeInPlace();

    FixedNumber x;
    FixedNumber y;
};

struct FixedVector3 {
    FixedVector3* Set(FixedNumber newX, FixedNumber newY, FixedNumber newZ);
    bool Equal(const FixedVector3* other) const;
    bool NotEqual(const FixedVector3* other) const;

    FixedVector3* AddInPlace(const FixedVector3* other);
    FixedVector3* SubtractInPlace(const FixedVector3* other);
    FixedVector3* Negated(FixedVector3* out) const;
    FixedVector3* ShiftRightInPlace(int32_t n);
    FixedVector3* ShiftedRight(FixedVector3* out, int32_t n) const;
    FixedVector3* ShiftLeftInPlace(int32_t n);
    FixedVector3* ShiftedLeft(FixedVector3* out, int32_t n) const;

    FixedVector3* Scaled(FixedVector3* out, const FixedNumber* k) const;
    FixedVector3* ScaleInPlace(const FixedNumber* k);
    FixedVector3* DivideInPlace(const FixedNumber* k);

    Integer64* LengthSquared(Integer64* out) const;
    FixedNumber* Length(FixedNumber* out) const;
    FixedNumber* Normalized(FixedNumber* lengthOut, FixedVector3* unitOut) const;
    FixedVector3* NormalizeInPlace();

    FixedNumber x;
    FixedNumber y;
    FixedNumber z;
};

static_assert(sizeof(FixedVector2) == 8 && sizeof(FixedVector3) == 12);

FixedVector2* FixedVector2Add(FixedVector2* out, const FixedVector2* a, const FixedVector2* b);
FixedVector2* FixedVector2Subtract(FixedVector2* out, const FixedVector2* a, const FixedVector2* b);
FixedVector3* FixedVector3Add(FixedVector3* out, const FixedVector3* a, const FixedVector3* b);
FixedVector3* FixedVector3Subtract(FixedVector3* out, const FixedVector3* a, const FixedVector3* b);

// The 16.16 value of the exact sum of up to three products of 32-bit values; raises 32000
// when it does not fit. Each product lies within +-2^62, so the true sum lies within
// +-3 * 2^62: wrapped to 64 bits it can only land in the 48-bit range of a valid result
// when the true sum lies there too, and the wrapped sum decides exactly.
inline FixedNumber FixedCheckedSum(int64_t first, int64_t second, int64_t third = 0) {
    const auto sum =
        static_cast<int64_t>(static_cast<uint64_t>(first) + static_cast<uint64_t>(second) +
                             static_cast<uint64_t>(third));
    FailIfFixedOverflow(sum);
    return FixedMiddleBits(sum);
}

inline FixedNumber* FixedVector2Dot(FixedNumber* out, const FixedVector2* a,
                                    const FixedVector2* b) {
    *out = FixedCheckedSum(int64_t{a->x} * b->x, int64_t{a->y} * b->y);
    return out;
}

inline FixedNumber* FixedVector3Dot(FixedNumber* out, const FixedVector3* a,
                                    const FixedVector3* b) {
    *out = FixedCheckedSum(int64_t{a->x} * b->x, int64_t{a->y} * b->y, int64_t{a->z} * b->z);
    return out;
}
// Each product of the 3D cross product is an unchecked multiply; the 2D one is exact (32.32).
FixedVector3* FixedVector3Cross(FixedVector3* out, const FixedVector3* a, const FixedVector3* b);
Integer64* FixedVector2Cross(Integer64* out, const FixedVector2* a, const FixedVector2* b);

// A vector of any length, for the inverse-kinematics solver. Up to three components live
// inline; more come from the program's allocator (failure -108 when it is exhausted).
// Operations between two vectors use the components both of them have.
class FixedVectorN {
public:
    explicit FixedVectorN(int16_t count);
    FixedVectorN(const FixedVectorN& other);
    FixedVectorN& operator=(const FixedVectorN&) = delete;
    ~FixedVectorN();

    int16_t Count() const { return count_; }
    // 0-based, not checked.
    FixedNumber& At(int32_t index) { return data_[index]; }
    const FixedNumber& At(int32_t index) const { return data_[index]; }
    void CopyFrom(const FixedVectorN* other);

private:
    FixedNumber* data_;
    FixedNumber inlineStorage_[3];
    int16_t count_;
};

FixedVectorN* FixedVectorNSubtract(FixedVectorN* out, const FixedVectorN* a, const FixedVectorN* b);
Integer64* FixedVectorNDot(Integer64* out, const FixedVectorN* a, const FixedVectorN* b);
