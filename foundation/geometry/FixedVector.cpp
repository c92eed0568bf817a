/*
 * Implements arithmetic, lengths and cross products for 16.16 fixed-point vectors of two, three or
 * more components. The 2D and 3D methods are thin wrappers: Map and Combine walk the components
 * through the Component and Size overloads and apply a small function object such as the one Add
 * or ScaleBy returns. Lengths go through floating point, while squared lengths and the 2D cross
 * product stay exact in Integer64. FixedVectorN manages its own storage, and its operations stop
 * at the shortest vector involved.
 */
#include "foundation/geometry/FixedVector.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/Memory.h"

namespace {

// The two vector types share their component-wise code through these accessors.
FixedNumber& Component(FixedVector2& v, int32_t i) {
    return i == 0 ? v.x : v.y;
}
FixedNumber Component(const FixedVector2& v, int32_t i) {
    return i == 0 ? v.x : v.y;
}
// An index other than 0 or 1 selects z, so loops must stay below Size.
FixedNumber& Component(FixedVector3& v, int32_t i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
FixedNumber Component(const FixedVector3& v, int32_t i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
// The pointer only selects the overload by its type; it is not read.
constexpr int32_t Size(const FixedVector2*) {
    return 2;
}
constexpr int32_t Size(const FixedVector3*) {
    return 3;
}

// The result is gathered in a local and stored at the end, so out may be a itself. The in-place
// methods rely on this.
template <typename V, typename Op>
V* Map(V* out, const V* a, Op op) {
    V result = *a;
    for (int32_t i = 0; i < Size(a); ++i) Component(result, i) = op(Component(*a, i));
    *out = result;
    return out;
}

// As in Map, the late store lets out be a, b or both at once.
template <typename V, typename Op>
V* Combine(V* out, const V* a, const V* b, Op op) {
    V result = *a;
    for (int32_t i = 0; i < Size(a); ++i)
        Component(result, i) = op(Component(*a, i), Component(*b, i));
    *out = result;
    return out;
}

// Compares raw bits with no tolerance: values 1/65536 apart count as different.
template <typename V>
bool AllEqual(const V* a, const V* b) {
    for (int32_t i = 0; i < Size(a); ++i)
        if (Component(*a, i).raw != Component(*b, i).raw) return false;
    return true;
}

template <typename V>
Integer64* LengthSquaredOf(Integer64* out, const V* v) {
    // Three slots fit the larger vector; for a 2D vector the third stays unset and Size keeps
    // SumOfSquares from reading it.
    FixedNumber values[3];
    for (int32_t i = 0; i < Size(v); ++i) values[i] = Component(*v, i);
    return SumOfSquares(out, Size(v), values);
}

// Squaring raw 16.16 values doubles the scale and the root halves it again, so the result needs no
// shift. For (3.0, 4.0) the raw values 196608 and 262144 give 327680, which is 5.0.
template <typename V>
FixedNumber* LengthOf(FixedNumber* out, const V* v) {
    double sum = 0.0;
    for (int32_t i = 0; i < Size(v); ++i) {
        double c = Component(*v, i).raw;
        sum += c * c;
    }
    *out = TruncateToInt32(std::sqrt(sum));
    return out;
}

// The length as normalising computes it: in single precision.
template <typename V>
float FloatLength(const V* v) {
    float sum = 0.0f;
    for (int32_t i = 0; i < Size(v); ++i) {
        // A float holds 24 significant bits, so raw values beyond 2^24 (256.0) may be rounded
        // here. This length can therefore differ slightly from the one LengthOf computes in
        // double.
        float c = static_cast<float>(Component(*v, i).raw);
        sum += c * c;
    }
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

// Needs a nonzero length, which both callers check. The quotient is a plain ratio and 65536 brings
// it back to 16.16: for (3.0, 4.0) it gives 39321 and 52428, just under 0.6 and 0.8 because the
// fraction is cut off.
template <typename V>
V* UnitOf(V* out, const V* v, float length) {
    return Map(out, v, [length](FixedNumber c) {
        return FixedNumber(TruncateToInt32(static_cast<float>(c.raw) / length * 65536.0f));
    });
}

template <typename V>
FixedNumber* NormalizedOf(const V* v, FixedNumber* lengthOut, V* unitOut) {
    // Held in a local because unitOut may be v, whose components are then overwritten before the
    // length is stored.
    float length = FloatLength(v);
    // The sum is zero only when every raw component is zero, since the smallest nonzero raw value
    // squares to 1.
    if (length == 0.0f) {
        Map(unitOut, v, [](FixedNumber) { return kFixedZero; });
    } else {
        UnitOf(unitOut, v, length);
    }
    *lengthOut = TruncateToInt32(length);
    return lengthOut;
}

template <typename V>
V* NormalizeInPlaceOf(V* v) {
    float length = FloatLength(v);
    // A zero vector has no direction and is left as it is, which also avoids dividing by zero.
    if (length == 0.0f) return v;
    return UnitOf(v, v, length);
}

// Wraps past the range: 32767.0 + 1.0 gives -32768.0.
auto Add() {
    return [](FixedNumber a, FixedNumber b) { return FixedNumber(WrapAdd(a, b)); };
}
auto Subtract() {
    return [](FixedNumber a, FixedNumber b) { return FixedNumber(WrapSubtract(a, b)); };
}
// The lowest value, -32768.0, has no positive counterpart and wraps to itself.
auto Negate() {
    return [](FixedNumber a) { return FixedNumber(WrapNegate(a)); };
}
// The mask keeps the count within 0 to 31, since shifting an int by 32 or more is undefined; a
// count of 33 shifts by 1. Negative values round down, so raw -3 shifted by 1 becomes -2.
auto ShiftRight(int32_t n) {
    return [n](FixedNumber a) { return FixedNumber(a.raw >> (n & 31)); };
}
auto ShiftLeft(int32_t n) {
    return [n](FixedNumber a) { return FixedNumber(WrapShiftLeft(a, n)); };
}
// The factor is captured by value, so k may point at a component of the vector being scaled.
auto ScaleBy(FixedNumber k) {
    return [k](FixedNumber a) { return FixedProductUnchecked(a, k); };
}
auto DivideBy(FixedNumber k) {
    return [k](FixedNumber a) { return FixedQuotient(a, k); };
}

}  // namespace

FixedVector2* FixedVector2::Set(FixedNumber newX, FixedNumber newY) {
    x = newX;
    y = newY;
    return this;
}

bool FixedVector2::Equal(const FixedVector2* other) const {
    return AllEqual(this, other);
}
bool FixedVector2::NotEqual(const FixedVector2* other) const {
    return !Equal(other);
}
FixedVector2* FixedVector2::AddInPlace(const FixedVector2* other) {
    return Combine(this, this, other, Add());
}
FixedVector2* FixedVector2::SubtractInPlace(const FixedVector2* other) {
    return Combine(this, this, other, Subtract());
}
FixedVector2* FixedVector2::Negated(FixedVector2* out) const {
    return Map(out, this, Negate());
}
FixedVector2* FixedVector2::ShiftRightInPlace(int32_t n) {
    return ShiftedRight(this, n);
}
FixedVector2* FixedVector2::ShiftedRight(FixedVector2* out, int32_t n) const {
    return Map(out, this, ShiftRight(n));
}
FixedVector2* FixedVector2::ShiftLeftInPlace(int32_t n) {
    return ShiftedLeft(this, n);
}
FixedVector2* FixedVector2::ShiftedLeft(FixedVector2* out, int32_t n) const {
    return Map(out, this, ShiftLeft(n));
}
FixedVector2* FixedVector2::Scaled(FixedVector2* out, const FixedNumber* k) const {
    return Map(out, this, ScaleBy(*k));
}
// Both this vector and result end up with the product. The return value is result, not this,
// unlike the 3D method.
FixedVector2* FixedVector2::ScaleInPlace(FixedVector2* result, const FixedNumber* k) {
    *result = *Scaled(this, k);
    return result;
}
FixedVector2* FixedVector2::DividedBy(FixedVector2* out, const FixedNumber* k) const {
    return Map(out, this, DivideBy(*k));
}
// Follows ScaleInPlace: this vector is divided first, then copied, and result is returned.
FixedVector2* FixedVector2::DivideInPlace(FixedVector2* result, const FixedNumber* k) {
    *result = *DividedBy(this, k);
    return result;
}
Integer64* FixedVector2::LengthSquared(Integer64* out) const {
    return LengthSquaredOf(out, this);
}
FixedNumber* FixedVector2::Length(FixedNumber* out) const {
    return LengthOf(out, this);
}
FixedNumber* FixedVector2::Normalized(FixedNumber* lengthOut, FixedVector2* unitOut) const {
    return NormalizedOf(this, lengthOut, unitOut);
}
FixedVector2* FixedVector2::NormalizeInPlace() {
    return NormalizeInPlaceOf(this);
}

FixedVector3* FixedVector3::Set(FixedNumber newX, FixedNumber newY, FixedNumber newZ) {
    x = newX;
    y = newY;
    z = newZ;
    return this;
}

bool FixedVector3::Equal(const FixedVector3* other) const {
    return AllEqual(this, other);
}
bool FixedVector3::NotEqual(const FixedVector3* other) const {
    return !Equal(other);
}
FixedVector3* FixedVector3::AddInPlace(const FixedVector3* other) {
    return Combine(this, this, other, Add());
}
FixedVector3* FixedVector3::SubtractInPlace(const FixedVector3* other) {
    return Combine(this, this, other, Subtract());
}
FixedVector3* FixedVector3::Negated(FixedVector3* out) const {
    return Map(out, this, Negate());
}
FixedVector3* FixedVector3::ShiftRightInPlace(int32_t n) {
    return ShiftedRight(this, n);
}
FixedVector3* FixedVector3::ShiftedRight(FixedVector3* out, int32_t n) const {
    return Map(out, this, ShiftRight(n));
}
FixedVector3* FixedVector3::ShiftLeftInPlace(int32_t n) {
    return ShiftedLeft(this, n);
}
FixedVector3* FixedVector3::ShiftedLeft(FixedVector3* out, int32_t n) const {
    return Map(out, this, ShiftLeft(n));
}
FixedVector3* FixedVector3::Scaled(FixedVector3* out, const FixedNumber* k) const {
    return Map(out, this, ScaleBy(*k));
}
FixedVector3* FixedVector3::ScaleInPlace(const FixedNumber* k) {
    return Scaled(this, k);
}
FixedVector3* FixedVector3::DivideInPlace(const FixedNumber* k) {
    return Map(this, this, DivideBy(*k));
}
Integer64* FixedVector3::LengthSquared(Integer64* out) const {
    return LengthSquaredOf(out, this);
}
FixedNumber* FixedVector3::Length(FixedNumber* out) const {
    return LengthOf(out, this);
}
FixedNumber* FixedVector3::Normalized(FixedNumber* lengthOut, FixedVector3* unitOut) const {
    return NormalizedOf(this, lengthOut, unitOut);
}
FixedVector3* FixedVector3::NormalizeInPlace() {
    return NormalizeInPlaceOf(this);
}

FixedVector2* FixedVector2Add(FixedVector2* out, const FixedVector2* a, const FixedVector2* b) {
    return Combine(out, a, b, Add());
}
FixedVector2* FixedVector2Subtract(FixedVector2* out, const FixedVector2* a,
                                   const FixedVector2* b) {
    return Combine(out, a, b, Subtract());
}
FixedVector3* FixedVector3Add(FixedVector3* out, const FixedVector3* a, const FixedVector3* b) {
    return Combine(out, a, b, Add());
}
FixedVector3* FixedVector3Subtract(FixedVector3* out, const FixedVector3* a,
                                   const FixedVector3* b) {
    return Combine(out, a, b, Subtract());
}
FixedVector3* FixedVector3Cross(FixedVector3* out, const FixedVector3* a, const FixedVector3* b) {
    // Computes p * q - r * s; the difference wraps at 32 bits.
    auto cross = [](FixedNumber p, FixedNumber q, FixedNumber r, FixedNumber s) {
        return FixedNumber(WrapSubtract(FixedProductUnchecked(p, q), FixedProductUnchecked(r, s)));
    };
    // Built in a local because each component needs the others of a and b, and out may be either
    // of them. With a = (1, 0, 0) and b = (0, 1, 0) only z is nonzero: 1 * 1 - 0 * 0 = 1.
    FixedVector3 result;
    result.Set(cross(a->y, b->z, a->z, b->y), cross(a->z, b->x, a->x, b->z),
               cross(a->x, b->y, a->y, b->x));
    *out = result;
    return out;
}

// Computes a.x * b.y - a.y * b.x. Neither product exceeds 2^62 in size and the difference stays
// below 2^63, so it cannot wrap. For the unit vectors along x and y it is 2^32, which is 1.0 in
// 32.32.
Integer64* FixedVector2Cross(Integer64* out, const FixedVector2* a, const FixedVector2* b) {
    Integer64 first;
    Integer64 second;
    MultiplyToInteger64(&first, &a->x, &b->y);
    MultiplyToInteger64(&second, &a->y, &b->x);
    return first.Minus(out, &second);
}

// A negative count becomes 0. Only the inline components are zeroed here; a larger vector starts
// with whatever AllocateMemory returns.
FixedVectorN::FixedVectorN(int16_t newCount)
    : data_(inlineStorage_), inlineStorage_{}, count_(std::max<int16_t>(newCount, 0)) {
    if (count_ <= 3) return;
    void* block = AllocateMemory(sizeof(FixedNumber) * count_);
    // With no catch frame installed a failed allocation returns null: keep an empty vector.
    if (block == nullptr) {
        // data_ still points at the inline storage, so the destructor has no block to free.
        count_ = 0;
        return;
    }
    data_ = static_cast<FixedNumber*>(block);
}

// Delegating gives the copy storage of its own. The copy runs over this vector's count_, not
// other's, because count_ is 0 when the allocation failed.
FixedVectorN::FixedVectorN(const FixedVectorN& other) : FixedVectorN(other.count_) {
    std::copy(other.data_, other.data_ + count_, data_);
}

FixedVectorN::~FixedVectorN() {
    // data_ differs from the inline array only when the constructor obtained a block.
    if (data_ != inlineStorage_) FreeMemory(data_);
}

// Copies the components both vectors have. The count does not change, and further components of
// this vector keep their values.
void FixedVectorN::CopyFrom(const FixedVectorN* other) {
    std::copy(other->data_, other->data_ + std::min(count_, other->count_), data_);
}

// Components of out beyond the shortest count are left alone. Element i depends only on elements
// i, so out may be a or b.
FixedVectorN* FixedVectorNSubtract(FixedVectorN* out, const FixedVectorN* a,
                                   const FixedVectorN* b) {
    int32_t n = std::min({a->Count(), b->Count(), out->Count()});
    for (int32_t i = 0; i < n; ++i) out->At(i) = WrapSubtract(a->At(i), b->At(i));
    return out;
}

// Returns the whole 32.32 sum modulo 2^64, without the 16.16 range check of the 2D and 3D dot
// products. With no shared components the result is zero.
Integer64* FixedVectorNDot(Integer64* out, const FixedVectorN* a, const FixedVectorN* b) {
    Integer64 sum = kInteger64Zero;
    int32_t n = std::min(a->Count(), b->Count());
    for (int32_t i = 0; i < n; ++i) {
        Integer64 product;
        MultiplyToInteger64(&product, &a->At(i), &b->At(i));
        sum.AddInPlace(&product);
    }
    *out = sum;
    return out;
}
