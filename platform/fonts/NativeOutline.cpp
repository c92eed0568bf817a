#include "platform/fonts/NativeOutline.h"

#include "drawing2d/text/GlyphRecord.h"
#include "foundation/geometry/FixedVector.h"
#include "winsys/WinGDI.h"

namespace {

constexpr size_t kContourHeaderBytes = 16;
constexpr size_t kCurveHeaderBytes = 4;
constexpr size_t kPointBytes = 8;

uint32_t ReadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

uint16_t ReadLittle16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The walk's state for one outline: where it is and the points it joins to.
class OutlineWalk {
public:
    OutlineWalk(const FixedNumber& scale, TPathCallbacks& path) : scale_(scale), path_(path) {}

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
    FixedVector2 start_;
    FixedVector2 last_;
};

FixedVector2 OutlineWalk::Point(const uint8_t* bytes) const {
    FixedNumber x = static_cast<int32_t>(ReadLittle32(bytes));
    FixedNumber y = static_cast<int32_t>(ReadLittle32(bytes + 4));
    FixedVector2 point;
    FixedMultiply(&point.x, &x, &scale_);
    FixedMultiply(&point.y, &y, &scale_);
    return point;
}

bool OutlineWalk::Contour(const uint8_t* bytes, size_t size) {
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
        uint16_t type = ReadLittle16(bytes + at);
        size_t count = ReadLittle16(bytes + at + 2);
        size_t recordBytes = kCurveHeaderBytes + count * kPointBytes;
        if (recordBytes > left) {
            whole = false;
            break;
        }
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
        size_t contour = ReadLittle32(bytes + at);
        if (contour < kContourHeaderBytes || contour > size - at) return;
        if (!walk.Contour(bytes + at, contour)) return;
        at += contour;
    }
}
