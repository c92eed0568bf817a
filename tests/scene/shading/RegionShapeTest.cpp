/*
 * Checks how a region shape turns the pixels of its mask into coverage of (u, v) points, which the
 * shape stores for the gradient and shading calls that follow. The fixture sets up a region over
 * the unit square and builds masks on caches it owns. Single pixels and conversions come first,
 * then masks shared between copies, the editor hooks, and the pair FinishEditing and BeginEditing,
 * which crop the images to their paint and grow them back. The editing tests paint the same dabs
 * into mask and map and look for them at unchanged (u, v) after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "images/TileCache.h"
#include "scene/maps/ImageMap.h"
#include "scene/shading/RegionShape.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShadingHooks.h"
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

    // A mask of zeros on a cache of the test's own (tiles of 4096 bytes: 64 pixels square at
    // 8 bits, 32 at 32 bits); the region becomes its user.
    TExpandableImage* NewMask(int16_t depth, int32_t side = 4) {
        auto* mask = new TExpandableImage;
        mask->Setup(NewCache(), side, side, kWhite, depth, 1);
        for (int32_t row = 0; row < side; ++row)
            for (int32_t column = 0; column < side; ++column) Paint(mask, column, row, 0);
        return mask;
    }
    // The vector holds pointers, so a cache keeps its address when later calls make the vector
    // grow, and the images set up on it stay valid.
    TileCache* NewCache() {
        caches_.push_back(std::make_unique<TileCache>(nullptr, "", 256, 256, 4096));
        return caches_.back().get();
    }
    // The cursor has to stand on the pixel before the write. The buffer has four bytes so that it
    // is long enough for a pixel of up to 32 bits; a 1-bit mask takes its pixel from the high bit
    // of the first byte, hence 0x80 in the tests. A failed ASSERT leaves this helper, not the test
    // that called it.
    static void Paint(TExpandableImage* mask, int32_t column, int32_t row, uint8_t value) {
        ASSERT_TRUE(mask->MoveCursor(column, row));
        const uint8_t pixel[4] = {value, 0, 0, 0};
        mask->WritePixel(pixel);
    }
    // Centres keep half a pixel away from the edges, so rounding cannot tip a point into a
    // neighbour. With side 4, pixel (1, 2) gives u = 1.5 / 4 = 0.375 and v = 1 - 2.5 / 4 = 0.375.
    static FixedVector2 PixelCentre(int32_t column, int32_t row, int32_t side = 4) {
        return UV((column + 0.5) / side, 1 - (row + 0.5) / side);
    }

    // Caches outlive the shapes that use their masks.
    std::vector<std::unique_ptr<TileCache>> caches_;
    // Has to stay below caches_: members are destroyed in reverse order, so the region lets go of
    // its mask while the mask's cache still exists.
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
    // Coverage is the opacity times pixel / 256, with 255 counting as a whole: 128 gives 0.5 * 128
    // / 256 = 0.25, and 255 gives the full 0.5. A pixel of 0 is not covered, and the coverage then
    // stays at the plain opacity.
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
        // Containment comes first because it is what stores the coverage read on the next line.
        EXPECT_EQ(Covers(region, point_, PixelCentre(1, 2)), c.covered);
        EXPECT_EQ(region.GetCoverage(), Fixed(c.coverage));
        // The neighbour one column to the right was left at 0, so a conversion that is off by a
        // column shows up here.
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
    // With every pixel painted, a lookup that wrapped or clamped its coordinates would find paint
    // here: 1.5 would wrap to 0.5. One point leaves the rectangle in u, the next in v.
    EXPECT_FALSE(Covers(region_, point_, UV(1.5, 0.5)));
    EXPECT_FALSE(Covers(region_, point_, UV(0.5, -0.5)));
}

TEST_F(RegionShapeTest, AMapRectangleWithoutSizeMapsNoPixel) {
    TRegionShape region;
    // Both v edges are 0.5, so the height is 0 and there is no number of pixels per unit of v to
    // divide out. Conversion, containment and gradient each have to answer false, even for a point
    // on that line.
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
    // u gives 0.5 * 8 = column 4; v is counted from the top, (1 - 0.875) * 8 = row 1.
    ASSERT_TRUE(region_.UVToImage(mask, UV(0.5, 0.875), &column, &row));
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 1);
    FixedVector2 uv{};
    // The way back yields the pixel's corner, not its centre: column 2 is u = 2 / 8, and row 6 is
    // its upper edge, v = 1 - 6 / 8. The centre would lie at u = 0.3125.
    ASSERT_TRUE(region_.ImageToUV(mask, 2, 6, &uv));
    EXPECT_EQ(uv.x, Fixed(0.25));
    EXPECT_EQ(uv.y, Fixed(0.25));
    EXPECT_EQ(region_.GetPixelScaleU(), Fixed(8));
}

TEST_F(RegionShapeTest, MasksOfOtherDepthsFail) {
    // Attaching a 4-bit mask raises nothing; the failure comes when a pixel is needed. Containment
    // and gradient are tried separately, as either may be the first to read the mask.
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
    // A shape without a mask has no gradient to give and answers false.
    EXPECT_FALSE(TRectShape().GetMaskGradient(PixelCentre(1, 1), &gradient));
    // This leaves the coverage of pixel (1, 1), a full 1, which the gradient subtracts from its
    // neighbours.
    ASSERT_TRUE(Covers(region_, point_, PixelCentre(1, 1)));
    ASSERT_TRUE(region_.GetMaskGradient(PixelCentre(1, 1), &gradient));
    // The right neighbour holds 128, so x is 128 / 256 - 1 = -0.5; the left one, at 0, would have
    // given -1. The neighbours above and below are both 0, so y is 0 - 1 = -1.
    EXPECT_EQ(gradient.x, Fixed(-0.5));
    EXPECT_EQ(gradient.y, Fixed(-1));
}

TEST_F(RegionShapeTest, FinishingCutsThePlacementToThePaintAndBeginningGivesItBack) {
    TExpandableImage* mask = NewMask(8, 8);
    region_.SetExpand(false);
    EXPECT_FALSE(region_.FinishEditing());
    region_.SetMask(mask);
    // A mask of zeros leaves nothing to cut to, so finishing answers false as it did without a
    // mask, and the region ends up expanded although it was set otherwise.
    EXPECT_FALSE(region_.FinishEditing());
    EXPECT_TRUE(region_.IsExpanded());

    Paint(mask, 2, 4, 255);
    Paint(mask, 3, 5, 255);
    ASSERT_TRUE(region_.FinishEditing());
    EXPECT_FALSE(region_.IsExpanded());
    // Columns 2 to 3 span u from 2 / 8 to 4 / 8, and rows 4 to 5 span v from 1 - 6 / 8 to 1 - 4 /
    // 8. The map rectangle keeps its size, so the placement is cut while the mask's pixels stay
    // where they were.
    ExpectRect(region_.GetPlacement(), Rect(0.25, 0.25, 0.5, 0.5));
    ExpectRect(region_.GetMapRect(), Rect(0, 0, 1, 1));
    EXPECT_TRUE(Covers(region_, point_, PixelCentre(2, 4, 8)));
    // Finishing a region that is already cut succeeds again, whereas a second BeginEditing, below,
    // answers false because there is nothing left to give back.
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
    // Dropping the mask takes away one user and leaves the image to the copy, which still finds
    // its paint.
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
    // The last pixel is read to show that the fill reaches the far corner of the 16 x 16 square.
    ASSERT_TRUE(mask->MoveCursorForRead(15, 15));
    EXPECT_EQ(mask->ReadPixel8(), 255);
    region.EnsureMask(32);
    EXPECT_EQ(region.GetMask(), mask);
}

TEST_F(RegionShapeTest, OpeningTheEditorMakesTheMaskOnceAndHandsItOver) {
    // Static, so that the lambdas can reach them without a capture.
    static TExpandableImage* handed = nullptr;
    static TImageMap* opened = nullptr;
    GetShadingHooks().paintCanvasSize = [] { return 8; };
    GetShadingHooks().openMaskEditor = [](RObject*, TExpandableImage* mask) { handed = mask; };
    GetShadingHooks().openMapEditor = [](RObject*, TImageMap* map, int32_t) { opened = map; };
    TRegionShape region;
    region.OpenEditor(nullptr, 0, false);
    TExpandableImage* mask = region.GetMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(handed, mask);
    EXPECT_EQ(mask->GetWidth(), 8);
    EXPECT_EQ(mask->GetHeight(), 8);
    EXPECT_EQ(mask->GetDepth(), 8);
    ASSERT_TRUE(mask->MoveCursorForRead(7, 7));
    EXPECT_EQ(mask->ReadPixel8(), 255);
    EXPECT_EQ(opened, nullptr) << "without the flag no map opens";
    // The region is the mask's sole user here, so opening again keeps the same image. Once a copy
    // shares it, the next call has to replace it.
    region.OpenEditor(nullptr, 0, false);
    EXPECT_EQ(region.GetMask(), mask);

    // The editor paints into a mask of the region's own, not into its copies'.
    std::unique_ptr<TShadingShape> copy(region.Clone(0));
    region.OpenEditor(nullptr, 0, false);
    EXPECT_NE(region.GetMask(), mask);
    EXPECT_EQ(handed, region.GetMask());
    EXPECT_EQ(static_cast<TRegionShape*>(copy.get())->GetMask(), mask);

    // With the flag the shader opens its map, for every kind of shape.
    std::unique_ptr<TShElement> element(NewElement(TShMap::kElementType));
    TRectShape rect;
    for (TShadingShape* shape : {static_cast<TShadingShape*>(&rect), copy.get()}) {
        shape->SetShader(element.get());
        // Cleared for each shape, so the second round cannot pass on the map that the first one
        // opened.
        opened = nullptr;
        shape->OpenEditor(nullptr, 0, true);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened, static_cast<TShMap*>(shape->GetShader())->GetMap());
    }
}

// Paint at pixel (column, row) of a 256-pixel mask over the unit square, and the map's
// colour at the same (u, v).
struct Dab {
    // Coordinates are pixels of the mask with row 0 at the top. A mask value of 0 means no paint;
    // the map colour is 0xRRGGBB, where 0 leaves the map black.
    int32_t column, row;
    uint8_t mask;
    uint32_t map;
};

const Dab kDabs[] = {
    {70, 80, 200, 0},         // the mask's paint, part of the opacity
    {150, 100, 255, 0},       // the mask's paint, all of it
    {75, 85, 0, 0x00FF00},    // the map's paint, under the mask's
    {190, 110, 0, 0xFF0000},  // and beyond it
    {5, 250, 0, 0},           // neither
};

// Adds a shader with a map to the region, so that cropping and growing have to keep two images in
// step. Its Paint hides the inherited one, which therefore needs the qualified name.
class RegionEditingTest : public RegionShapeTest {
protected:
    // A 256-pixel mask and an 'smap' of a map of the side (32 bits, black) holding the dabs.
    void Paint(bool expand, uint8_t flipVertical, int32_t mapSide) {
        region_.SetExpand(expand);
        TExpandableImage* mask = NewMask(8, kSide);
        auto* map = new TImageMap;
        map->Setup(NewCache(), mapSide, mapSide, RGB16{0, 0, 0}, 32, 1);
        for (const Dab& dab : kDabs) {
            RegionShapeTest::Paint(mask, dab.column, dab.row, dab.mask);
            // Without the flip the map's rows run against the mask's: mask row 80 is map row 255 -
            // 80 = 175.
            const int32_t row = flipVertical != 0 ? dab.row : kSide - 1 - dab.row;
            if (dab.map == 0) continue;
            // Scales to the map's side: at 128, column 190 lands on 190 * 128 / 256 = 95.
            ASSERT_TRUE(map->MoveCursor(dab.column * mapSide / kSide, row * mapSide / kSide));
            map->WritePixel32(dab.map);
        }
        region_.SetMask(mask);
        std::unique_ptr<TShMap> element(dynamic_cast<TShMap*>(NewElement(TShMap::kElementType)));
        element->SetDataType(ShadingChannelColor);
        element->GetParams().flipVertical = flipVertical;
        // Interpolation would blend a single painted pixel with the black around it, and the exact
        // colours expected later would not come out.
        element->GetParams().interpolate = 0;
        element->SetMap(map);
        region_.SetShader(element.get());
    }
    // Asks the region each time: the element built in Paint is gone when that returns, and editing
    // may put another map in place.
    TImageMap* Map() { return static_cast<TShMap*>(region_.GetShader())->GetMap(); }

    // Every dab where it was painted, in the mask and in the shaded colour.
    void ExpectDabs() {
        for (const Dab& dab : kDabs) {
            SCOPED_TRACE(testing::Message() << "dab " << dab.column << ", " << dab.row);
            const FixedVector2 uv = PixelCentre(dab.column, dab.row, kSide);
            int32_t column = 0, row = 0;
            ASSERT_TRUE(region_.UVToImage(region_.GetMask(), uv, &column, &row));
            // The result is left unchecked because a crop can put the pixel outside the mask. The
            // dab at (5, 250) then lies left of the kept columns and below the kept rows, and is
            // still expected to read as 0.
            region_.GetMask()->MoveCursorForRead(column, row);
            EXPECT_EQ(region_.GetMask()->ReadPixel8(), dab.mask);
            // Containment also sets the coverage the map's colour is shaded with.
            ShadingPoint point;
            point.uvInfo.uExtent = point.uvInfo.vExtent = kFixedOne;
            EXPECT_EQ(Covers(region_, point, uv), dab.mask != 0);
            region_.Shade(&point.request, ShadingChannelsAll);
            ColorValue expected;
            // Each 8-bit part moves to the high byte of its 16-bit channel: 0xFF becomes 0xFF00,
            // not 0xFFFF. Dabs painted in the map alone are expected at full strength, since an
            // uncovered pixel leaves the coverage at the opacity.
            expected.SetRGB16((dab.map >> 8) & 0xFF00, dab.map & 0xFF00, (dab.map << 8) & 0xFF00);
            ExpectColor(point.channels.color, expected);
        }
    }

    static constexpr int32_t kSide = 256;
};

double Px(int32_t pixels) {
    return pixels / 256.0;
}

TEST_F(RegionEditingTest, FinishingCropsToThePaintAndBeginningGrowsBackWithThePaintInPlace) {
    struct Case {
        const char* name;
        bool expand;
        uint8_t flipVertical;
        int32_t mapSide;
        // The mask's pixels kept, or the whole mask; the map cropped alike.
        ShortRect kept;
        bool mapCropped;
        ShadingUVRect placement;
    };
    // Painted: mask columns 70 to 150, rows 80 to 100; the map's up to column 190, row 110.
    const ShadingUVRect maskPaint = Rect(1 - Px(101), Px(70), 1 - Px(80), Px(151));
    const ShadingUVRect allPaint = Rect(1 - Px(111), Px(70), 1 - Px(80), Px(191));
    // The kept pixels are the paint's bounds widened to multiples of 64, a tile's side at 8 bits:
    // columns 70 to 150 become 64 to 192, rows 80 to 100 become 64 to 128. A stretched map is not
    // cropped and does not count towards the placement. A map of another size leaves both images
    // whole, and just the placement shrinks.
    const Case cases[] = {
        {"the map's rows run down", false, 0, kSide, {64, 64, 128, 192}, true, allPaint},
        {"the map's rows run as the mask's", false, 1, kSide, {64, 64, 128, 192}, true, allPaint},
        {"stretched over the space", true, 0, kSide, {64, 64, 128, 192}, false, maskPaint},
        {"a map of another size", false, 0, 128, {0, 0, kSide, kSide}, false, maskPaint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        region_.SetMask(nullptr);
        Paint(c.expand, c.flipVertical, c.mapSide);
        // This copy shares the uncut mask, so the crop has to go into a new image.
        std::unique_ptr<TShadingShape> before(region_.Clone(0));

        ASSERT_TRUE(region_.FinishEditing());
        EXPECT_FALSE(region_.IsExpanded());
        const int32_t width = c.kept.right - c.kept.left, height = c.kept.bottom - c.kept.top;
        EXPECT_EQ(region_.GetMask()->GetWidth(), width);
        EXPECT_EQ(region_.GetMask()->GetHeight(), height);
        EXPECT_EQ(Map()->GetWidth(), c.mapCropped ? width : c.mapSide);
        // For the kept rows 64 to 128 and columns 64 to 192 this is v 0.5 to 0.75 and u 0.25 to
        // 0.75.
        ExpectRect(region_.GetMapRect(), Rect(1 - Px(c.kept.bottom), Px(c.kept.left),
                                              1 - Px(c.kept.top), Px(c.kept.right)));
        ExpectRect(region_.GetPlacement(), c.placement);
        ExpectDabs();
        EXPECT_EQ(static_cast<TRegionShape*>(before.get())->GetMask()->GetWidth(), kSide)
            << "a copy's mask stays whole";

        // A copy of the cropped region shares its mask; growing gives the region its own.
        std::unique_ptr<TShadingShape> shrunk(region_.Clone(0));
        ShadingUVInfo space{};
        // Extents of one make the space the unit square, which is how far the images have to grow
        // back.
        space.uExtent = space.vExtent = kFixedOne;
        ASSERT_TRUE(region_.BeginEditing(space));
        EXPECT_TRUE(region_.IsExpanded());
        EXPECT_EQ(region_.GetMask()->GetWidth(), kSide);
        EXPECT_EQ(region_.GetMask()->GetHeight(), kSide);
        EXPECT_EQ(Map()->GetWidth(), c.mapSide);
        ExpectRect(region_.GetMapRect(), Rect(0, 0, 1, 1));
        ExpectRect(region_.GetPlacement(), Rect(0, 0, 1, 1));
        ExpectDabs();
        EXPECT_EQ(static_cast<TRegionShape*>(shrunk.get())->GetMask()->GetWidth(), width);
    }
}

TEST_F(RegionEditingTest, GrowingOverAFarLargerSpaceStopsAtWhatImagesHold) {
    Paint(false, 0, kSide);
    ASSERT_TRUE(region_.FinishEditing());
    ShadingUVInfo space{};
    // At 256 pixels per unit, 200 units would need 51200 pixels a side, more than the 32767 that
    // INT16_MAX allows.
    space.uExtent = space.vExtent = Fixed(200);
    ASSERT_TRUE(region_.BeginEditing(space));
    for (TTiledImage* image :
         {static_cast<TTiledImage*>(region_.GetMask()), static_cast<TTiledImage*>(Map())}) {
        EXPECT_GT(image->GetWidth(), kSide);
        EXPECT_LE(image->GetWidth(), INT16_MAX);
        EXPECT_LE(image->GetHeight(), INT16_MAX);
    }
    // Down to the space's origin, and as far up as fits.
    EXPECT_EQ(region_.GetMapRect().left, 0);
    EXPECT_EQ(region_.GetMapRect().top, 0);
    // More than 64 units means over 16384 pixels, so growth has to come near the limit and not
    // merely stay under it. The dabs then show that the scale did not change.
    EXPECT_GT(region_.GetMapRect().right, Fixed(64));
    ExpectDabs();
}

}  // namespace
