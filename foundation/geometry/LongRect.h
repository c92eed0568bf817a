#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// 32-bit points and rectangles: view coordinates of the framework. Unlike the 16-bit
// forms, a LongPoint stores v first and a LongRect includes all four edges in point tests.
// Sums wrap at 32 bits; conversions to the 16-bit forms clamp.

// Clamps to -32767..32767 (not -32768, which some 16-bit code cannot negate).
constexpr int16_t ClampToShort(int32_t value) {
    if (value > 32767) return 32767;
    if (value < -32767) return -32767;
    return static_cast<int16_t>(value);
}

constexpr int32_t WrapLong(int64_t value) {
    return static_cast<int32_t>(value);
}

struct LongRect;

struct LongPoint {
    int32_t v = 0;
    int32_t h = 0;

    LongPoint* Plus(LongPoint* result, const LongPoint& other) const {
        *result = {WrapLong(int64_t{v} + other.v), WrapLong(int64_t{h} + other.h)};
        return result;
    }
    LongPoint* Minus(LongPoint* result, const LongPoint& other) const {
        *result = {WrapLong(int64_t{v} - other.v), WrapLong(int64_t{h} - other.h)};
        return result;
    }
    LongPoint* Negated(LongPoint* result) const {
        *result = {WrapLong(-int64_t{v}), WrapLong(-int64_t{h})};
        return result;
    }
    void AddInPlace(const LongPoint& other) { Plus(this, other); }
    void SubtractInPlace(const LongPoint& other) { Minus(this, other); }
    bool Equal(const LongPoint& other) const { return *this == other; }
    bool NotEqual(const LongPoint& other) const { return !(*this == other); }
    // Sets h when horizontal, else v.
    void SetCoordinate(bool horizontal, int32_t value) { (horizontal ? h : v) = value; }
    // Clamps v to top..bottom and h to left..right, both ends included.
    void PinToRect(const LongRect& rect);
    ShortPoint* ToShortPoint(ShortPoint* out) const {
        *out = {ClampToShort(h), ClampToShort(v)};
        return out;
    }

    friend bool operator==(const LongPoint&, const LongPoint&) = default;
};

// A corner of a LongRect that writes through to the rectangle's own coordinates.
struct LongCorner {
    int32_t& v;
    int32_t& h;

    operator LongPoint() const { return {v, h}; }
    LongCorner& operator=(const LongPoint& point) {
        v = point.v;
        h = point.h;
        return *this;
    }
    void SetCoordinate(bool horizontal, int32_t value) { (horizontal ? h : v) = value; }
};

struct LongRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    void SetFromShortRect(const ShortRect& rect) {
        *this = {rect.top, rect.left, rect.bottom, rect.right};
    }
    ShortRect* ToShortRect(ShortRect* out) const {
        *out = {ClampToShort(top), ClampToShort(left), ClampToShort(bottom), ClampToShort(right)};
        return out;
    }

    // The top-left corner, or the bottom-right one when bottomRight is true.
    LongCorner Corner(bool bottomRight) {
        return bottomRight ? LongCorner{bottom, right} : LongCorner{top, left};
    }
    LongPoint CornerConst(bool bottomRight) const {
        return bottomRight ? LongPoint{bottom, right} : LongPoint{top, left};
    }

    LongRect* Offset(LongRect* result, const LongPoint& delta) const;
    LongRect* OffsetNegative(LongRect* result, const LongPoint& delta) const;
    void OffsetInPlace(const LongPoint& delta) { Offset(this, delta); }
    void OffsetNegativeInPlace(const LongPoint& delta) { OffsetNegative(this, delta); }
    // Moves every edge inwards by d (negative values enlarge).
    void InsetInPlace(const LongPoint& d);
    bool NotEqual(const LongRect& other) const { return !(*this == other); }

    // Rectangles that only share an edge give a result of zero width or height; disjoint
    // ones give all zeros.
    LongRect* Intersection(LongRect* result, const LongRect& other) const;
    LongRect* Union(LongRect* result, const LongRect& other) const;

    bool IsValid() const { return bottom >= top && right >= left; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    void Normalize() { NormalizeRect(*this); }
    // Width when horizontal, else height.
    int32_t GetLength(bool horizontal) const {
        return horizontal ? WrapLong(int64_t{right} - left) : WrapLong(int64_t{bottom} - top);
    }
    LongPoint* GetSize(LongPoint* size) const {
        *size = {GetLength(false), GetLength(true)};
        return size;
    }

    bool ContainsPoint(const LongPoint& point) const {
        return top <= point.v && point.v <= bottom && left <= point.h && point.h <= right;
    }
    bool ContainsRect(const LongRect& other) const {
        return ContainsPoint(other.CornerConst(false)) && ContainsPoint(other.CornerConst(true));
    }
    bool Touches(const LongRect& other) const { return RectsTouch(*this, other); }

    friend bool operator==(const LongRect&, const LongRect&) = default;
};

inline constexpr LongPoint kZeroLongPoint{};
inline constexpr LongRect kZeroLongRect{};
