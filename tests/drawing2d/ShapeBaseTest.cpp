#include <gtest/gtest.h>

#include <functional>

#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::P;
using test_support::Polyline;

// What a kind does not provide fails as an abstract call does, and changes nothing.
TEST(ShapeBase, OperationsWithoutBodiesFailWithMinusThree) {
    T2DShape bare;
    auto path = Polyline({P(0, 0), P(4, 0), P(4, 3), P(0, 0)});
    T2DGroup compound;
    TShapeAttributes attributes;
    attributes.type = TShapeAttributes::kCompoundPath;
    compound.SetAttributes(attributes);
    const std::function<void()> calls[] = {
        [&] { bare.Clone(); },
        [&] { bare.GetKind(); },
        [&] { bare.ComputeBounds(); },
        [&] { path->Offset(kFixedOne); },
        [&] { path->OrientPaths(false, true); },
        [&] { path->SplitAtInflections(); },
        [&] { path->RemoveSmallSegments(kFixedOne); },
        [&] { path->Reverse(); },
        [&] { path->TurningNumber(); },
        [&] { compound.OrientPaths(false, false); },
        [&] { compound.BridgeCompoundPaths(nullptr, false); },
        [&] {
            FixedNumber length;
            path->SegmentAtIndex(1)->Length(&length);  // a line's length is there
            EXPECT_EQ(length, 4 * kFixedOne);
            path->SegmentAtIndex(1)->OffsetCopy(nullptr, nullptr, kFixedOne);
        },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(RaisedCode(calls[i]), kFailNotImplemented) << i;
    EXPECT_EQ(path->CountPoints(), 3);
    EXPECT_FALSE(bare.ContainsText());
    EXPECT_FALSE(bare.SetTextVerticalSpacing(kFixedOne));
    EXPECT_EQ(bare.RebuildWithVerticalSpacing(kFixedOne), nullptr);
}
