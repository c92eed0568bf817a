#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/geometry/FixedBBox.h"
#include "scene/transform/Transform.h"
#include "scene/tree/BoxNode.h"
#include "scene/tree/Group.h"
#include "tests/scene/AnimationTestSupport.h"

namespace group_test {

inline FixedNumber F(double value) {
    return FixedNumber(static_cast<int32_t>(std::lround(value * 65536)));
}

inline FixedVector3 V(double x, double y, double z) {
    return {F(x), F(y), F(z)};
}

inline FixedBBox3 Box(FixedVector3 min, FixedVector3 max) {
    FixedBBox3 box;
    box.Set(&min, &max);
    return box;
}

// Turned by a about z, then moved to the position.
inline TTransform Placement(FixedVector3 position, double a = 0) {
    TTransform t;
    t.SetAngles(F(a), F(0), F(0), true);
    t.SetPosition(position);
    return t;
}

// Equal to within a few units of the last place of 16.16.
inline void ExpectBox(const FixedBBox3& actual, const FixedBBox3& expected, int32_t tolerance = 4) {
    const FixedVector3* a[] = {&actual.min, &actual.max};
    const FixedVector3* e[] = {&expected.min, &expected.max};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(a[i]->x.raw, e[i]->x.raw, tolerance) << (i ? "max" : "min") << " x";
        EXPECT_NEAR(a[i]->y.raw, e[i]->y.raw, tolerance) << (i ? "max" : "min") << " y";
        EXPECT_NEAR(a[i]->z.raw, e[i]->z.raw, tolerance) << (i ? "max" : "min") << " z";
    }
}

inline FixedBBox3 BoxOf(TTree& node, int16_t flag = 0) {
    FixedBBox3 box;
    node.GetBBox(box, flag);
    return box;
}

struct TreeDeleter {
    void operator()(TTree* node) const {
        if (node->GetParent() == nullptr) node->DeleteTree(nullptr);
    }
};
// Owns a node with its subtree.
template <typename Node>
using Owned = std::unique_ptr<Node, TreeDeleter>;

inline Owned<TGroup> NewGroup() {
    return Owned<TGroup>(CreateGroup());
}

// A box node of the box under the parent, placed.
inline TBoxNode* AddBoxNode(TTree* parent, const FixedBBox3& box, const TTransform& placement) {
    TBoxNode* node = CreateBoxNode();
    node->SetBox(box);
    node->SetTransform(placement);
    parent->InsertLast(node, nullptr);
    return node;
}

inline TGroup* AddGroup(TTree* parent, const TTransform& placement) {
    TGroup* group = CreateGroup();
    group->SetTransform(placement);
    parent->InsertLast(group, nullptr);
    return group;
}

// The program's resources and the test animation module's layer; the icon cache that
// groups fill is dropped after each test.
class GroupTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace group_test
