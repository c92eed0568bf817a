/*
 * Checks how a holder and its primitive stay together through choosing a shape, copying and
 * deletion. A small concrete holder supplies the clone, and the boxes it reports show which
 * geometry is in use: the shape's own or a fixed one. The expected sizes are raw fixed-point
 * numbers made with ToRaw.
 */
#include <gtest/gtest.h>

#include "scene/SceneModelHooks.h"
#include "scene/primitives/PrimitiveHolder.h"
#include "scene/tree/NodeLists.h"
#include "tests/scene/primitives/ExternalPrimTestSupport.h"

namespace {

// A holder as cameras and lights are.
class TTestHolder final : public TPrimitiveHolder {
public:
    int16_t GetInstanceKind() override { return kCameraKind; }
    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override {
        auto* copy = new TTestHolder;
        CopyHolderTo(mode, copy, cloneMap);
        return copy;
    }
};

FixedBBox3 BoxOf(TTree& node, int16_t flag = 0) {
    FixedBBox3 box;
    node.GetBBox(box, flag);
    return box;
}

TEST_F(ExternalPrimTest, AHolderShowsItsShapeOnlyWhenItHasOneAndShapesAreShown) {
    struct Case {
        uint32_t asked;
        uint32_t kind;
        bool shown;   // the shell's preference
        double half;  // the box's half width; 1 with a z half of 2: the fixed box
        bool fixed;
    };
    // An unknown kind and 0 both end as no shape. A hidden sphere keeps its kind but reports the
    // fixed box, so its z maximum is 2 where the shown sphere gives 1.
    const Case cases[] = {
        {kSphere, kSphere, true, 1, false},  {kSphere, kSphere, false, 1, true},
        {kNoShape, kNoShape, true, 1, true}, {FourCharCode("zzzz"), kNoShape, true, 1, true},
        {0, kNoShape, true, 1, true},        {kComPrim, kComPrim, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " shown " << c.shown);
        // Static, so that the hook's lambda can read it without a capture; it is set again for
        // each case.
        static bool shown;
        shown = c.shown;
        GetSceneModelHooks().showCamerasAndLights = [] { return shown; };
        TTestHolder holder;
        EXPECT_EQ(holder.GetPrimitive()->GetKind(), kNoShape) << "made without a shape";
        holder.SetPrimitiveKind(c.asked);
        ASSERT_NE(holder.GetPrimitive(), nullptr);
        EXPECT_EQ(holder.GetPrimitive()->GetKind(), c.kind);
        EXPECT_EQ(holder.GetInstanciable(), holder.GetPrimitive());
        EXPECT_EQ(holder.HasVisiblePrimitive(), c.kind != kNoShape);
        const FixedBBox3 box = BoxOf(holder);
        EXPECT_EQ(box.min.x, ToRaw(-c.half));
        // For kComPrim both sides of this choice are 2, so only the x check above tells its box
        // from the fixed one.
        EXPECT_EQ(box.max.z, ToRaw(c.fixed ? 2 : c.half));
        EXPECT_TRUE(BoxOf(holder, 1).IsEmpty());
    }
}

TEST_F(ExternalPrimTest, AHolderCopyGetsAPrimitiveOfItsOwn) {
    TTestHolder holder;
    holder.SetPrimitiveKind(kSphere);
    const FixedNumber radius = ToRaw(3);
    holder.GetPrimitive()->SetPrimParam(kRadius, &radius);
    TTestHolder target;
    holder.CopyTo(&target);
    ASSERT_NE(target.GetPrimitive(), holder.GetPrimitive());
    EXPECT_EQ(target.GetPrimitive()->GetKind(), kSphere);
    EXPECT_EQ(target.GetInstanciable(), target.GetPrimitive());
    EXPECT_EQ(BoxOf(target).max.x, ToRaw(3));
    // Still one instance: the copy took no share in the source's primitive.
    EXPECT_EQ(holder.GetPrimitive()->GetNbInstances(), 1);

    // The same must hold for a clone, which fills a new holder through CopyHolderTo: its box
    // reaches x 3, so the radius came along.
    std::unique_ptr<TTreeBase> clone(holder.Clone(0, nullptr));
    auto* copy = static_cast<TTestHolder*>(clone.get());
    EXPECT_NE(copy->GetPrimitive(), holder.GetPrimitive());
    EXPECT_EQ(BoxOf(*copy).max.x, ToRaw(3));
}

// Deleting a holder with a list of masters to free leaves its primitive out of the list:
// the holder frees it itself.
TEST_F(ExternalPrimTest, ADeletedHolderTakesItsPrimitiveWithIt) {
    auto* holder = new TTestHolder;
    holder->SetPrimitiveKind(kSphere);
    MasterList masters;
    holder->Delete(&masters);
    EXPECT_EQ(masters.Count(), 0);
}

}  // namespace
