#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "tests/scene/tree/NodeTestSupport.h"
#include "tests/support/scene/TestDeformer.h"

namespace {

using node_test::Place;
using node_test::TestNode;
using node_test::Vector;

double D(FixedNumber value) {
    return value.raw / 65536.0;
}

// A node with a box of its own, which notes whether its deformer was attached when the
// box was taken.
class BoxedNode : public TestNode {
public:
    using TestNode::TestNode;
    void GetBBox(FixedBBox3& box, int16_t) override {
        box = this->box;
        deformedWhenBoxed = GetDeformer() != nullptr;
    }
    void Invalidate() override { TTree::Invalidate(); }

    FixedBBox3 box{Vector(-1, -1, -1), Vector(1, 1, 1)};
    bool deformedWhenBoxed = false;
};

FixedVector3 ThroughChain(PointerList& chain, FixedVector3 p) {
    for (int32_t i = 1; i <= chain.Count(); ++i) {
        FixedVector3 out = p;
        static_cast<TDeformerComponent*>(chain.At(i))->DeformPoint(p, out);
        p = out;
    }
    return p;
}

void ExpectPoint(const FixedVector3& got, double x, double y, double z) {
    EXPECT_NEAR(D(got.x), x, 1e-3);
    EXPECT_NEAR(D(got.y), y, 1e-3);
    EXPECT_NEAR(D(got.z), z, 1e-3);
}

// Deformer chains of a node N below an instance I below a group G, each placed by a
// translation; the chain takes a point of N's coordinates through every deformation and
// back into them. The instance, being no group, neither deforms nor scales the frames.
TEST(NodeDeformerTest, ChainsCollectTheDeformationsAboveTheNode) {
    struct Level {
        FixedVector3 position;
        FixedVector3 scale;
        bool deformer;  // a deformer moving points by (0, 0, 1)
    };
    const FixedVector3 unit = Vector(1, 1, 1);
    const FixedVector3 wide = Vector(2, 1, 1);
    struct Case {
        const char* what;
        Level g, i, n;
        int32_t count;   // 0 for no chain
        double x, y, z;  // where (1, 1, 1) goes
    };
    const Case cases[] = {
        {"nothing deforms",
         {Vector(5, 0, 0), unit, false},
         {Vector(0, 1, 0), unit, true},
         {Vector(1, 0, 0), unit, false},
         0,
         1,
         1,
         1},
        {"the node's own deformer",
         {Vector(5, 0, 0), unit, false},
         {Vector(0, 1, 0), unit, false},
         {Vector(1, 0, 0), unit, true},
         1,
         1,
         1,
         2},
        {"the node's own scale, whatever its place",
         {Vector(5, 0, 0), unit, false},
         {Vector(0, 1, 0), unit, false},
         {Vector(1, 0, 0), wide, false},
         1,
         2,
         1,
         1},
        // (1, 1, 1) is (2, 2, 1) in G's frame, (4, 2, 1) once scaled: (3, 1, 1) back in N's.
        {"a moved node below a scaled group",
         {Vector(5, 0, 0), wide, false},
         {Vector(0, 1, 0), unit, false},
         {Vector(1, 0, 0), unit, false},
         3,
         3,
         1,
         1},
        {"an unmoved node below a scaled group",
         {Vector(5, 0, 0), wide, false},
         {Vector(0, 0, 0), unit, false},
         {Vector(0, 0, 0), unit, false},
         1,
         2,
         1,
         1},
        // Own deformer to (1, 1, 2); (2, 2, 2) in G's frame, (2, 2, 3) deformed by G.
        {"the node's deformer first, then the group's",
         {Vector(5, 0, 0), unit, true},
         {Vector(0, 1, 0), unit, false},
         {Vector(1, 0, 0), unit, true},
         4,
         1,
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* g = new BoxedNode("G", TTree::kGroupType);
        auto* i = new BoxedNode("I", TTree::kInstanceType);
        auto* n = new BoxedNode("N", TTree::kInstanceType);
        g->InsertLast(i, nullptr);
        i->InsertLast(n, nullptr);
        TestDeformer shift(Vector(0, 0, 1));
        for (auto [node, level] : {std::pair{g, c.g}, {i, c.i}, {n, c.n}}) {
            Place(*node, 0, 0, 0, level.position, node == i ? 3.0 : 1.0);
            node->SetXYZScaling(level.scale);
            if (level.deformer) node->SetDeformer(&shift);
        }
        n->InvalidateGlobalTransform();
        PointerList* chain = n->GetDeformerChain();
        if (c.count == 0) {
            EXPECT_EQ(chain, nullptr);
        } else {
            ASSERT_NE(chain, nullptr);
            EXPECT_EQ(chain->Count(), c.count);
            ExpectPoint(ThroughChain(*chain, Vector(1, 1, 1)), c.x, c.y, c.z);
            // The chain holds copies.
            for (int32_t k = 1; k <= chain->Count(); ++k) {
                EXPECT_NE(chain->At(k), n->GetDeformer());
                EXPECT_NE(chain->At(k), g->GetDeformer());
            }
        }
        // Taking the deformers and scales away leaves nothing to collect.
        for (BoxedNode* node : {g, i, n}) {
            node->SetDeformer(nullptr);
            node->SetXYZScaling(unit);
        }
        n->InvalidateGlobalTransform();
        EXPECT_EQ(n->GetDeformerChain(), nullptr);
        g->DeleteTree(nullptr);
    }
}

// The box a deformer gets is the node's box without the deformer, before the per-axis
// scale: both corners divided by it, so a centred box stays centred.
TEST(NodeDeformerTest, TheDeformBoxUndoesThePerAxisScale) {
    struct Case {
        const char* what;
        FixedVector3 min, max, scale;
        FixedVector3 wantMin, wantMax;
    };
    const Case cases[] = {
        {"unit scale", Vector(-2, -1, 0), Vector(2, 1, 4), Vector(1, 1, 1), Vector(-2, -1, 0),
         Vector(2, 1, 4)},
        {"centred", Vector(-4, -1, -1), Vector(4, 1, 1), Vector(2, 1, 1), Vector(-2, -1, -1),
         Vector(2, 1, 1)},
        {"off the origin", Vector(0, 0, 0), Vector(4, 2, 2), Vector(2, 0.5, 1), Vector(0, 0, 0),
         Vector(2, 4, 2)},
        {"a mirroring scale", Vector(-1, 0, 0), Vector(3, 1, 1), Vector(-2, 1, 1),
         Vector(-1.5, 0, 0), Vector(0.5, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxedNode node;
        node.box = FixedBBox3{c.min, c.max};
        node.SetXYZScaling(c.scale);
        TestDeformer source;
        node.SetDeformer(&source);
        auto* deformer = static_cast<TDeformerComponent*>(node.GetDeformer());
        ASSERT_NE(deformer, nullptr);
        EXPECT_NE(deformer, &source);
        EXPECT_FALSE(node.deformedWhenBoxed);
        ExpectPoint(deformer->GetBoxMin(), D(c.wantMin.x), D(c.wantMin.y), D(c.wantMin.z));
        ExpectPoint(deformer->GetBoxMax(), D(c.wantMax.x), D(c.wantMax.y), D(c.wantMax.z));
        ExpectPoint(node.GetDeformBox().min, D(c.wantMin.x), D(c.wantMin.y), D(c.wantMin.z));
    }
}

TEST(NodeDeformerTest, TheDeformBoxIsKeptUntilInvalidate) {
    BoxedNode node;
    node.box = FixedBBox3{Vector(-1, -2, -3), Vector(1, 2, 3)};
    TestDeformer source;
    node.SetDeformer(&source);
    EXPECT_EQ(node.GetDeformer()->GetLargestSide().raw, FixedFromDoubleUnchecked(6).raw);
    ExpectPoint(node.GetDeformBox().min, -1, -2, -3);
    node.box = FixedBBox3{Vector(0, 0, 0), Vector(1, 1, 1)};
    ExpectPoint(node.GetDeformBox().min, -1, -2, -3);
    node.Invalidate();
    ExpectPoint(node.GetDeformBox().min, 0, 0, 0);
    // The deformer came back after the box was taken; a copy keeps its box.
    ASSERT_NE(node.GetDeformer(), nullptr);
    std::unique_ptr<TTreeBase> copy(node.Clone(1, nullptr));
    TDeformerComponent* copied = static_cast<TTree*>(copy.get())->GetDeformer();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, node.GetDeformer());
    ExpectPoint(copied->GetBoxMax(), 1, 2, 3);
}

}  // namespace
