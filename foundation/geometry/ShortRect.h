#pragma once
#include <cstdint>
#include <utility>

// 16-bit points and rectangles: window and port coordinates, resource and picture
// rectangles, table cells. A ShortRect is half-open in point tests (right and bottom lie
// outside), and the all-zero rectangle stands for "empty": Intersection answers it when
// nothing overlaps and Union skips it. Sums and differences of coordinates wrap at 16 bits.
// Operations that write a result take its address and answer it; the result may be
// either operand.

// Narrows a sum or difference back to 16 bits, wrapping.
constexpr int16_t WrapShort(int32_t value) {
    return static_cast<int16_t>(value);
}

// Absolute value of a 16-bit number; -32768 has none in 16 bits and gives 32767.
constexpr int16_t AbsShort(int16_t value) {
    if (value == INT16_MIN) return INT16_MAX;
    return value < 0 ? static_cast<int16_t>(-value) : value;
}

// Whether two rectangles, edges included, share a point: their closed intervals overlap on
// both axes. Shared by the 16- and 32-bit rectangles.
template <typename Rect>
constexpr bool RectsTouch(const Rect& a, const Rect& b) {
    auto within = [](auto value, auto low, auto high) { return low <= value && value <= high; };
    bool horizontal = within(b.left, a.left, a.right) || within(a.left, b.left, b.right);
    bool vertical = within(b.bottom, a.top, a.bottom) || within(a.bottom, b.top, b.bottom);
    return horizontal && vertical;
}

// Swaps inverted edges so that left <= right and top <= bottom.
template <typename Rect>
constexpr void NormalizeRect(Rect& rect) {
    if (rect.right < rect.left) std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
}

struct ShortPoint {
    int16_t h = 0;
    int16_t v = 0;

    void AddInPlace(const ShortPoint& other) {
        h = WrapShort(h + other.h);
        v = WrapShort(v + other.v);
    }
    void SubtractInPlace(const ShortPoint& other) {
        h = WrapShort(h - other.h);
        v = WrapShort(v - other.v);
    }

    friend bool operator==(const ShortPoint&, const ShortPoint&) = default;
};

struct ShortRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    void Assign(const ShortRect& other) { *this = other; }
    bool IsZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }

    bool ContainsPoint(const ShortPoint& point) const {
        return left <= point.h && point.h < right && top <= point.v && point.v < bottom;
    }
    bool ContainsRect(const ShortRect& other) const {
        return other.top >= top && other.left >= left && other.bottom <= bottom &&
               other.right <= right;
    }
    bool Touches(const ShortRect& other) const { return RectsTouch(*this, other); }

    ShortRect* Intersection(ShortRect* result, const ShortRect& other) const;
    // The bounding rectangle, an all-zero operand counting as empty.
    ShortRect* Union(ShortRect* result, const ShortRect& other) const;
    // The bounding rectangle of both, all-zero ones included.
    ShortRect* UnionAll(ShortRect* result, const ShortRect& other) const;
    ShortRect* UnionPoint(ShortRect* result, const ShortPoint& point) const;

    ShortRect* Offset(ShortRect* result, const ShortPoint& delta) const;
    ShortRect* OffsetNegative(ShortRect* result, const ShortPoint& delta) const;
    // Moves this rectangle and copies it to result (when given).
    ShortRect* OffsetInPlace(ShortRect* result, int16_t dh, int16_t dv);
    // Moves every edge inwards by d (negative values enlarge).
    void Inset(const ShortPoint& d);
    ShortPoint* GetSize(ShortPoint* size) const;
    void Normalize() { NormalizeRect(*this); }

    // Maps this rectangle from the frame `from` onto the frame `to`, rounding leading edges
    // down and trailing edges up so that every target pixel the source touches is covered.
    ShortRect* MapBetween(ShortRect* result, const ShortRect& from, const ShortRect& to) const;
    // Moves this rectangle flush against `other` when a pair of their edges lies within the
    // tolerance; a negative tolerance aligns inside. Answers whether it moved.
    bool SnapToEdges(const ShortRect& other, int16_t tolerance);

    friend bool operator==(const ShortRect&, const ShortRect&) = default;
};

inline constexpr ShortPoint kZeroShortPoint{};
inline constexpr ShortRect kZeroShortRect{};
