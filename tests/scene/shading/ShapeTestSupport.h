#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "scene/shading/ShadingShape.h"
#include "tests/scene/ShadingTestSupport.h"

// Values and helpers shared by the tests of the shading shapes.
namespace shape_test {

inline ShadingUVRect Rect(double top, double left, double bottom, double right) {
    return {Fixed(top), Fixed(left), Fixed(bottom), Fixed(right)};
}

inline FixedVector2 UV(double u, double v) {
    return {Fixed(u), Fixed(v)};
}

inline void ExpectRect(const ShadingUVRect& actual, const ShadingUVRect& expected) {
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.bottom, expected.bottom);
    EXPECT_EQ(actual.right, expected.right);
}

inline void Place(TShadingShape& shape, const ShadingUVRect& r) {
    shape.SetBox(r.top, r.left, r.bottom, r.right, true);
}

// The fields of a shape's block ("{ ... }" included) read into the shape.
inline void ReadFields(TShadingShape& shape, const std::string& block) {
    RMemoryStream stream(block.c_str());
    shape.ReadFrom(stream);
}

// The shape's block as it writes it.
inline std::string Written(TShadingShape& shape) {
    RMemoryStream stream;
    shape.WriteTo(stream);
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The shape-local point when the shape covers (u, v) of the point's UV space.
inline bool Covers(TShadingShape& shape, ShadingPoint& point, FixedVector2 uv,
                   FixedVector2* local = nullptr) {
    point.hit.u = uv.x;
    point.hit.v = uv.y;
    FixedVector2 ignored{};
    return shape.ContainsPoint(&point.request, local != nullptr ? local : &ignored);
}

}  // namespace shape_test
