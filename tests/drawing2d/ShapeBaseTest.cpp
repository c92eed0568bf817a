#include <gtest/gtest.h>

#include <functional>

#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

// What a kind does not provide fails as an abstract call does, and changes nothing.
TEST(ShapeBase, OperationsWithoutBodiesFailWithMinusThree) {
    T2DShape bare;
    const std::function<void()> calls[] = {
        [&] { bare.Clone(); },
        [&] { bare.GetKind(); },
        [&] { bare.ComputeBounds(); },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(RaisedCode(calls[i]), kFailNotImplemented) << i;
    EXPECT_FALSE(bare.ContainsText());
    EXPECT_FALSE(bare.SetTextVerticalSpacing(kFixedOne));
    EXPECT_EQ(bare.RebuildWithVerticalSpacing(kFixedOne), nullptr);
}
