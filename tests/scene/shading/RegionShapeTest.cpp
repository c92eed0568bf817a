#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "images/TileCache.h"
#include "scene/shading/RegionShape.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

constexpr RGB16 kWhite = {0xFFFF, 0xFFFF, 0xFFFF};

// Regions over the unit square with masks of 4 x 4 pixels unless a test asks for others:
// pixel (column, row) lies at u = (column + 0.5) / 4, v = 1 - (row + 0.5) / 4.
class RegionShapeTest : public ShadingTest {
protected:
    void SetUp() override {
        ShadingTest::SetUp();
        StartShading(false);
        ReadFields(region_, "{ mbox 0,0,1,1 }");
        point_.uvInfo.uExtent = point_.uvInfo.vExtent = kFixedOne;
    }

    // A mask of zeros on a cache of the test's own; the region becomes its user.
    TExpandableImage* NewMask(int16_t depth, int32_t side = 4) {
        caches_.push_back(std::make_unique<TileCache>(nullptr, "", 8, 8, 4096));
        auto* mask = new TExpandableImage;
        mask->Setup(caches_.back().get(), side, side, kWhite, depth, 1);
        for (int32_t row = 0; row < side; ++row)
            for (int32_t column = 0; column < side; ++column) Paint(mask, column, row, 0);
        return mask;
    }
    static void Paint(TExpandableImage* mask, int32_t column, int32_t row, uint8_t value) {
        ASSERT_TRUE(mask->MoveCursor(column, row));
        const uint8_t pixel[4] = {value, 0, 0, 0};
        mask->WritePixel(pixel);
    }
    static FixedVector2 PixelCentre(int32_t column, int32_t row, int32_t side = 4) {
        return UV((column + 0.5) / side, 1 - (row + 0.5) / side);
    }

    // Caches outlive the shapes that use their masks.
    std::vector<std::unique_ptr<TileCache>> caches_;
    TRegionShape region_;
    ShadingPoint point_;
};

TEST_F(RegionShapeTest, MaskPixelsGiveTheCoverage) {
    struct Case {
        const char* name;
        int16_t depth;
        uint8_t pixel;
        bool covered;
        double coverage;
    };
    const Case cases[] = {
        {"8 bits, full", 8, 255, true, 0.5},
        {"8 bits, half", 8, 128, true, 0.25},
        {"8 bits, faint", 8, 1, true, 0.5 / 256},
        {"8 bits, unpainted", 8, 0, false, 0.5},
        {"1 bit, set", 1, 0x80, true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRegionShape region;
        ReadFields(region, "{ mbox 0,0,1,1 opac 0.5 }");
        TExpandableImage* mask = NewMask(c.depth);
        Paint(mask, 1, 2, c.pixel);
        region.SetMask(mask);
        EXPECT_EQ(Covers(region, point_, PixelCentre(1, 2)), c.covered);
        EXPECT_EQ(region.GetCoverage(), Fixed(c.coverage));
        EXPECT_FALSE(Covers(region, point_, PixelCentre(2, 2)));
    }
}

TEST_F(RegionShapeTest, OutsideTheMaskOrWithoutOneNothingIsCovered) {
    EXPECT_FALSE(Covers(region_, point_, PixelCentre(1, 1)));
    TExpandableImage* mask = NewMask(8);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column) Paint(mask, column, row, 255);
    region_.SetMask(mask);
    EXPECT_TRUE(Covers(region_, point_, PixelCentre(0, 0)));
    EXPECT_FALSE(Covers(region_, point_, UV(1.5, 0.5)));
    EXPECT_FALSE(Covers(region_, point_, UV(0.5, -0.5)));
}

TEST_F(RegionShapeTest, AMapRectangleWithoutSizeMapsNoPixel) {
    TRegionShape region;
    ReadFields(region, "{ mbox 0,0.5,1,0.5 }");
    region.SetMask(NewMask(8));
    int32_t column = 0, row = 0;
    EXPECT_FALSE(region.UVToImage(region.GetMask(), UV(0.5, 0.5), &column, &row));
    EXPECT_FALSE(Covers(region, point_, UV(0.5, 0.5)));
    FixedVector2 gradient{};
    EXPECT_FALSE(region.GetMaskGradient(UV(0.5, 0.5), &gradient));
}

TEST_F(RegionShapeTest, PixelConversionsPutRowZeroAtTheGreatestV) {
    TExpandableImage* mask = NewMask(8, 8);
    region_.SetMask(mask);
    int32_t column = 0, row = 0;
    ASSERT_TRUE(region_.UVToImage(mask, UV(0.5, 0.875), &column, &row));
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 1);
    FixedVector2 uv{};
    ASSERT_TRUE(region_.ImageToUV(mask, 2, 6, &uv));
    EXPECT_EQ(uv.x, Fixed(0.25));
    EXPECT_EQ(uv.y, Fixed(0.25));
    EXPECT_EQ(region_.GetPixelScaleU(), Fixed(8));
}

TEST_F(RegionShapeTest, MasksOfOtherDepthsFail) {
    region_.SetMask(NewMask(4));
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { Covers(region_, point_, PixelCentre(1, 1)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailGeneral);
    FixedVector2 gradient{};
    failure = CatchFailure([&] { region_.GetMaskGradient(PixelCentre(1, 1), &gradient); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailGeneral);
}

TEST_F(RegionShapeTest, TheGradientComparesTheNeighboursWithTheCoverage) {
    TExpandableImage* mask = NewMask(8);
    Paint(mask, 1, 1, 255);
    Paint(mask, 2, 1, 128);
    region_.SetMask(mask);
    FixedVector2 gradient{};
    EXPECT_FALSE(TRectShape().GetMaskGradient(PixelCentre(1, 1), &gradient));
    ASSERT_TRUE(Covers(region_, point_, PixelCentre(1, 1)));
    ASSERT_TRUE(region_.GetMaskGradient(PixelCentre(1, 1), &gradient));
    EXPECT_EQ(gradient.x, Fixed(-0.5));
    EXPECT_EQ(gradient.y, Fixed(-1));
}

TEST_F(RegionShapeTest, FinishingCutsThePlacementToThePaintAndBeginningGivesItBack) {
    TExpandableImage* mask = NewMask(8, 8);
    region_.SetExpand(false);
    EXPECT_FALSE(region_.FinishEditing());
    region_.SetMask(mask);
    EXPECT_FALSE(region_.FinishEditing());
    EXPECT_TRUE(region_.IsExpanded());

    Paint(mask, 2, 4, 255);
    Paint(mask, 3, 5, 255);
    ASSERT_TRUE(region_.FinishEditing());
    EXPECT_FALSE(region_.IsExpanded());
    ExpectRect(region_.GetPlacement(), Rect(0.25, 0.25, 0.5, 0.5));
    ExpectRect(region_.GetMapRect(), Rect(0, 0, 1, 1));
    EXPECT_TRUE(Covers(region_, point_, PixelCentre(2, 4, 8)));
    EXPECT_TRUE(region_.FinishEditing());

    ShadingUVInfo space{};
    EXPECT_TRUE(region_.BeginEditing(space));
    EXPECT_TRUE(region_.IsExpanded());
    ExpectRect(region_.GetPlacement(), Rect(0, 0, 1, 1));
    EXPECT_FALSE(region_.BeginEditing(space));
}

TEST_F(RegionShapeTest, CopiesShareTheMask) {
    TExpandableImage* mask = NewMask(1);
    Paint(mask, 0, 0, 0x80);
    region_.SetMask(mask);
    std::unique_ptr<TShadingShape> copy(region_.Clone(0));
    auto* region = dynamic_cast<TRegionShape*>(copy.get());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetMask(), mask);
    EXPECT_EQ(mask->GetUserCount(), 2);
    region_.SetMask(nullptr);
    EXPECT_EQ(mask->GetUserCount(), 1);
    EXPECT_TRUE(Covers(*region, point_, PixelCentre(0, 0)));
}

TEST_F(RegionShapeTest, EnsureMaskMakesAFullSquareOnlyWhenThereIsNone) {
    TRegionShape region;
    region.EnsureMask(16);
    TExpandableImage* mask = region.GetMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), 16);
    EXPECT_EQ(mask->GetDepth(), 8);
    ASSERT_TRUE(mask->MoveCursorForRead(15, 15));
    EXPECT_EQ(mask->ReadPixel8(), 255);
    region.EnsureMask(32);
    EXPECT_EQ(region.GetMask(), mask);
}

}  // namespace
