#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/ComponentRegistry.h"
#include "scene/links/BehaviourList.h"
#include "scene/links/IKSolver.h"
#include "scene/links/LinkedPlacement.h"
#include "tests/scene/links/LinkTestSupport.h"

namespace {

struct Point {
    double x, y, z;
};

double SquaredDistance(const Point& a, const Point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// Arms whose end node's box is centred a unit along its x axis, placed as the perspective
// window's drag places them.
class ArmPlacementTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        arm_.boxMin.Set(ToRaw(0.9), ToRaw(-0.1), ToRaw(-0.1));
        arm_.boxMax.Set(ToRaw(1.1), ToRaw(0.1), ToRaw(0.1));
    }
    void TearDown() override {
        arm_ = TestArm();
        LinkTest::TearDown();
    }

    // Three hinges, C, COM and C, a unit apart, limited to +-1.2, turned by the angles.
    void MakeThreeHinges(const double (&angles)[3]) {
        arm_.AddNode(NewLink(kHinge), 0, 0, 0);
        arm_.AddNode(NewLink(kComHinge), 1, 0, 0);
        arm_.AddNode(NewLink(kHinge), 1, 0, 0);
        for (size_t k = 0; k < 3; ++k) {
            SetParam(arm_.LinkAt(k), kLowerLimit, -1.2);
            SetParam(arm_.LinkAt(k), kUpperLimit, 1.2);
        }
        Turn(angles);
    }

    void Turn(const double (&angles)[3]) {
        for (size_t k = 0; k < 3; ++k) SetParam(arm_.LinkAt(k), kAngle, angles[k]);
    }

    // Where the box centre is with the hinges turned so; the hinges are turned back.
    Point CentreAt(const double (&angles)[3]) {
        double before[3];
        for (size_t k = 0; k < 3; ++k) before[k] = GetParam(arm_.LinkAt(k), kAngle);
        Turn(angles);
        const Point centre = Centre();
        Turn(before);
        return centre;
    }

    // The box centre in the world, or the node's origin while the test tracks that (which
    // the stand-in behaviours place).
    Point Centre() {
        FixedMatrix3 matrix;
        FixedVector3 origin;
        arm_.GetTransform(&matrix, &origin);
        FixedVector3 centre;
        centre.Set(trackOrigin_ ? 0 : ToRaw(1), 0, 0);
        FixedVector3 world;
        FixedMatrix3MultiplyVector(&world, &matrix, &centre);
        FixedVector3Add(&world, &world, &origin);
        return {FromRaw(world.x), FromRaw(world.y), FromRaw(world.z)};
    }

    // The node's wanted global transform: where it is, moved so that its centre goes to
    // the goal.
    void PlaceToward(const Point& goal, TBehaviourList* behaviours, bool* placedByBehaviour) {
        FixedMatrix3 matrix;
        FixedVector3 origin;
        arm_.GetTransform(&matrix, &origin);
        const Point centre = Centre();
        origin.Set(origin.x + ToRaw(goal.x - centre.x), origin.y + ToRaw(goal.y - centre.y),
                   origin.z + ToRaw(goal.z - centre.z));
        *placedByBehaviour = PlaceLinkedNode(&arm_, behaviours, &matrix, &origin, 0);
    }

    // Ten drag steps from where the centre is to the goal: each step brings the centre
    // nearer the goal, no solve ever makes it worse, and every hinge stays in its limits.
    void DragTo(const Point& goal, TBehaviourList* behaviours, bool expectBehaviour) {
        const Point start = Centre();
        double distance = SquaredDistance(start, goal);
        for (int step = 1; step <= 10; ++step) {
            const double t = step / 10.0;
            const Point along = {start.x + (goal.x - start.x) * t, start.y + (goal.y - start.y) * t,
                                 start.z + (goal.z - start.z) * t};
            const double before = SquaredDistance(Centre(), along);
            bool placedByBehaviour = false;
            PlaceToward(along, behaviours, &placedByBehaviour);
            EXPECT_EQ(placedByBehaviour, expectBehaviour);
            EXPECT_LE(SquaredDistance(Centre(), along), before + 1e-6) << step;
            const double now = SquaredDistance(Centre(), goal);
            EXPECT_LT(now, distance + 1e-6) << step;
            distance = now;
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_GE(GetParam(arm_.LinkAt(k), kAngle), -1.2);
                EXPECT_LE(GetParam(arm_.LinkAt(k), kAngle), 1.2);
            }
        }
        EXPECT_LT(std::sqrt(distance), 0.02);
    }

    TestArm arm_;
    bool trackOrigin_ = false;
};

TEST_F(ArmPlacementTest, TheStandInsAreDiscoveredFromTheExtensionFolder) {
    StartLinks(true);
    struct Expected {
        uint32_t family;
        uint32_t id;
        const char* name;
    };
    for (const Expected& expected :
         {Expected{kLinkFamily, kLock, "Test Lock"}, Expected{kLinkFamily, kHinge, "Test Hinge"},
          Expected{kLinkFamily, kComHinge, "Test COM Hinge"},
          Expected{kBehaviourFamily, kApplying, "Test Applying Behavior"},
          Expected{kBehaviourFamily, kPlacing, "Test Placing Behavior"},
          Expected{kBehaviourFamily, kComBehaviour, "Test COM Behavior"},
          Expected{kBehaviourFamily, kSolver, "Test Inverse Kinematics"}}) {
        TComponentRecord* record = registry_->FindComponent(expected.family, expected.id);
        ASSERT_NE(record, nullptr) << expected.name;
        EXPECT_STREQ(record->GetName(), expected.name);
    }
    ComponentFamily* links = registry_->FindFamily(kLinkFamily);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->defaultComponent, kLock);
    std::unique_ptr<TComponentInstance> lock(links->CreateDefault());
    EXPECT_NE(dynamic_cast<TLinkComponent*>(lock.get()), nullptr);
}

// The end node is dragged toward a goal its own hinge reaches by the built-in solver, which
// moves the freedoms of the node's own link; every increment it makes reaches the
// extension.
TEST_F(ArmPlacementTest, TheSolverDragsTheEndNodeToAReachableGoal) {
    StartLinks();
    MakeThreeHinges({0.2, -0.3, 0});
    DragTo(CentreAt({0.2, -0.3, 0.9}), nullptr, false);
    EXPECT_NEAR(GetParam(arm_.LinkAt(0), kAngle), 0.2, 1e-4);
    EXPECT_NEAR(GetParam(arm_.LinkAt(1), kAngle), -0.3, 1e-4);
    EXPECT_GT(arm_.boxRequests, 0);
    EXPECT_FALSE(arm_.increments.empty());
    EXPECT_EQ(static_cast<size_t>(CState().increments + ComState().increments),
              arm_.increments.size());
}

// A solve never leaves the points farther from their targets than it found them: a step
// that overshoots is taken back. The goal lies far along the arm, a little to the side, so
// the first least-squares turn overshoots.
TEST_F(ArmPlacementTest, AStepThatRaisesTheErrorIsTakenBack) {
    StartLinks();
    arm_.AddNode(NewLink(kHinge), 0, 0, 0);
    const Point goal = {5, 0.5, 0};
    std::vector<double> errors;
    arm_.onDerivative = [&] { errors.push_back(SquaredDistance(Centre(), goal)); };
    bool placedByBehaviour = true;
    PlaceToward(goal, nullptr, &placedByBehaviour);
    EXPECT_FALSE(placedByBehaviour);
    ASSERT_FALSE(errors.empty());
    for (size_t i = 1; i < errors.size(); ++i) EXPECT_LE(errors[i], errors[i - 1] + 1e-9) << i;
    EXPECT_LE(SquaredDistance(Centre(), goal), errors.front());
    // The overshooting turn and its taking back.
    ASSERT_GE(arm_.increments.size(), 2u);
    EXPECT_EQ(arm_.increments[1].second, -arm_.increments[0].second);
}

// In mode 2 four points of the box must reach theirs: the solve recovers the angle of the
// node's own hinge that gave the target transform.
TEST_F(ArmPlacementTest, TheWholeOrientationPlacesTheNodesOwnFreedoms) {
    StartLinks();
    MakeThreeHinges({0.3, -0.5, 0.4});
    FixedMatrix3 matrix;
    FixedVector3 origin;
    arm_.GetTransform(&matrix, &origin);
    Turn({0.3, -0.5, -0.6});
    SolveInverseKinematics(&arm_, arm_.GetLink(), &matrix, &origin, 2);
    EXPECT_NEAR(GetParam(arm_.LinkAt(2), kAngle), 0.4, 0.002);
    EXPECT_EQ(arm_.boxRequests, 1);
}

// Installed, 'ikin' places the chain instead: the built-in solver never looks at the box,
// and 'leve' holds the freedoms of the node's own link.
TEST_F(ArmPlacementTest, TheInverseKinematicsBehaviourReplacesTheSolver) {
    StartLinks(true);
    MakeThreeHinges({0.2, -0.3, 0});
    trackOrigin_ = true;
    DragTo(CentreAt({0.6, 0.5, 0.4}), nullptr, false);
    EXPECT_EQ(arm_.boxRequests, 0);
    EXPECT_EQ(SolverState().placements, 10);
    EXPECT_EQ(SolverState().levels, 1);
    EXPECT_EQ(SolverState().lastPlacedNode, static_cast<TChainNode*>(&arm_));
    EXPECT_EQ(static_cast<size_t>(CState().increments + ComState().increments),
              arm_.increments.size());
}

// A behaviour with "SetGlobalTransform" takes the drag over; a COM behaviour and one with
// "Apply" only leave it to the solver.
TEST_F(ArmPlacementTest, ABehaviourThatPlacesTakesTheDragOver) {
    StartLinks();
    MakeThreeHinges({0.2, -0.3, 0});
    TBehaviourList passive;
    passive.AppendChild(NewBehaviour(kComBehaviour).release());
    passive.AppendChild(NewBehaviour(kApplying).release());
    DragTo(CentreAt({0.2, -0.3, 0.9}), &passive, false);
    EXPECT_GT(arm_.boxRequests, 0);
    EXPECT_EQ(CState().placements, 0);

    TBehaviourList placing;
    placing.AppendChild(NewBehaviour(kComBehaviour).release());
    placing.AppendChild(NewBehaviour(kPlacing).release());
    arm_.boxRequests = 0;
    trackOrigin_ = true;
    DragTo(CentreAt({0.6, 0.5, 0.4}), &placing, true);
    EXPECT_EQ(arm_.boxRequests, 0);
    EXPECT_EQ(CState().placements, 10);
}

}  // namespace
