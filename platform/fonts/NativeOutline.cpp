/*
 * Walks the bytes of a glyph outline and plays them into a path. TraceNativeOutline steps from
 * contour to contour, Contour steps through the curve records inside one, and Curve picks the
 * drawing method for a record's type; the first two check each size against the bytes left before
 * going on. One OutlineWalk serves the whole outline, and each contour sets start_ and last_
 * afresh so that Close can tell whether a line back is needed.
 */
#include "platform/fonts/NativeOutline.h"

#include <cstring>

#include "drawing2d/text/GlyphRecord.h"
#include "foundation/geometry/FixedVector.h"
#include "winsys/api/WinGDI.h"

namespace {

constexpr size_t kContourHeaderBytes = 16;
constexpr size_t kCurveHeaderBytes = 4;
constexpr size_t kPointBytes = 8;

// The records are the system's own structures, in the machine's byte order.
template <typename Value>
Value Read(const uint8_t* bytes) {
    Value value;
    // Copied rather than cast, so the bytes need not be aligned for Value.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The walk's state for one outline: where it is and the points it joins to.
class OutlineWalk {
public:
    // The two limits differ because the 16.16 range is lopsided: -32768.0 times 1.0 still fits,
    // but times -1.0 it gives 32768.0, just past the largest value.
    OutlineWalk(const FixedNumber& scale, TPathCallbacks& path)
        : scale_(scale),
          path_(path),
          canOverflow_(scale.raw <= -kFixedOne.raw || scale.raw > kFixedOne.raw) {}

    // Answers false when the walk has to end after this contour.
    bool Contour(const uint8_t* bytes, size_t size);

private:
    FixedVector2 Point(const uint8_t* bytes) const;
    void Curve(uint16_t type, const uint8_t* points, size_t count);
    void Quadratic(const uint8_t* points, size_t count);
    void Cubic(const uint8_t* points, size_t count);
    void Close();

    FixedNumber scale_;
    TPathCallbacks& path_;
    // A scale above -1.0 and up to 1.0 keeps every product within 32 bits, so the check
    // can go.
    bool canOverflow_;
    FixedVector2 start_;
    FixedVector2 last_;
};

// A 16.16 value as the system lays it out: the fraction's 16 bits, then the whole part's.
int32_t ReadFixed(const uint8_t* bytes) {
    // Going through uint16_t keeps a negative whole part from spreading its sign over the upper
    // bits. A fraction of 0x8000 with a whole part of -2 gives 0xFFFE8000, which is -1.5.
    uint32_t whole = static_cast<uint16_t>(Read<int16_t>(bytes + 2));
    return static_cast<int32_t>(whole << 16 | Read<uint16_t>(bytes));
}

FixedVector2 OutlineWalk::Point(const uint8_t* bytes) const {
    int32_t x = ReadFixed(bytes);
    int32_t y = ReadFixed(bytes + 4);
    if (!canOverflow_)
        return FixedVector2{FixedProductUnchecked(x, scale_.raw),
                            FixedProductUnchecked(y, scale_.raw)};
    FixedNumber fx = x, fy = y;
    FixedVector2 point;
    FixedMultiply(&point.x, &fx, &scale_);
    FixedMultiply(&point.y, &fy, &scale_);
    return point;
}

bool OutlineWalk::Contour(const uint8_t* bytes, size_t size) {
    // Both are set, so a contour without any drawn record closes without an extra line.
    start_ = last_ = Point(bytes + 8);
    path_.MoveTo(start_, 0);
    size_t at = kContourHeaderBytes;
    bool whole = true;
    while (at < size) {
        size_t left = size - at;
        if (left < kCurveHeaderBytes) {
            whole = false;
            break;
        }
        uint16_t type = Read<uint16_t>(bytes + at);
        size_t count = Read<uint16_t>(bytes + at + 2);
        size_t recordBytes = kCurveHeaderBytes + count * kPointBytes;
        if (recordBytes > left) {
            whole = false;
            break;
        }
        // A record of another type draws nothing, but its bytes are still stepped over.
        Curve(type, bytes + at + kCurveHeaderBytes, count);
        at += recordBytes;
    }
    Close();
    return whole;
}

void OutlineWalk::Curve(uint16_t type, const uint8_t* points, size_t count) {
    if (type == TT_PRIM_LINE) {
        for (size_t i = 0; i < count; ++i) {
            last_ = Point(points + i * kPointBytes);
            path_.LineTo(last_);
        }
    } else if (type == TT_PRIM_QSPLINE) {
        Quadratic(points, count);
    } else if (type == TT_PRIM_CSPLINE) {
        Cubic(points, count);
    }
}

// With points A, B and C the loop runs once and draws control A to the midpoint of A and B; the
// call after it draws control B to C. Fewer than two points cannot make a piece.
void OutlineWalk::Quadratic(const uint8_t* points, size_t count) {
    if (count < 2) return;
    FixedVector2 control = Point(points);
    for (size_t i = 0; i + 2 < count; ++i) {
        FixedVector2 next = Point(points + (i + 1) * kPointBytes);
        FixedVector2 end = control;
        end.AddInPlace(&next)->ShiftRightInPlace(1);
        path_.QuadraticTo(control, end);
        control = next;
    }
    last_ = Point(points + (count - 1) * kPointBytes);
    path_.QuadraticTo(control, last_);
}

void OutlineWalk::Cubic(const uint8_t* points, size_t count) {
    // One or two points left over after the last full group of three are ignored.
    for (size_t i = 0; i + 3 <= count; i += 3) {
        FixedVector2 control1 = Point(points + i * kPointBytes);
        FixedVector2 control2 = Point(points + (i + 1) * kPointBytes);
        last_ = Point(points + (i + 2) * kPointBytes);
        path_.CubicTo(control1, control2, last_);
    }
}

void OutlineWalk::Close() {
    if (last_.NotEqual(&start_)) path_.LineTo(start_);
    path_.ClosePath();
}

}  // namespace

void TraceNativeOutline(const uint8_t* bytes, size_t size, const FixedNumber& scale,
                        TPathCallbacks& path) {
    OutlineWalk walk(scale, path);
    size_t at = 0;
    while (size - at >= kContourHeaderBytes) {
        size_t contour = Read<uint32_t>(bytes + at);
        // The lower limit also guarantees progress, since a size of 0 would repeat the same
        // contour forever; the upper one keeps size - at from wrapping below zero.
        if (contour < kContourHeaderBytes || contour > size - at) return;
        if (!walk.Contour(bytes + at, contour)) return;
        at += contour;
    }
}
