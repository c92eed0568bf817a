/*
 * Checks which master an instance shows when a deformer or an uneven scaling acts on it, from
 * itself or from a group above. The hook that finds deformed copies is replaced by one that keeps
 * the chains it receives and answers with one fixed copy. The number of kept chains therefore
 * counts the lookups, and the copy's box shows whether the copy is in use. Both are static, so the
 * fixture sets them anew for each test.
 */
#include <memory>
#include <vector>

#include "scene/SceneModelHooks.h"
#include "scene/deformers/DeformerChain.h"
#include "tests/scene/tree/InstanceTestSupport.h"
#include "tests/support/scene/TestDeformer.h"

namespace {

using namespace instance_test;
using group_test::BoxOf;
using group_test::ExpectBox;
using group_test::NewGroup;

// Keeps every chain it is handed and answers the copy master.
struct CopyMaker {
    static inline std::vector<std::unique_ptr<TDeformerChain>> chains;
    static inline TInstanciableBase* copy = nullptr;

    static TInstanciableBase* Find(TInstanciableBase*, TTree*,
                                   std::unique_ptr<TDeformerChain> chain) {
        chains.push_back(std::move(chain));
        return copy;
    }
};

class InstanceDeformTest : public InstanceTest {
protected:
    void SetUp() override {
        InstanceTest::SetUp();
        CopyMaker::chains.clear();
        copy_ = NewMaster("copy");
        copy_->box = Box(V(-3, -3, -3), V(3, 3, 3));
        // Borrowed only; the fixture's copy_ owns the master and has to outlive the hook's use of
        // it.
        CopyMaker::copy = copy_.get();
        GetSceneModelHooks().findDeformedCopy = CopyMaker::Find;
    }
    void TearDown() override {
        CopyMaker::chains.clear();
        InstanceTest::TearDown();
    }

    std::unique_ptr<TBoxMaster> copy_;
};

// A group above the instance deforms it: the master's copy for the node's chain is shown,
// its box is the instance's; instances under equal chains hand over equal keys.
TEST_F(InstanceDeformTest, DeformationsAboveAnInstanceShowTheMastersCopy) {
    auto master = NewMaster("M");
    Owned<TGroup> group = NewGroup();
    // The group owns both instances once they are inserted, so the smart pointers give them up
    // here.
    TPrimitiveInstance* a = NewInstance(master.get()).release();
    TPrimitiveInstance* b = NewInstance(master.get()).release();
    group->InsertLast(a, nullptr);
    group->InsertLast(b, nullptr);

    ExpectBox(BoxOf(*a), master->box);
    EXPECT_EQ(a->GetEffectiveMaster(), master.get());
    EXPECT_TRUE(CopyMaker::chains.empty());

    // Destroyed before the group, being declared later, so the group has to drop the deformer
    // before the test ends.
    TestDeformer up(V(0, 0, 1));
    group->SetDeformer(&up);
    ExpectBox(BoxOf(*a), copy_->box);
    EXPECT_EQ(b->GetEffectiveMaster(), copy_.get());
    // One lookup came from the box of a, the other from the effective master of b.
    ASSERT_EQ(CopyMaker::chains.size(), 2u);
    const TDeformerChain& first = *CopyMaker::chains[0];
    ASSERT_EQ(first.Count(), 1);
    FixedVector3 moved{};
    // Links are counted from 1. The deformer adds (0, 0, 1), which takes (1, 1, 1) to (1, 1, 2).
    first.At(1)->DeformPoint(V(1, 1, 1), moved);
    const FixedVector3 expected = V(1, 1, 2);
    EXPECT_TRUE(moved.Equal(&expected));
    EXPECT_TRUE(first.IsEqualTo(*CopyMaker::chains[1]));
    // Shown until the instance moves.
    a->GetEffectiveMaster();
    EXPECT_EQ(CopyMaker::chains.size(), 2u);

    group->SetXYZScaling(V(2, 1, 1));
    group->InvalidateGlobalTransform();
    a->GetEffectiveMaster();
    ASSERT_EQ(CopyMaker::chains.size(), 3u);
    // The scaling by (2, 1, 1) is a second link beside the deformer, so this chain no longer
    // equals the first.
    EXPECT_EQ(CopyMaker::chains[2]->Count(), 2);
    EXPECT_FALSE(first.IsEqualTo(*CopyMaker::chains[2]));

    group->SetDeformer(nullptr);
    group->SetXYZScaling(V(1, 1, 1));
    group->InvalidateGlobalTransform();
    ExpectBox(BoxOf(*a), master->box);
    // With the deformer gone and the scaling back at 1 there is nothing to deform, and the own
    // master is shown without another lookup.
    EXPECT_EQ(CopyMaker::chains.size(), 3u);
}

TEST_F(InstanceDeformTest, ADeformedInstanceWithoutMasterHasNothingToShow) {
    Owned<TPrimitiveInstance> instance = NewInstance();
    const FixedVector3 wide = V(2, 1, 1);
    instance->SetXYZScaling(wide);
    instance->InvalidateGlobalTransform();
    // The instance's own uneven scaling is enough for a chain; no group is needed.
    ASSERT_NE(instance->GetDeformerChain(), nullptr);
    // Building the copy outright fails without a master, whereas asking for the effective master
    // gives null, an empty box and no call of the hook.
    EXPECT_EQ(FailureOf([&] { instance->BuildDeformedMaster(); }), kFailGeneral);
    EXPECT_EQ(instance->GetEffectiveMaster(), nullptr);
    EXPECT_TRUE(BoxOf(*instance).IsEmpty());
    EXPECT_TRUE(CopyMaker::chains.empty());
}

}  // namespace
