/*
 * Runs behaviours from the C test library, the COM one and the solver library against a TestArm,
 * and checks which of them take over the chain and which of them Apply reaches. Each behaviour
 * comes from NewBehaviour after StartLinks(true). The calls it receives are counted in the record
 * of its own library, so the tests compare three separate sets of counters.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/failure/Failure.h"
#include "tests/scene/links/LinkTestSupport.h"

namespace {

struct Form {
    uint32_t id;
    bool placesChain;
};

TEST_F(LinkTest, OnlyACBehaviourWithSetGlobalTransformTakesOverTheChain) {
    StartLinks(true);
    TestArm arm;
    FixedMatrix3 matrix;
    matrix.SetIdentity();
    FixedVector3 target;
    target.Set(ToRaw(1), ToRaw(2), ToRaw(3));
    for (Form form : {Form{kApplying, false}, Form{kPlacing, true}, Form{kComBehaviour, false},
                      Form{kSolver, true}}) {
        auto behaviour = NewBehaviour(form.id);
        ASSERT_NE(behaviour, nullptr);
        // The same flag is expected from the query, from the call's return value and from a clone.
        EXPECT_EQ(behaviour->HasSetGlobalTransform(), form.placesChain);
        EXPECT_EQ(behaviour->SetGlobalTransform(&arm, &matrix, &target, 2), form.placesChain);
        std::unique_ptr<TAnimParamComponent> copy(behaviour->CloneWithMode(0));
        auto* clone = dynamic_cast<TBehaviourComponent*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->HasSetGlobalTransform(), form.placesChain);
    }
    // kPlacing alone adds to the C record, as kApplying answered false; kSolver's placement is
    // counted in its own library.
    EXPECT_EQ(CState().placements, 1);
    EXPECT_EQ(CState().lastPlacedNode, static_cast<TChainNode*>(&arm));
    EXPECT_EQ(CState().lastMode, 2);
    EXPECT_EQ(CState().lastTarget.z, ToRaw(3));
    EXPECT_EQ(SolverState().placements, 1);
    EXPECT_EQ(ComState().placements, 0);
}

// A C behaviour gets the node, a COM one the node's COM interface; one without "Apply" is
// passed over.
TEST_F(LinkTest, ApplyReachesEachFormAndSkipsABehaviourWithoutIt) {
    StartLinks(true);
    TestArm arm;
    for (uint32_t id : {kApplying, kPlacing, kComBehaviour, kSolver}) {
        auto behaviour = NewBehaviour(id);
        ASSERT_NE(behaviour, nullptr);
        std::optional<CaughtFailure> failure = CatchFailure([&] { behaviour->Apply(&arm); });
        EXPECT_FALSE(failure.has_value()) << failure->code;
    }
    // kApplying and kPlacing share the C record, hence 2.
    EXPECT_EQ(CState().applies, 2);
    EXPECT_EQ(CState().lastAppliedNode, static_cast<TChainNode*>(&arm));
    EXPECT_EQ(ComState().applies, 1);
    EXPECT_EQ(ComState().lastAppliedNode, arm.CreateCOMInterface());
    // kSolver raised no failure above although its count stays 0, so being passed over is not an
    // error.
    EXPECT_EQ(SolverState().applies, 0);
}

}  // namespace
