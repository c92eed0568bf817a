/*
 * Checks the shading side of a group: flags derived from its own domain, bounds handed to the
 * domain's mapping, copying, and the animation parameter declared for the domain. Flags and bounds
 * are cached separately and each has its own call that drops it, so the tests change the source
 * first, confirm the old answer, and then invalidate. The last test covers box nodes, which take
 * no animation data and ignore a given name.
 */
#include <string>
#include <vector>

#include "foundation/resources/ResourceStrings.h"
#include "scene/SceneModelContext.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/scene/tree/GroupTestSupport.h"

namespace {

using namespace group_test;

void GiveMapping(T3DObject& object, int32_t kind, int32_t facesOrAxis) {
    TShadingDomain domain;
    domain.GetMapping().SetMapping(kind, facesOrAxis);
    // The local domain ends with this function, so the group must hold a domain of its own
    // afterwards.
    object.SetOwnShadingDomainFrom(&domain);
}

TEST_F(GroupTest, ShadingFlagsComeFromTheOwnDomainAndAreKept) {
    Owned<TGroup> group = NewGroup();
    EXPECT_EQ(group->GetShadingFlags().constant, 1) << "no domain: the defaults";
    EXPECT_EQ(group->GetShadingFlags().needsUV, 0);

    // The flags were already read above and are cached, so neither the mapping nor the new shape
    // shows until the cache is dropped.
    GiveMapping(*group, TShadingDomainMapping::kBox, TShadingDomainMapping::kFacePlusZ);
    group->GetOwnShadingDomain()->AddShadingShape(new TRectShape);
    EXPECT_EQ(group->GetShadingFlags().constant, 1) << "kept until the cache is dropped";
    group->InvalidateShadingCache();
    EXPECT_EQ(group->GetShadingFlags().constant, 0);
    EXPECT_EQ(group->GetShadingFlags().needsUV, 1);
}

TEST_F(GroupTest, TheBoundsBecomeTheMappingBox) {
    Owned<TGroup> group = NewGroup();
    GiveMapping(*group, TShadingDomainMapping::kSpherical, TShadingDomainMapping::kAxisZ);
    TBoxNode* node = AddBoxNode(group.get(), Box(V(0, 0, 0), V(2, 2, 2)), Placement(V(1, 0, 0)));
    EXPECT_TRUE(group->AreBoundsDirty());
    // The node's 0..2 box moved by 1 along x gives 1..3. UpdateBounds also passes this box to the
    // mapping, which is read back below.
    ExpectBox(group->UpdateBounds(false), Box(V(1, 0, 0), V(3, 2, 2)));
    EXPECT_FALSE(group->AreBoundsDirty());
    FixedBBox3 mapped;
    group->GetOwnShadingDomain()->GetMapping().GetMappingBox(&mapped);
    ExpectBox(mapped, Box(V(1, 0, 0), V(3, 2, 2)));

    node->SetBox(Box(V(0, 0, 0), V(4, 4, 4)));
    ExpectBox(group->UpdateBounds(false), Box(V(1, 0, 0), V(3, 2, 2)));  // kept
    group->Invalidate();
    EXPECT_TRUE(group->AreBoundsDirty());
    // With the larger node box, x runs from 1 to 1 + 4 = 5.
    ExpectBox(group->UpdateBounds(false), Box(V(1, 0, 0), V(5, 4, 4)));
    group->GetOwnShadingDomain()->GetMapping().GetMappingBox(&mapped);
    ExpectBox(mapped, Box(V(1, 0, 0), V(5, 4, 4)));
}

TEST_F(GroupTest, ACopyHasItsOwnDomainTheOpenFlagAndTheBox) {
    Owned<TGroup> group = NewGroup();
    GiveMapping(*group, TShadingDomainMapping::kCylindrical, TShadingDomainMapping::kAxisY);
    group->SetOpen(false);
    group->SetBBox(Box(V(-3, -3, -3), V(2, 2, 2)));
    // Cleans the source's bounds, so the dirty bounds found on the copy are not simply the
    // source's state carried over.
    group->UpdateBounds(false);
    group->SetName(RString255("Crate"));

    Owned<TGroup> copy(static_cast<TGroup*>(group->Clone(1, nullptr)));
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_TRUE(copy->IsBoxValid());
    ExpectBox(BoxOf(*copy), Box(V(-3, -3, -3), V(2, 2, 2)));
    EXPECT_TRUE(copy->AreBoundsDirty());
    EXPECT_TRUE(copy->IsRenamable());
    RString255 name;
    copy->GetName(name);
    EXPECT_EQ(std::string(name.GetBuffer()), "Crate");
    ASSERT_NE(copy->GetOwnShadingDomain(), nullptr);
    // Two distinct domains of the same kind: changing or deleting one must not affect the other.
    EXPECT_NE(copy->GetOwnShadingDomain(), group->GetOwnShadingDomain());
    EXPECT_EQ(copy->GetOwnShadingDomain()->GetMappingKind(), TShadingDomainMapping::kCylindrical);

    // A source without a domain takes the target's away.
    Owned<TGroup> bare = NewGroup();
    // The target is overwritten with the state of the source, so it also becomes open, as a new
    // group is.
    bare->CopyTo(copy.get());
    EXPECT_EQ(copy->GetOwnShadingDomain(), nullptr);
    EXPECT_TRUE(copy->IsOpen());
}

TEST_F(GroupTest, AGroupDeclaresItsDomainAfterTheNodesParametersAndDisablesIt) {
    StartUp(true);
    Owned<TGroup> group = NewGroup();
    GiveMapping(*group, TShadingDomainMapping::kBox, TShadingDomainMapping::kFacePlusX);
    group->GetTimeBased().EnsureData(true);
    ASSERT_TRUE(group->GetTimeBased().HasAnimData());
    const NodeParamIndexes& indexes = GetSceneModelContext().nodeParams;
    EXPECT_EQ(indexes.shadingDomain, indexes.behaviours + 1);
    const TestAnimLog& log = CallLog();
    int32_t declared = -1;
    int32_t disabled = -1;
    // The count is checked against the capacity as well, so the loop stays inside the stored calls
    // even if more were counted.
    for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i) {
        const TestAnimCall& call = log.calls[i];
        // Other objects write to the same log; calls that are not for this group are skipped.
        if (call.timeBased != &group->GetTimeBased()) continue;
        if (std::string(call.name) == "SetParamGroup") declared = i;
        if (std::string(call.name) == "EnableParam" && call.n == indexes.shadingDomain)
            disabled = i;
    }
    EXPECT_GE(declared, 0);
    // Both start at -1, so being later than a found declaration also proves that the second call
    // was made.
    EXPECT_GT(disabled, declared) << "the domain is declared last, then disabled";
}

TEST_F(GroupTest, ABoxNodeIsNeverAnimatedAndNamedByTheProgram) {
    StartUp(true);
    Owned<TBoxNode> node(CreateBoxNode());
    node->GetTimeBased().EnsureData(true);
    EXPECT_FALSE(node->GetTimeBased().HasAnimData());

    RString255 expected;
    ReadResourceString(expected, 8001, 6);
    // Guards the comparison below, which two empty names would satisfy.
    EXPECT_GT(expected.GetByteLength(), 0);
    node->SetName(RString255("Mine"));
    RString255 name;
    node->GetName(name);
    EXPECT_EQ(std::string(name.GetBuffer()), std::string(expected.GetBuffer()));

    // The constant is a raw 16.16 number, converted here because V takes plain doubles.
    const double half = TBoxNode::kDefaultHalfSize / 65536.0;
    ExpectBox(BoxOf(*node), Box(V(-half, -half, -half), V(half, half, half)), 0);
    EXPECT_EQ(node->GetType(), 16);
    EXPECT_TRUE(node->IsClosed());
    EXPECT_FALSE(node->IsOpen());
    EXPECT_EQ(node->GetIconID(), 0);
    EXPECT_FALSE(node->IsRenamable());

    node->SetBox(Box(V(0, 0, 0), V(1, 2, 3)));
    Owned<TBoxNode> copy(static_cast<TBoxNode*>(node->Clone(1, nullptr)));
    ExpectBox(BoxOf(*copy), Box(V(0, 0, 0), V(1, 2, 3)), 0);
}

}  // namespace
