/*
 * Checks which animation parameters a shape reports as modified when its box or opacity is set.
 * The test module started in SetUp logs calls, and Marked picks out the MarkModified calls of one
 * shape, so an expectation compares parameters in call order. The log is shared by the shapes of a
 * test and has to be cleared before the calls under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/shading/RegionShape.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

// Shapes with animation data under the test animation module.
class ShapeAnimationTest : public ShadingTest {
protected:
    void SetUp() override {
        ShadingTest::SetUp();
        StartShading(true);
    }
    // The parameters the shape marked modified, in order.
    std::vector<int32_t> Marked(const TShadingShape& shape) const {
        std::vector<int32_t> marked;
        const TestAnimLog& log = CallLog();
        // The log is compared by plain address, and a base can sit at another address than the
        // shape, so the cast to the base comes first.
        const void* object = static_cast<const TTimeBased*>(&shape);
        for (int32_t i = 0; i < log.count; ++i)
            if (std::string(log.calls[i].name) == "MarkModified" && log.calls[i].timeBased == object)
                marked.push_back(log.calls[i].n);
        return marked;
    }
};

TEST_F(ShapeAnimationTest, ChangesAreReportedByParameter) {
    TRectShape rect;
    TPrimerShape primer;
    TRegionShape region;
    rect.EnsureData(true);
    primer.EnsureData(true);
    region.EnsureData(true);
    ClearCallLog();
    // The map rectangle is reported either way; the placement only by outlined shapes.
    rect.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(1), false);
    primer.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(1), false);
    region.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(1), false);
    EXPECT_EQ(Marked(rect), (std::vector<int32_t>{TShadingShape::kMapParam,
                                                  TShadingShape::kPlacementParam}));
    EXPECT_EQ(Marked(region), Marked(rect));
    EXPECT_EQ(Marked(primer), (std::vector<int32_t>{TShadingShape::kMapParam}));

    ClearCallLog();
    // Neither this box, set with true as last argument, nor the full opacity after it leaves a
    // mark; the change to 0.5 leaves one.
    rect.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(1), true);
    rect.SetOpacity(kFixedOne);
    rect.SetOpacity(Fixed(0.5));
    EXPECT_EQ(Marked(rect), (std::vector<int32_t>{TShadingShape::kOpacityParam}));
    rect.EnsureData(false);
    primer.EnsureData(false);
    region.EnsureData(false);
}

}  // namespace
