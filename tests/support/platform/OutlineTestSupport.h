#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "drawing2d/text/GlyphRecord.h"

namespace test_support {

// Writes each call as a short word and its points in raw 16.16 values:
// "M x,y f", "L x,y", "Q x,y x,y", "C x,y x,y x,y", "Z".
class PathLog : public TPathCallbacks {
public:
    void MoveTo(const FixedVector2& point, int16_t flag) override {
        calls.push_back("M " + Text(point) + " " + std::to_string(flag));
        points.push_back(point);
    }
    void LineTo(const FixedVector2& point) override {
        calls.push_back("L " + Text(point));
        points.push_back(point);
    }
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override {
        calls.push_back("Q " + Text(control) + " " + Text(end));
        points.push_back(end);
    }
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override {
        calls.push_back("C " + Text(control1) + " " + Text(control2) + " " + Text(end));
        points.push_back(end);
    }
    void ClosePath() override { calls.push_back("Z"); }

    int Count(char kind) const {
        int n = 0;
        for (const std::string& call : calls) n += call[0] == kind;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<FixedVector2> points;  // every end point, in order

private:
    static std::string Text(const FixedVector2& p) {
        return std::to_string(p.x.raw) + "," + std::to_string(p.y.raw);
    }
};

// Little-endian records as the outline formats lay them out.
class RecordBytes {
public:
    RecordBytes& U16(uint16_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    RecordBytes& U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        return U16(static_cast<uint16_t>(value >> 16));
    }
    RecordBytes& Point(int32_t x, int32_t y) {
        return U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y));
    }
    std::vector<uint8_t> bytes;
};

}  // namespace test_support
