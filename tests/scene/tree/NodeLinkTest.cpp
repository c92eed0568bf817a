#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene/links/BehaviourList.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/tree/LinkChainSnapshot.h"
#include "tests/scene/links/LinkTestSupport.h"
#include "tests/scene/tree/NodeTestSupport.h"
#include "tests/support/scene/TestDeformer.h"
#include "tests/support/scene/TestScene.h"

namespace {

using node_test::Place;
using node_test::TestNode;
using node_test::Vector;

constexpr double kQuarterTurn = 1.5707963267948966;

struct Point {
    double x, y, z;
};

double SquaredDistance(const Point& a, const Point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

Point WorldOf(TTree& node, const Point& local) {
    const FixedVector3 p = node.GetGlobalTransform().MapPoint(Vector(local.x, local.y, local.z));
    return {FromRaw(p.x.raw), FromRaw(p.y.raw), FromRaw(p.z.raw)};
}

// A node with a box a unit along its x axis, which the solver places by its centre.
class ArmNode : public TestNode {
public:
    using TestNode::TestNode;
    void GetBBox(FixedBBox3& box, int16_t) override {
        const FixedVector3 min = Vector(0.9, -0.1, -0.1);
        const FixedVector3 max = Vector(1.1, 0.1, 0.1);
        box.Set(&min, &max);
    }
};

class NodeLinkTest : public LinkTest {
protected:
    void TearDown() override {
        if (root_ != nullptr) root_->DeleteTree(nullptr);
        LinkTest::TearDown();
    }

    // A chain of nodes, root first, each at its offset from its parent.
    std::vector<TTree*> MakeChain(const std::vector<Point>& offsets) {
        std::vector<TTree*> chain;
        for (const Point& offset : offsets) {
            auto* node = new ArmNode;
            Place(*node, 0, 0, 0, Vector(offset.x, offset.y, offset.z));
            if (chain.empty())
                root_ = node;
            else
                chain.back()->InsertLast(node, nullptr);
            chain.push_back(node);
        }
        return chain;
    }

    // A hinge within the limits at the angle, attached to the node.
    void Hinge(TTree& node, double lower, double upper, double angle = 0) {
        std::unique_ptr<TLinkComponent> hinge = NewLink(kHinge);
        SetParam(*hinge, kLowerLimit, lower);
        SetParam(*hinge, kUpperLimit, upper);
        SetParam(*hinge, kAngle, angle);
        node.SetLink(hinge.get());
    }

    static void TurnHinge(TTree& node, double angle) {
        SetParam(*node.GetLink(), kAngle, angle);
        node.InvalidateGlobalTransform();
    }

    static std::vector<double> UpperRanges(TTree& node) {
        TChainNode& chain = node.GetChainNode();
        std::vector<double> uppers;
        for (int16_t entry = 1; entry <= chain.GetNbrFreedom(); ++entry) {
            FixedNumber lower, upper;
            chain.GetFreedomRange(entry, &lower, &upper);
            uppers.push_back(FromRaw(upper.raw));
        }
        return uppers;
    }

    // The chain's nodes below the root joined an animated scene.
    void Animate() {
        scene_.animated = true;
        scene_.timeManager = NewTimeManager();
        root_->SetSceneForSubtree(&scene_);
    }

    void At(int32_t time) { SetTime(scene_.timeManager, time); }

    TTree* root_ = nullptr;
    TTestScene scene_;
};

struct SnapshotDeleter {
    void operator()(LinkChainSnapshot* snapshot) const { LinkChainSnapshot::Free(snapshot); }
};
using OwnedSnapshot = std::unique_ptr<LinkChainSnapshot, SnapshotDeleter>;

std::vector<double> AnglesOf(const std::vector<TTree*>& nodes) {
    std::vector<double> angles;
    for (TTree* node : nodes)
        angles.push_back(node->GetLink() != nullptr ? GetParam(*node->GetLink(), kAngle) : -9);
    return angles;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << i;
}

// Each freedom names the link of its place in the chain: the node's own first, then up
// through consecutive links only.
TEST_F(NodeLinkTest, FreedomTablesFollowTheLinkedChains) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Hinge(*n[0], -1, 1);
    Hinge(*n[2], -1, 2);
    Hinge(*n[3], -1, 3);
    EXPECT_EQ(UpperRanges(*n[3]), (std::vector<double>{3, 2}));
    EXPECT_EQ(UpperRanges(*n[2]), (std::vector<double>{2}));
    EXPECT_EQ(UpperRanges(*n[1]), (std::vector<double>{}));
    EXPECT_EQ(UpperRanges(*n[0]), (std::vector<double>{1}));

    // A link without freedoms closes the gap: the chain goes on through it.
    std::unique_ptr<TLinkComponent> lock = NewLink(kLock);
    n[1]->SetLink(lock.get());
    EXPECT_EQ(UpperRanges(*n[3]), (std::vector<double>{3, 2, 1}));

    // Entries outside the table answer nothing and move nothing.
    TChainNode& chain = n[3]->GetChainNode();
    for (int16_t entry : {int16_t{0}, int16_t{4}, int16_t{-1}}) {
        FixedNumber lower{7}, upper{7};
        chain.GetFreedomRange(entry, &lower, &upper);
        EXPECT_EQ(lower.raw, 0);
        EXPECT_EQ(upper.raw, 0);
        FixedMatrix3 d;
        FixedVector3 v;
        d.SetIdentity();
        chain.GetDerivative(entry, &d, &v);
        EXPECT_EQ(d.m[0][0].raw, 0);
        chain.IncrementFreedomValue(entry, FixedNumber{ToRaw(0.5)});
    }
    EXPECT_EQ(GetParam(*n[3]->GetLink(), kAngle), 0);

    // Taken out of the tree, a node's chain ends with it; a copy has a table of its own.
    n[3]->UnLink();
    std::unique_ptr<TTree> detached(n[3]);
    EXPECT_EQ(UpperRanges(*detached), (std::vector<double>{3}));
    std::unique_ptr<TTreeBase> copy(detached->Clone(1, nullptr));
    EXPECT_EQ(UpperRanges(*static_cast<TTree*>(copy.get())), (std::vector<double>{3}));
    n[0]->SetLink(nullptr);
    EXPECT_EQ(n[0]->GetChainNode().GetNbrFreedom(), 0);
}

// The link turns the node in its own frame, about its origin, before its own rotation.
TEST_F(NodeLinkTest, TheLinkAppliesOnTopOfTheStoredTransform) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {2, 0, 0}});
    TTransform local;
    local.SetPosition(Vector(2, 0, 0));
    local.SetHotPoint(Vector(1, 0, 0));
    n[1]->SetTransform(local);
    Hinge(*n[1], -2, 2, kQuarterTurn);
    const Point p = WorldOf(*n[1], {2, 0, 0});
    // (2, 0, 0) is a unit from the hot point, which lands on the position: a quarter turn
    // about z takes it a unit along y from there.
    EXPECT_NEAR(p.x, 2, 1e-3);
    EXPECT_NEAR(p.y, 1, 1e-3);
    // The stored transform is untouched by the link.
    EXPECT_EQ(n[1]->GetStoredLocalTransform().GetRotation().m[0][0].raw, kFixedOne.raw);
}

TEST_F(NodeLinkTest, RemovingAndAttachingInPlaceKeepTheWorldPlacement) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 2, 0}});
    Place(*n[0], 0.3, 0, 0.2, Vector(1, 0, 0), 2.0);
    Place(*n[1], 0, 0.4, 0, Vector(1, 2, 0), 1.0, Vector(0.5, 0, 0));
    Hinge(*n[1], -2, 2, kQuarterTurn);
    const std::vector<Point> probes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}};
    std::vector<Point> before;
    for (const Point& p : probes) before.push_back(WorldOf(*n[1], p));
    auto expectPlaced = [&] {
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_LT(SquaredDistance(WorldOf(*n[1], probes[i]), before[i]), 1e-5) << i;
    };

    std::unique_ptr<TLinkComponent> removed = n[1]->RemoveLink();
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(n[1]->GetLink(), nullptr);
    EXPECT_NEAR(GetParam(*removed, kAngle), kQuarterTurn, 1e-4);
    expectPlaced();

    n[1]->SetLinkKeepingPlace(removed.get());
    ASSERT_NE(n[1]->GetLink(), nullptr);
    EXPECT_NE(n[1]->GetLink(), removed.get());
    EXPECT_EQ(n[1]->GetChainNode().GetNbrFreedom(), 1);
    expectPlaced();
    EXPECT_EQ(n[0]->RemoveLink(), nullptr);
}

// Derivatives of the end node's world transform with respect to every freedom of its
// chain, against central differences of that transform, below a scaled, turned group and
// with hot points and scales on the linked nodes.
TEST_F(NodeLinkTest, DerivativesMatchDifferencesOfTheChainsTransform) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 0, 0.5}});
    Place(*n[0], 0.2, 0.1, 0.3, Vector(0.5, -1, 0), 1.5);
    Place(*n[1], 0, 0.3, 0, Vector(1, 0, 0), 1.0, Vector(0, 0.5, 0));
    Place(*n[2], 0.4, 0, 0, Vector(1, 0.5, 0), 0.8);
    Place(*n[3], 0, 0, 0.5, Vector(1, 0, 0.5), 1.0, Vector(0.25, 0, 0));
    Hinge(*n[1], -3, 3, 0.2);
    Hinge(*n[2], -3, 3, -0.4);
    Hinge(*n[3], -3, 3, 0.7);
    TChainNode& chain = n[3]->GetChainNode();
    ASSERT_EQ(chain.GetNbrFreedom(), 3);
    const double h = 0.01;
    for (int16_t entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        FixedMatrix3 d, plusM, minusM;
        FixedVector3 v, plusO, minusO;
        chain.GetDerivative(entry, &d, &v);
        chain.IncrementFreedomValue(entry, FixedNumber{ToRaw(h)});
        chain.GetTransform(&plusM, &plusO);
        chain.IncrementFreedomValue(entry, FixedNumber{ToRaw(-2 * h)});
        chain.GetTransform(&minusM, &minusO);
        chain.IncrementFreedomValue(entry, FixedNumber{ToRaw(h)});
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(FromRaw(d.m[r][c].raw),
                            FromRaw(plusM.m[r][c].raw - minusM.m[r][c].raw) / (2 * h), 0.02)
                    << r << c;
        }
        EXPECT_NEAR(FromRaw(v.x.raw), FromRaw(plusO.x.raw - minusO.x.raw) / (2 * h), 0.02);
        EXPECT_NEAR(FromRaw(v.y.raw), FromRaw(plusO.y.raw - minusO.y.raw) / (2 * h), 0.02);
        EXPECT_NEAR(FromRaw(v.z.raw), FromRaw(plusO.z.raw - minusO.z.raw) / (2 * h), 0.02);
    }
}

// Dragging the end of an arm of three hinges as the perspective window does: each step
// hands the node a new world transform, which goes to the solve; the box centre follows
// the goal, no step leaves it farther, and every hinge stays in its limits.
TEST_F(NodeLinkTest, APlacedLinkedNodeMovesItsChainTowardTheGoal) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    for (size_t k = 1; k <= 3; ++k) Hinge(*n[k], -1.2, 1.2, 0.3);
    TTree& end = *n[3];
    const Point start = WorldOf(end, {1, 0, 0});
    // Where the end node's own hinge, which the built-in solver turns, reaches.
    TurnHinge(end, 1.0);
    const Point goal = WorldOf(end, {1, 0, 0});
    TurnHinge(end, 0.3);
    double distance = SquaredDistance(start, goal);
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const Point along = {start.x + (goal.x - start.x) * t, start.y + (goal.y - start.y) * t, 0};
        const Point centre = WorldOf(end, {1, 0, 0});
        const double before = SquaredDistance(centre, along);
        TTransform wanted(end.GetGlobalTransform());
        FixedVector3 position = wanted.GetPosition();
        position.x.raw += ToRaw(along.x - centre.x);
        position.y.raw += ToRaw(along.y - centre.y);
        wanted.SetPosition(position);
        end.SetGlobalTransform(wanted, 0);
        EXPECT_LE(SquaredDistance(WorldOf(end, {1, 0, 0}), along), before + 1e-6) << step;
        const double now = SquaredDistance(WorldOf(end, {1, 0, 0}), goal);
        EXPECT_LT(now, distance + 1e-6) << step;
        distance = now;
        for (size_t k = 1; k <= 3; ++k) {
            EXPECT_GE(GetParam(*n[k]->GetLink(), kAngle), -1.2);
            EXPECT_LE(GetParam(*n[k]->GetLink(), kAngle), 1.2);
        }
    }
    EXPECT_LT(std::sqrt(distance), 0.02);
    // Every increment went to the extension's hinges.
    EXPECT_GT(CState().increments, 0);
}

// Setting the local transform of a linked node with a parent is a placing too: the
// stored transform stays and the chain turns.
TEST_F(NodeLinkTest, SettingTheTransformOfALinkedNodeGoesToTheChain) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}});
    Hinge(*n[1], -2, 2);
    TurnHinge(*n[1], 0.5);
    TTransform turned(n[1]->GetTransform());
    TurnHinge(*n[1], 0);
    n[1]->SetTransform(turned);
    EXPECT_EQ(n[1]->GetStoredLocalTransform().GetRotation().m[0][0].raw, kFixedOne.raw);
    EXPECT_NEAR(GetParam(*n[1]->GetLink(), kAngle), 0.5, 0.01);
}

TEST_F(NodeLinkTest, BehavioursAreCopiedAndAPlacingOneTakesOver) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}});
    TTree& node = *n[1];
    EXPECT_EQ(node.GetBehaviours(), nullptr);
    EXPECT_FALSE(node.HasTransformBehaviour());

    TBehaviourList list;
    list.AppendChild(NewBehaviour(kApplying).release());
    node.SetBehaviours(&list);
    ASSERT_NE(node.GetBehaviours(), nullptr);
    EXPECT_NE(node.GetBehaviours(), &list);
    EXPECT_NE(node.GetBehaviours()->At(1), list.At(1));
    EXPECT_FALSE(node.HasTransformBehaviour());

    list.AppendChild(NewBehaviour(kPlacing).release());
    node.SetBehaviours(&list);
    ASSERT_EQ(node.GetBehaviours()->Count(), 2);
    EXPECT_EQ(node.GetBehaviours()->At(2)->GetComponentID(), kPlacing);
    EXPECT_TRUE(node.HasTransformBehaviour());

    // The placing behaviour moves the chain toward the target origin itself.
    Hinge(node, -2, 2);
    TTransform wanted(node.GetGlobalTransform());
    wanted.SetPosition(Vector(1, 0.3, 0));
    const double before = SquaredDistance(WorldOf(node, {0, 0, 0}), {1, 0.3, 0});
    node.SetGlobalTransform(wanted, 0);
    EXPECT_EQ(CState().placements, 1);
    EXPECT_EQ(CState().lastPlacedNode, static_cast<void*>(&node.GetChainNode()));
    EXPECT_LE(SquaredDistance(WorldOf(node, {0, 0, 0}), {1, 0.3, 0}), before);

    std::unique_ptr<TTreeBase> copy(node.Clone(1, nullptr));
    auto& copied = *static_cast<TTree*>(copy.get());
    ASSERT_NE(copied.GetBehaviours(), nullptr);
    EXPECT_EQ(copied.GetBehaviours()->Count(), 2);
    ASSERT_NE(copied.GetLink(), nullptr);
    EXPECT_NE(copied.GetLink(), node.GetLink());

    node.SetBehaviours(nullptr);
    EXPECT_EQ(node.GetBehaviours(), nullptr);
}

// Installed, 'ikin' places a real chain instead of the built-in solver, told the freedoms
// of the node's own link, and moves the node's origin toward the target's through the
// chain services.
TEST_F(NodeLinkTest, TheInverseKinematicsBehaviourPlacesARealChain) {
    StartLinks(true);
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    for (size_t k = 1; k <= 3; ++k) Hinge(*n[k], -1.2, 1.2, 0.3);
    TTree& end = *n[3];
    TTransform wanted(end.GetGlobalTransform());
    wanted.SetPosition(Vector(1.2, 1.4, 0));
    const double before = SquaredDistance(WorldOf(end, {0, 0, 0}), {1.2, 1.4, 0});
    end.SetGlobalTransform(wanted, 0);
    EXPECT_EQ(SolverState().placements, 1);
    EXPECT_EQ(SolverState().levels, 1);
    EXPECT_EQ(SolverState().lastPlacedNode, static_cast<void*>(&end.GetChainNode()));
    EXPECT_LT(SquaredDistance(WorldOf(end, {0, 0, 0}), {1.2, 1.4, 0}), before);
    EXPECT_GT(CState().increments, 0);
}

// A snapshot holds the node's linked chain, the node first, down to the node the chain
// hangs from; a plain list of such copies puts the whole chain back.
TEST_F(NodeLinkTest, ASnapshotOfALinkedChainPutsItBack) {
    StartLinks();
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Hinge(*n[2], -2, 2, 0.3);
    Hinge(*n[3], -2, 2, -0.4);
    OwnedSnapshot taken(LinkChainSnapshot::Create());
    taken->Capture(n[3]);
    ASSERT_EQ(taken->Count(), 3);
    ExpectNear(AnglesOf({taken->At(1), taken->At(2), taken->At(3)}), {-0.4, 0.3, -9});
    const Point before = WorldOf(*n[3], {1, 0, 0});

    // A copy of the snapshot outlives it; copying over copies replaces them.
    OwnedSnapshot kept(LinkChainSnapshot::Create());
    kept->Capture(n[1]);
    kept->CopyFrom(*taken);
    taken.reset();
    ASSERT_EQ(kept->Count(), 3);

    TurnHinge(*n[3], 1.0);
    TurnHinge(*n[2], -1.0);
    Place(*n[1], 0.5, 0, 0, Vector(0, 2, 0));
    // Without animation data a snapshot's links give back nothing but data: the pose stays.
    kept->Restore(n[3]);
    ExpectNear(AnglesOf({n[3], n[2]}), {1.0, -1.0});

    // A shorter list puts back only the first nodes.
    PointerList first;
    first.Append(kept->At(1));
    LinkChainSnapshot::Restore(n[3], first);
    ExpectNear(AnglesOf({n[3], n[2]}), {-0.4, -1.0});

    PointerList copies;
    for (int32_t i = 1; i <= kept->Count(); ++i) copies.Append(kept->At(i));
    LinkChainSnapshot::Restore(n[3], copies);
    ExpectNear(AnglesOf({n[3], n[2]}), {-0.4, 0.3});
    EXPECT_LT(SquaredDistance(WorldOf(*n[3], {1, 0, 0}), before), 1e-6);
    EXPECT_EQ(n[3]->GetChainNode().GetNbrFreedom(), 2);

    // A node without link is a chain of its own.
    OwnedSnapshot lone(LinkChainSnapshot::Create());
    lone->Capture(n[1]);
    EXPECT_EQ(lone->Count(), 1);
}

// With animation data, a node's link and deformer follow their keys: asked for after the
// time changed, they take the values at the new time, which move the chain and the
// deformations of the nodes below.
TEST_F(NodeLinkTest, LinksAndDeformersFollowTheirAnimation) {
    StartLinks(false, true);
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}});
    Animate();
    Hinge(*n[1], -2, 2);
    TestDeformer lift;
    n[0]->SetDeformer(&lift);
    auto key = [&](int32_t time, double angle, double z) {
        At(time);
        SetParam(*n[1]->GetLink(), kAngle, angle);
        auto* deformer = static_cast<TestDeformer*>(n[0]->GetDeformer());
        deformer->shift.z = FixedNumber{ToRaw(z)};
        deformer->GetTimeBased().MarkModified(1);
    };
    key(0, 0.5, 1);
    key(10, 1.5, 3);

    const struct {
        int32_t time;
        double angle, z;
    } cases[] = {{0, 0.5, 1}, {10, 1.5, 3}, {5, 1.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        At(c.time);
        scene_.notices.clear();
        EXPECT_NEAR(GetParam(*n[1]->GetLink(), kAngle), c.angle, 1e-4);
        const Point p = WorldOf(*n[1], {1, 0, 0});
        EXPECT_NEAR(p.x, 1 + std::cos(c.angle), 1e-3);
        EXPECT_NEAR(p.y, std::sin(c.angle), 1e-3);
        // Into the group's frame, lifted along its z (the hinge turns about z), and back.
        PointerList* chain = n[1]->GetDeformerChain();
        ASSERT_NE(chain, nullptr);
        FixedVector3 p1 = Vector(1, 0, 0);
        for (int32_t i = 1; i <= chain->Count(); ++i) {
            FixedVector3 out = p1;
            static_cast<TDeformerComponent*>(chain->At(i))->DeformPoint(p1, out);
            p1 = out;
        }
        EXPECT_NEAR(FromRaw(p1.x.raw), 1, 1e-3);
        EXPECT_NEAR(FromRaw(p1.y.raw), 0, 1e-3);
        EXPECT_NEAR(FromRaw(p1.z.raw), c.z, 1e-3);
        // Each reread is told once: the link's node and the deformer's.
        int rereads = 0;
        for (const NotificationRecord& notice : scene_.notices)
            rereads += notice.code == kNoticeAnimationReread;
        EXPECT_EQ(rereads, 2);
    }
}

// Restored from a snapshot, the links take back the animation data they had, with the
// pose of the current time kept as a key: keys the drag made elsewhere are gone.
TEST_F(NodeLinkTest, ASnapshotGivesTheLinksTheirAnimationBack) {
    StartLinks(false, true);
    std::vector<TTree*> n = MakeChain({{0, 0, 0}, {1, 0, 0}});
    Animate();
    Hinge(*n[1], -2, 2);
    At(0);
    SetParam(*n[1]->GetLink(), kAngle, 0.5);
    At(10);
    SetParam(*n[1]->GetLink(), kAngle, 1.5);
    At(5);
    OwnedSnapshot snapshot(LinkChainSnapshot::Create());
    snapshot->Capture(n[1]);

    At(10);
    SetParam(*n[1]->GetLink(), kAngle, 2.0);
    At(5);
    SetParam(*n[1]->GetLink(), kAngle, 1.2);
    snapshot->Restore(n[1]);
    EXPECT_NEAR(GetParam(*n[1]->GetLink(), kAngle), 1.2, 1e-4);
    const Point p = WorldOf(*n[1], {1, 0, 0});
    EXPECT_NEAR(p.y, std::sin(1.2), 1e-3);
    At(10);
    EXPECT_NEAR(GetParam(*n[1]->GetLink(), kAngle), 1.5, 1e-4);
    At(0);
    EXPECT_NEAR(GetParam(*n[1]->GetLink(), kAngle), 0.5, 1e-4);
}

}  // namespace
