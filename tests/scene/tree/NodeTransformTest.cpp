/*
 * Checks how a node's world transform is built from the local transforms above it, how far an
 * invalidation reaches, and what setting a world transform does to the local rotation. The first
 * test composes the same chain again in double precision and compares mapped points with the
 * node's fixed-point result. The fixture builds a small tree whose nodes write to one shared log,
 * so an invalidation can be read as an ordered list. Nodes come from new and are freed by
 * DeleteTree on the root.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/scene/tree/NodeTestSupport.h"

namespace {

using node_test::Place;
using node_test::TestNode;
using node_test::Vector;

double D(FixedNumber value) {
    return value.raw / 65536.0;
}

// p -> m p + t in double precision.
struct Affine {
    std::array<std::array<double, 3>, 3> m{};
    std::array<double, 3> t{};

    std::array<double, 3> Map(const std::array<double, 3>& p) const {
        std::array<double, 3> q = t;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) q[r] += m[r][c] * p[c];
        return q;
    }
    // this after b.
    Affine After(const Affine& b) const {
        Affine result;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) result.m[r][c] += m[r][k] * b.m[k][c];
        // m (b.m p + b.t) + t multiplies out to (m b.m) p + (m b.t + t); the last bracket is this
        // map applied to b's translation.
        result.t = Map(b.t);
        return result;
    }
};

// position + scale * R (p - hot point), from the stored fixed-point values.
Affine AffineOf(const TTransform& transform, bool withScale) {
    double scale = withScale ? D(transform.GetScale()) : 1.0;
    const FixedVector3 position = transform.GetPosition();
    const FixedVector3& hot = transform.GetHotPoint();
    Affine result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) result.m[r][c] = scale * D(transform.GetRotation().m[r][c]);
    result.t = {D(position.x), D(position.y), D(position.z)};
    // The zero translation lets Map apply just scale and rotation. Taking the result off the
    // position sends the hot point to the position: on one axis with position 4, hot point 1,
    // scale 2 and no turn, t is 4 - 2 = 2, and 1 maps to 2 + 2 = 4.
    std::array<double, 3> turnedHot = Affine{result.m, {}}.Map({D(hot.x), D(hot.y), D(hot.z)});
    for (int r = 0; r < 3; ++r) result.t[r] -= turnedHot[r];
    return result;
}

// The world map composed from every node's stored transform, the way nodes compose it.
Affine ReferenceWorld(TTree* node) {
    // The node's own scale counts whatever its type, but an instance above it passes on no scale.
    // Scales 1.5, 3.0 (instance) and 0.5 from the root down give 0.75 at the leaf; an instance of
    // 3.0 that is itself the leaf below 2.0 gives 6.
    Affine world = AffineOf(node->GetStoredLocalTransform(), true);
    for (TTree* parent = node->GetParentNode(); parent; parent = parent->GetParentNode())
        world =
            AffineOf(parent->GetStoredLocalTransform(), parent->GetType() != TTree::kInstanceType)
                .After(world);
    return world;
}

struct Level {
    int16_t type;
    double a, b, g;
    FixedVector3 position;
    double scale;
    FixedVector3 hotPoint;
};

// Deep chains: each level turns a little, moves a little and scales up or down a little.
std::vector<Level> DeepChain(int depth) {
    std::vector<Level> levels;
    // Growth and shrinkage nearly cancel, which keeps deep chains in fixed-point range: six
    // levels, without the two instances, multiply to 1.0625 * 1.0625 * 0.9375 * 0.9375, about
    // 0.992.
    for (int i = 0; i < depth; ++i)
        levels.push_back({i % 3 == 1 ? TTree::kInstanceType : TTree::kGroupType, 0.11, -0.05,
                          0.03 * (i % 4), Vector(0.5, -0.25, 0.125 * (i % 3)),
                          i % 2 == 0 ? 1.0625 : 0.9375, Vector(0.0625 * (i % 2), 0, 0)});
    return levels;
}

TEST(NodeWorldTransform, AgreesWithADoublePrecisionComposition) {
    const FixedVector3 none{};
    struct Case {
        const char* what;
        std::vector<Level> levels;  // root first
        // Largest error allowed per axis; deeper chains get more because rounding adds up from
        // level to level.
        double tolerance;
    } cases[] = {
        {"no parent",
         {{TTree::kGroupType, 0.6, -0.3, 1.2, Vector(4, -2, 7), 2.0, Vector(1, 1, 0)}},
         1e-3},
        {"below an instance, whose scale stops",
         {{TTree::kGroupType, 0.2, 0, 0, Vector(1, 0, 0), 1.5, none},
          {TTree::kInstanceType, 0, 0.9, 0, Vector(0, 2, 0), 3.0, Vector(0, 0, 1)},
          {TTree::kGroupType, 0, 0, 0.4, Vector(0, 0, 3), 0.5, none}},
         1e-3},
        {"an instance keeps its own scale",
         {{TTree::kGroupType, 0, 0, 0, Vector(0, 0, 0), 2.0, none},
          {TTree::kInstanceType, 0.3, 0.3, 0.3, Vector(1, 1, 1), 3.0, none}},
         1e-3},
        {"12 levels", DeepChain(12), 5e-3},
        {"60 levels", DeepChain(60), 2e-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TTree*> chain;
        for (const Level& level : c.levels) {
            auto* node = new TestNode("", level.type);
            Place(*node, level.a, level.b, level.g, level.position, level.scale, level.hotPoint);
            if (!chain.empty()) chain.back()->InsertLast(node, nullptr);
            chain.push_back(node);
        }
        TTree* leaf = chain.back();
        const Affine expected = ReferenceWorld(leaf);
        const TTransform& world = leaf->GetGlobalTransform();
        const Affine actual = AffineOf(world, true);
        // The origin compares the translations alone; the other two points also bring in rotation
        // and scale.
        for (const std::array<double, 3>& p :
             {std::array<double, 3>{0, 0, 0}, {1, 2, 3}, {-2, 0.5, 1}}) {
            const std::array<double, 3> want = expected.Map(p);
            const std::array<double, 3> got = actual.Map(p);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], c.tolerance) << "axis " << i;
        }
        // The rotation is rebuilt orthonormal.
        for (int column = 0; column < 3; ++column) {
            double length = 0;
            for (int row = 0; row < 3; ++row)
                length += std::pow(D(world.GetRotation().m[row][column]), 2);
            EXPECT_NEAR(std::sqrt(length), 1.0, 1e-4);
        }
        chain.front()->DeleteTree(nullptr);
    }
}

// R(A(B), C(D)), every world transform computed.
class NodeInvalidation : public testing::Test {
protected:
    void SetUp() override {
        for (const char* label : {"R", "A", "B", "C", "D"})
            nodes_.push_back(new TestNode(label, TTree::kGroupType, &log_));
        Node("R").InsertLast(&Node("A"), nullptr);
        Node("A").InsertLast(&Node("B"), nullptr);
        Node("R").InsertLast(&Node("C"), nullptr);
        Node("C").InsertLast(&Node("D"), nullptr);
        // Asking the two leaves computes A, C and R on the way, so each test starts with a fully
        // valid tree. The log is cleared last to drop what building the tree wrote.
        Node("B").GetGlobalTransform();
        Node("D").GetGlobalTransform();
        log_.clear();
    }
    void TearDown() override { Node("R").DeleteTree(nullptr); }

    TestNode& Node(const std::string& label) {
        for (TestNode* node : nodes_)
            if (node->label == label) return *node;
        throw std::logic_error(label);
    }
    std::vector<std::string> Invalidate(const std::string& label) {
        log_.clear();
        Node(label).InvalidateGlobalTransform();
        return log_;
    }
    FixedVector3 WorldPosition(const std::string& label) {
        return Node(label).GetGlobalTransform().GetPosition();
    }

    // The nodes hold a pointer to this log, so TearDown deletes them before the fixture's members
    // are destroyed.
    std::vector<std::string> log_;
    std::vector<TestNode*> nodes_;
};

TEST_F(NodeInvalidation, StopsAtInvalidSubtreesAndReachesRecomputedNodesAgain) {
    using Log = std::vector<std::string>;
    // Children are noted before their parent. A node already invalid notes itself but does not
    // pass the call down, so the second call logs R alone. Asking B again makes B, A and R valid
    // but not C and D: the next call goes through A to B, yet ends at C, and D is missing.
    EXPECT_EQ(Invalidate("R"), (Log{"global B", "global A", "global D", "global C", "global R"}));
    EXPECT_EQ(Invalidate("R"), (Log{"global R"}));
    Node("B").GetGlobalTransform();
    EXPECT_EQ(Invalidate("R"), (Log{"global B", "global A", "global C", "global R"}));
    EXPECT_EQ(Invalidate("A"), (Log{"global A"}));
}

TEST_F(NodeInvalidation, WorldTransformsFollowEveryMove) {
    Place(Node("B"), 0, 0, 0, Vector(0, 0, 1));
    // Reading B in each round leaves it with a computed transform, which the next move of R, two
    // levels up, must drop. Whole numbers are exact in fixed point, so Equal needs no tolerance.
    for (double x : {1.0, 2.0, -3.0}) {
        Place(Node("R"), 0, 0, 0, Vector(x, 0, 0));
        FixedVector3 expected = Vector(x, 0, 1);
        FixedVector3 got = WorldPosition("B");
        EXPECT_TRUE(got.Equal(&expected)) << x;
    }
    // A move of a node inside an invalid subtree is seen too.
    Node("R").InvalidateGlobalTransform();
    Place(Node("A"), 0, 0, 0, Vector(0, 5, 0));
    FixedVector3 expected = Vector(-3, 5, 1);
    FixedVector3 got = WorldPosition("B");
    EXPECT_TRUE(got.Equal(&expected));
}

TEST(NodeSetGlobalTransform, KeepsTheLocalRotationOfAMoveBitForBit) {
    struct Case {
        const char* what;
        int16_t mode;
        bool sameRotation;  // the target keeps the current world rotation
        // True if the local rotation must keep identical bits, which a trip through world space
        // and back could lose to rounding.
        bool keepsRotation;
    } cases[] = {
        {"mode 1 with another rotation", 1, false, true},
        {"mode 0 with the same rotation", 0, true, true},
        {"mode 0 with another rotation", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = new TestNode;
        auto* node = new TestNode;
        parent->InsertLast(node, nullptr);
        Place(*parent, 0.3, 0.2, 0.1, Vector(1, 2, 3), 1.5);
        Place(*node, 0.7, -0.4, 0.25, Vector(2, 0, 1));
        const FixedMatrix3 localRotation = node->GetTransform().GetRotation();

        // The target starts as the current world transform, so a case differs from it in position
        // and, where asked, in rotation.
        TTransform target(node->GetGlobalTransform());
        if (!c.sameRotation) target.SetAngles(FixedFromDoubleUnchecked(1.0), 0, 0, true);
        target.SetPosition(Vector(-4, 6, 0.5));
        node->SetGlobalTransform(target, c.mode);

        EXPECT_EQ(node->GetTransform().GetRotation().Equal(&localRotation), c.keepsRotation);
        const TTransform& world = node->GetGlobalTransform();
        const Affine got = AffineOf(world, true);
        const Affine want = AffineOf(target, true);
        EXPECT_NEAR(got.t[0], want.t[0], 1e-2);
        EXPECT_NEAR(got.t[1], want.t[1], 1e-2);
        EXPECT_NEAR(got.t[2], want.t[2], 1e-2);
        // In mode 1 the local rotation stays, so the world matrix cannot match a target turned
        // another way; the position must still be reached.
        if (!c.keepsRotation) {
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.m[r][k], want.m[r][k], 1e-3);
        }
        parent->DeleteTree(nullptr);
    }
}

}  // namespace
