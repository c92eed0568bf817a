#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"

namespace test_support {

inline FixedVector2 P(double x, double y) {
    return {static_cast<int32_t>(x * 0x10000), static_cast<int32_t>(y * 0x10000)};
}

// A path of lines through the points, finished.
inline std::unique_ptr<T2DPath> Polyline(std::initializer_list<FixedVector2> points) {
    auto path = std::make_unique<T2DPath>();
    const FixedVector2* p = points.begin();
    path->BeginPath(*p);
    for (++p; p != points.end(); ++p) path->AppendLine(*p);
    path->FinishPath();
    return path;
}

// Points of a path as indexes into its anchors, for readable expectations.
inline FixedVector2 At(const PathPoint* point) {
    return point->Position();
}

// The click flag bytes of the editor: toggle and whole-path.
struct Clicks {
    Clicks(bool toggle, bool whole) {
        bytes[kClickToggleByte] = toggle;
        bytes[kClickWholePathByte] = whole;
    }
    uint8_t bytes[8] = {};
};

}  // namespace test_support
