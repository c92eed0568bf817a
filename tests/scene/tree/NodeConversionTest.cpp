/*
 * Checks the conversion between old-format values, kept in conversion records, and the transforms
 * and per-axis scales that nodes hold themselves. The fixture builds small labelled trees,
 * ConvertOldNode works on them from the root, and the results are compared as a shape string and
 * as placements. Expected placements are composed separately in double precision, so the
 * fixed-point composition is not checked against itself. Two tests go the other way, where
 * CreateConversionRecords has to come before PrepareOldNode and FreeConversionRecords comes last.
 * Conversion may move and delete nodes, so expectations that need the old tree are gathered before
 * it runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "scene/tree/NodeConversion.h"
#include "tests/scene/tree/NodeTestSupport.h"

namespace {

using node_test::Vector;

constexpr int16_t kGroup = TTree::kGroupType;
// Stands for any non-group node. Such a node can still have children, as O and Z do in the tests
// below.
constexpr int16_t kLeaf = TTree::kBoxNodeType;

// The fixed-point format has 16 fraction bits, so a raw value of 98304 gives 1.5.
double D(FixedNumber value) {
    return value.raw / 65536.0;
}

FixedVector3 Unit() {
    return {kFixedOne, kFixedOne, kFixedOne};
}

// p -> m p + t in double precision.
struct Affine {
    std::array<std::array<double, 3>, 3> m{};
    std::array<double, 3> t{};

    // Applies b first and then this one: m (b.m p + b.t) + t. The outer placement is therefore the
    // object and the inner one the argument; swapping them gives a different result once rotations
    // are involved. The sums rely on the matrix starting at zero.
    Affine After(const Affine& b) const {
        Affine result;
        for (int r = 0; r < 3; ++r) {
            result.t[r] = t[r];
            for (int c = 0; c < 3; ++c) {
                result.t[r] += m[r][c] * b.t[c];
                for (int k = 0; k < 3; ++k) result.m[r][c] += m[r][k] * b.m[k][c];
            }
        }
        return result;
    }
};

// position + scale * R (p - hot point).
Affine AffineOf(const TTransform& transform) {
    const double scale = D(transform.GetScale());
    const FixedVector3 position = transform.GetPosition();
    const FixedVector3& hot = transform.GetHotPoint();
    const double p[3] = {D(position.x), D(position.y), D(position.z)};
    const double h[3] = {D(hot.x), D(hot.y), D(hot.z)};
    Affine result;
    for (int r = 0; r < 3; ++r) {
        result.t[r] = p[r];
        for (int c = 0; c < 3; ++c) {
            result.m[r][c] = scale * D(transform.GetRotation().m[r][c]);
            // Uses the matrix entry set just above, which already includes the scale, so the hot
            // point is scaled and rotated before it is taken off the position. With scale 2, no
            // rotation, position 5 and hot point 1 on an axis, the translation there is 3.
            result.t[r] -= result.m[r][c] * h[c];
        }
    }
    return result;
}

void ExpectNear(const Affine& actual, const Affine& expected, const std::string& label) {
    for (int r = 0; r < 3; ++r) {
        // The translation gets a wider tolerance than the matrix, because matrix errors enter it
        // multiplied by hot points and by the positions of inner nodes.
        EXPECT_NEAR(actual.t[r], expected.t[r], 5e-3) << label << " row " << r;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 2e-3) << label << " " << r << c;
    }
}

void ExpectNear(const FixedVector3& actual, const FixedVector3& expected,
                const std::string& label) {
    EXPECT_NEAR(D(actual.x), D(expected.x), 1e-3) << label;
    EXPECT_NEAR(D(actual.y), D(expected.y), 1e-3) << label;
    EXPECT_NEAR(D(actual.z), D(expected.z), 1e-3) << label;
}

// The angles (radians), position, uniform scale and hot point of a transform.
struct Placement {
    // The tests fill this by position, so the order of the fields matters: three angles, position,
    // scale, hot point. Values left off the end fall back to scale one and a hot point at the
    // origin.
    double a = 0, b = 0, g = 0;
    FixedVector3 position{};
    double scale = 1.0;
    FixedVector3 hotPoint{};

    void To(TTransform& transform) const {
        transform.SetAngles(FixedFromDoubleUnchecked(a), FixedFromDoubleUnchecked(b),
                            FixedFromDoubleUnchecked(g), true);
        transform.SetPosition(position);
        transform.SetScale(FixedFromDoubleUnchecked(scale));
        transform.SetHotPoint(hotPoint);
    }
};

// A node that notes its deletion.
class Node final : public node_test::TestNode {
public:
    Node(std::string label, int16_t type, std::vector<std::string>* deleted)
        : TestNode(std::move(label), type), deleted_(deleted) {}
    // Runs before the base part is destroyed, so the label is still there to be noted. The list
    // belongs to the fixture and has to outlive the node.
    ~Node() override { deleted_->push_back(label); }

private:
    std::vector<std::string>* deleted_;
};

// Writes a node's label followed by its children in sibling order, as in "U(G(A),S(B))"; a node
// without children gets no brackets. The casts require that the whole tree consists of this file's
// Node.
std::string Shape(TTree* node) {
    std::string text = static_cast<Node*>(node)->label;
    if (node->GetFirstChild() == nullptr) return text;
    text += "(";
    for (TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling()) {
        if (child != node->GetFirstChild()) text += ",";
        text += Shape(static_cast<TTree*>(child));
    }
    return text + ")";
}

// Trees of labelled nodes under a root group "U" whose records hold old-format values, with
// each node's local transform the old one, as a reader of old files leaves them.
class NodeConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = Add("U", kGroup, "");
        root_->CreateConversionRecord();
    }
    void TearDown() override {
        // Deletes the whole tree from the root. The label map only refers to nodes and frees none
        // of them.
        if (root_ != nullptr) root_->DeleteTree(nullptr);
    }

    Node* Add(const std::string& label, int16_t type, const std::string& parent) {
        auto* node = new Node(label, type, &deleted_);
        nodes_[label] = node;
        // A parent has to be added before its children, since an unknown label makes the lookup
        // throw. An empty parent leaves the node outside any tree, which is how the root is made.
        if (!parent.empty()) nodes_.at(parent)->InsertLast(node, nullptr);
        return node;
    }
    Node* AddOld(const std::string& label, int16_t type, const std::string& parent,
                 const Placement& placement, FixedVector3 oldScale = Unit()) {
        Node* node = Add(label, type, parent);
        node->CreateConversionRecord();
        TConversionRecord* record = node->GetConversionRecord();
        placement.To(record->transform);
        // The old scale goes into the record only; the node's own per-axis scale is left for the
        // conversion to set.
        record->oldScale = oldScale;
        node->SetTransform(record->transform);
        return node;
    }
    Node& At(const std::string& label) { return *nodes_.at(label); }

    // The old world placement: the old transforms of the ancestors and of the node composed.
    Affine OldWorld(const std::vector<std::string>& path) {
        // The path runs from the outermost ancestor down to the node, and each step is composed on
        // the inside. Per-axis old scales are not part of the result, so tests compare those
        // separately.
        Affine world = AffineOf(At(path.front()).GetConversionRecord()->transform);
        for (size_t i = 1; i < path.size(); ++i)
            world = world.After(AffineOf(At(path[i]).GetConversionRecord()->transform));
        return world;
    }

    Node* root_ = nullptr;
    std::map<std::string, Node*> nodes_;
    std::vector<std::string> deleted_;
};

TEST_F(NodeConversionTest, CurrentFormatNodesAreLeftAsTheyAre) {
    // A current-format tree: every node read its own transform, some of them scaled.
    AddOld("G", kGroup, "U", {0.3, 0, 0, Vector(1, 2, 3), 2.0, Vector(1, 0, 0)});
    AddOld("A", kLeaf, "G", {0, 0.7, 0, Vector(-4, 0, 1)});
    AddOld("S", kGroup, "U", {0, 0, 1.1, Vector(0, 5, 0)}, Vector(2, 3, 4));
    AddOld("B", kLeaf, "S", {0.2, 0.1, 0, Vector(1, 1, 1), 0.5});
    At("S").SetXYZScaling(Vector(2, 0.5, 1));
    std::map<std::string, TTransform> before;
    for (auto& [label, node] : nodes_) {
        // Turns off the old-format mark that the records would otherwise act on. S shows the
        // difference: its record holds the scale (2, 3, 4), yet it must keep its own (2, 0.5, 1).
        // The root can be included because SetUp gave it a record too.
        node->GetConversionRecord()->oldFormat = 0;
        before.emplace(label, node->GetStoredLocalTransform());
    }

    ConvertOldNode(root_);

    ASSERT_EQ(Shape(root_), "U(G(A),S(B))");
    for (auto& [label, node] : nodes_) {
        EXPECT_TRUE(node->GetStoredLocalTransform().IsEqual(before.at(label))) << label;
        FixedVector3 scale;
        node->GetXYZScaling(scale);
        FixedVector3 expected = label == "S" ? Vector(2, 0.5, 1) : Unit();
        EXPECT_TRUE(scale.Equal(&expected)) << label;
    }
}

TEST_F(NodeConversionTest, OldNodesKeepTheirPlaceAndWorldPlacement) {
    // Rotated, moved, scaled nodes with hot points, below groups and a non-group, without
    // per-axis scales.
    root_->GetConversionRecord()->transform.SetPosition(Vector(10, 0, 0));
    // The root did not come from AddOld, so its own transform has to be brought into line with its
    // record by hand.
    root_->SetTransform(root_->GetConversionRecord()->transform);
    AddOld("G", kGroup, "U", {0.3, -0.2, 0.1, Vector(1, 2, 3), 2.0, Vector(1, 0, -1)});
    AddOld("H", kGroup, "G", {0, 0.9, 0, Vector(-2, 0, 0.5), 0.5});
    AddOld("A", kLeaf, "H", {1.2, 0, 0.4, Vector(0, 0, 4), 1.5, Vector(0.5, 0.5, 0)});
    AddOld("O", kLeaf, "G", {0, 0, -0.6, Vector(3, -1, 0)});
    AddOld("P", kLeaf, "O", {0.5, 0.5, 0.5, Vector(0, 1, 0), 1.0, Vector(0, 0, 2)});

    ConvertOldNode(root_);

    ASSERT_EQ(Shape(root_), "U(G(H(A),O(P)))");
    const std::vector<std::vector<std::string>> paths = {
        {"U", "G"}, {"U", "G", "H"}, {"U", "G", "H", "A"}, {"U", "G", "O"}, {"U", "G", "O", "P"}};
    for (const auto& path : paths) {
        // Uniform scales multiply down the path: for A they are 2, 0.5 and 1.5, so its world scale
        // stays 1.5.
        ExpectNear(AffineOf(At(path.back()).GetGlobalTransform()), OldWorld(path), path.back());
        FixedVector3 scale;
        At(path.back()).GetXYZScaling(scale);
        ExpectNear(scale, Unit(), path.back());
    }
    EXPECT_TRUE(deleted_.empty());
}

TEST_F(NodeConversionTest, OldScalesBecomePerAxisScales) {
    // The old scales above a node reach it through its non-group ancestors only; the hot
    // point is stored divided by the scale and comes back multiplied.
    AddOld("G", kGroup, "U", {0, 0, 0, Vector(1, 0, 0), 1.0, Vector(1, 1, 1)}, Vector(2, 1, 0.5));
    AddOld("A", kLeaf, "G", {0, 0, 0, Vector(0, 2, 0), 1.0, Vector(1, 2, 3)}, Vector(1, 3, 1));
    AddOld("O", kLeaf, "G", {0, 0, 0, Vector(0, 0, 1)}, Vector(0.5, 0.5, 0.5));
    AddOld("P", kLeaf, "O", {0, 0, 0, {}, 1.0, Vector(2, 2, 2)}, Vector(1, 1, 4));

    ConvertOldNode(root_);

    ASSERT_EQ(Shape(root_), "U(G(A,O(P)))");
    // Each entry holds the per-axis scale and then the hot point. G is a group, so its scale does
    // not reach A: A keeps (1, 3, 1), and its hot point (1, 2, 3) becomes (1, 6, 3). O is not a
    // group, so P gets 0.5 times (1, 1, 4), which is (0.5, 0.5, 2), and its hot point (2, 2, 2)
    // becomes (1, 1, 4) by that product, not by P's own scale.
    const std::map<std::string, std::pair<FixedVector3, FixedVector3>> expected = {
        {"G", {Vector(2, 1, 0.5), Vector(2, 1, 0.5)}},
        {"A", {Vector(1, 3, 1), Vector(1, 6, 3)}},
        {"O", {Vector(0.5, 0.5, 0.5), {}}},
        {"P", {Vector(0.5, 0.5, 2), Vector(1, 1, 4)}},
    };
    for (const auto& [label, scaleAndHotPoint] : expected) {
        FixedVector3 scale;
        At(label).GetXYZScaling(scale);
        ExpectNear(scale, scaleAndHotPoint.first, label);
        ExpectNear(At(label).GetStoredLocalTransform().GetHotPoint(), scaleAndHotPoint.second,
                   label);
    }
}

TEST_F(NodeConversionTest, RotatedNodesMoveAboveScaledGroupsWhichEmptiedAreDeleted) {
    // S's per-axis scale cannot reach the rotated G: G moves under U and S, left without
    // children, goes. G then has a per-axis scale of its own, so its rotated child R moves
    // too and G goes, while the unrotated K stays below T.
    AddOld("X", kLeaf, "U", {});
    AddOld("S", kGroup, "U", {0, 0, 0, Vector(1, 1, 0)}, Vector(2, 2, 1));
    AddOld("G", kGroup, "S", {0.4, 0, 0, Vector(0, 1, 0), 1.0, Vector(0, 0, 1)});
    AddOld("R", kLeaf, "G", {0, 0.3, 0.2, Vector(2, 0, 0), 1.5});
    AddOld("T", kGroup, "U", {0, 0, 0, Vector(0, 0, 5)}, Vector(3, 1, 1));
    AddOld("K", kLeaf, "T", {0, 0, 0, Vector(1, 1, 1)});
    // Taken before converting, because the path goes through S and G, which will no longer exist
    // afterwards.
    const Affine oldR = OldWorld({"U", "S", "G", "R"});
    const Affine oldK = OldWorld({"U", "T", "K"});

    ConvertOldNode(root_);

    // Moved nodes are appended after the existing children of the new parent, so R ends up behind
    // T although its old group stood before T.
    ASSERT_EQ(Shape(root_), "U(X,T(K),R)");
    ASSERT_EQ(deleted_, (std::vector<std::string>{"S", "G"}));
    // The map would otherwise keep pointers to deleted nodes.
    nodes_.erase("S");
    nodes_.erase("G");
    ExpectNear(AffineOf(At("R").GetGlobalTransform()), oldR, "R");
    ExpectNear(AffineOf(At("K").GetGlobalTransform()), oldK, "K");
    // R carries the old scales of the groups it left.
    FixedVector3 scale;
    At("R").GetXYZScaling(scale);
    ExpectNear(scale, Vector(2, 2, 1), "R");
}

TEST_F(NodeConversionTest, AFailedConversionStillDeletesTheGroupsItEmptied) {
    // G moves out of S; W's scale, the product of its old scale and Z's, leaves 32 bits.
    AddOld("S", kGroup, "U", {}, Vector(2, 2, 1));
    AddOld("G", kLeaf, "S", {0.4, 0, 0});
    // Z is not a group, so its scale multiplies W's: 30000 times 30000 is 900,000,000, far above
    // the limit of just under 32768 that 16 integer bits allow. Each factor fits by itself, so the
    // failure arises only in the product.
    AddOld("Z", kLeaf, "U", {}, Vector(30000, 1, 1));
    AddOld("W", kLeaf, "Z", {}, Vector(30000, 1, 1));

    std::optional<CaughtFailure> failure = CatchFailure([&] { ConvertOldNode(root_); });

    // Zero stands in when nothing was raised, so a missing failure shows up as a mismatch and the
    // empty optional is not read.
    EXPECT_EQ(failure ? failure->code : 0, 32000);
    // S comes before Z, so G has already moved to the end of U when W fails. The tree must stay
    // whole, since TearDown still deletes it from the root.
    ASSERT_EQ(Shape(root_), "U(Z(W),G)");
    EXPECT_EQ(deleted_, std::vector<std::string>{"S"});
    nodes_.erase("S");
}

TEST_F(NodeConversionTest, WritingBelowAnIdentityUniverseStoresTheWorldPlacement) {
    Node* node = Add("A", kLeaf, "U");
    TTransform local;
    Placement{0.5, 0.1, 0, Vector(3, 4, 5), 2.0, Vector(2, 4, 6)}.To(local);
    node->SetTransform(local);
    node->SetXYZScaling(Vector(2, 4, 1));
    const TTransform world(node->GetGlobalTransform());

    CreateConversionRecords(root_);
    PrepareOldNode(root_, 4);
    // With 4 the record's transform stays at identity, although the node itself is placed; the
    // call with 3 is the one that fills it in.
    EXPECT_TRUE(node->GetConversionRecord()->transform.IsIdentity());
    PrepareOldNode(root_, 3);

    const TConversionRecord& record = *node->GetConversionRecord();
    ExpectNear(record.oldScale, Vector(2, 4, 1), "old scale");
    EXPECT_TRUE(record.transform.GetRotation().Equal(&world.GetRotation()));
    const FixedVector3 position = world.GetPosition();
    EXPECT_TRUE(record.transform.GetPosition().Equal(&position));
    EXPECT_EQ(record.transform.GetScale().raw, world.GetScale().raw);
    // The hot point is stored divided by the per-axis scale: (2, 4, 6) over (2, 4, 1) gives (1, 1,
    // 6).
    ExpectNear(record.transform.GetHotPoint(), Vector(1, 1, 6), "hot point");
    FreeConversionRecords(root_);
    EXPECT_EQ(node->GetConversionRecord(), nullptr);
    // The root's record came from SetUp, not only from the call above, and it has to go as well.
    EXPECT_EQ(root_->GetConversionRecord(), nullptr);
}

// A current-format tree: its nodes by label, each with its parent, local transform and
// per-axis scale. Rotations sit only where no per-axis scale lies below them, since such
// nodes would move.
struct NodeSpec {
    std::string label;
    int16_t type;
    std::string parent;
    Placement placement;
    FixedVector3 scale;
};

struct TreeCase {
    const char* name;
    std::vector<NodeSpec> nodes;
    // The expected shape is also the shape the specs build, since none of these nodes should move.
    // Specs list parents before their children, as Add looks the parent up by label.
    const char* shape;
};

TEST_F(NodeConversionTest, PreparedTreesConvertBackToTheirPlacements) {
    const std::vector<TreeCase> cases = {
        {"flat",
         {{"A", kLeaf, "U", {0.4, -0.3, 0.2, Vector(1, 2, 3), 1.5, Vector(1, 0, 2)}, Unit()},
          {"B", kLeaf, "U", {0, 0, 0, Vector(-5, 0, 1), 0.5, Vector(2, 2, 2)}, Vector(2, 4, 0.5)}},
         "U(A,B)"},
        {"rotated group",
         {{"G", kGroup, "U", {0.3, 0.2, -0.1, Vector(0, 4, 0), 2.0, Vector(1, 1, 0)}, Unit()},
          {"L",
           kLeaf,
           "G",
           {-0.5, 0, 0.8, Vector(1, 0, 0), 1.0, Vector(0, 2, 0)},
           Vector(1, 2, 1)}},
         "U(G(L))"},
        {"scaled groups and a non-group",
         {{"S", kGroup, "U", {0, 0, 0, Vector(3, 0, 0), 1.0, Vector(1, 1, 1)}, Vector(2, 1, 1)},
          {"M", kLeaf, "S", {0, 0, 0, Vector(0, 1, 0), 2.0, Vector(0, 0, 4)}, Vector(1, 1, 2)},
          {"O", kLeaf, "S", {0, 0, 0, Vector(0, 0, 1)}, Vector(2, 2, 2)},
          {"P", kLeaf, "O", {0, 0, 0, Vector(1, 1, 1)}, Unit()}},
         "U(S(M,O(P)))"},
        {"deep chain",
         {{"1", kGroup, "U", {0.1, 0, 0, Vector(1, 0, 0), 1.25}, Unit()},
          {"2", kGroup, "1", {0, 0.2, 0, Vector(0, 1, 0), 0.75}, Unit()},
          {"3", kGroup, "2", {0, 0, 0.3, Vector(0, 0, 1), 1.5, Vector(1, 0, 0)}, Unit()},
          {"4", kGroup, "3", {0.2, 0.1, 0, Vector(-1, 0, 0), 0.5}, Unit()},
          {"5", kLeaf, "4", {0, 0.4, 0.1, Vector(2, 2, 0), 1.0, Vector(0, 1, 1)}, Unit()}},
         "U(1(2(3(4(5)))))"},
    };
    for (const TreeCase& tree : cases) {
        SCOPED_TRACE(tree.name);
        // Called by hand to delete the previous tree, which in the first round is the one from
        // SetUp. The map then holds dead pointers and is cleared before a new root is added. The
        // last tree is left to the regular TearDown.
        TearDown();
        nodes_.clear();
        root_ = Add("U", kGroup, "");
        std::map<std::string, TTransform> locals;
        for (const NodeSpec& spec : tree.nodes) {
            Node* node = Add(spec.label, spec.type, spec.parent);
            TTransform local;
            spec.placement.To(local);
            node->SetTransform(local);
            node->SetXYZScaling(spec.scale);
            locals.emplace(spec.label, local);
        }

        CreateConversionRecords(root_);
        PrepareOldNode(root_, 3);
        // Read back as an old file gives them: the old transforms, no per-axis scales.
        for (auto& [label, node] : nodes_) {
            // Puts the recorded values into the nodes, the root included, so that the original
            // placements can only come back through the conversion and are not simply left over.
            node->SetTransform(node->GetConversionRecord()->transform);
            node->SetXYZScaling(Unit());
        }
        ConvertOldNode(root_);
        FreeConversionRecords(root_);

        ASSERT_EQ(Shape(root_), tree.shape);
        for (const NodeSpec& spec : tree.nodes) {
            Node& node = At(spec.label);
            const TTransform& local = locals.at(spec.label);
            ExpectNear(AffineOf(node.GetStoredLocalTransform()), AffineOf(local), spec.label);
            // Compared separately because the affine form folds the hot point into the
            // translation, where a wrong hot point could be hidden by a matching shift of the
            // position.
            ExpectNear(node.GetStoredLocalTransform().GetHotPoint(), local.GetHotPoint(),
                       spec.label + " hot point");
            FixedVector3 scale;
            node.GetXYZScaling(scale);
            // P under O shows why preparing must allow for non-group ancestors: converting
            // multiplies P's old scale by O's 2, so P returns to one only if 0.5 was recorded for
            // it.
            ExpectNear(scale, spec.scale, spec.label + " scale");
        }
    }
}

}  // namespace
