/*
 * Follows the bond between an instance and its master from joining to deletion. The tests cover
 * the name and mapping kind the instance takes from the master, cloning, the text form, deformed
 * copies and the moves a master passes on. The master's count of instances shows in several of
 * them who still holds on to it. In text the master is only a name, which the instance keeps until
 * it enters a scene that has a master so called.
 */
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "scene/SceneModelHooks.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/shading/ShadingDomain.h"
#include "scene/tree/Group.h"
#include "scene/tree/NodeLists.h"
#include "tests/scene/tree/InstanceTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using namespace instance_test;

std::string Written(TInstance& instance) {
    RMemoryStream stream;
    instance.WriteTo(stream);
    // The length comes from the write position, which the rewind below would lose.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

Owned<TPrimitiveInstance> ReadInstance(const std::string& text) {
    Owned<TPrimitiveInstance> instance = NewInstance();
    RMemoryStream stream(text.c_str());
    instance->ReadAfterToken(stream);
    return instance;
}

TEST_F(InstanceTest, AnEmptyOwnNameGivesTheMastersName) {
    auto master = NewMaster("Cube");
    Owned<TPrimitiveInstance> lone = NewInstance();
    // The fallback when there is neither an own name nor a master.
    EXPECT_EQ(NameOf(*lone), "given");

    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    EXPECT_EQ(NameOf(*instance), "Cube");
    instance->SetName(RString255("Mine"));
    EXPECT_EQ(NameOf(*instance), "Mine");
    // An empty string counts as no name, so the master's name comes through again.
    instance->SetName(RString255(""));
    EXPECT_EQ(NameOf(*instance), "Cube");
}

TEST_F(InstanceTest, AMasterIsJoinedOnceAndGivesAnUnsetMappingItsKind) {
    struct Case {
        const char* name;
        bool masterDomain;
        int32_t ownKind;
        int32_t expected;
    };
    // An unset kind is filled in at joining, with the master's kind or with spherical if the
    // master has no domain. A kind already set wins over both.
    const Case cases[] = {
        {"master's kind", true, TShadingDomainMapping::kUnset, TShadingDomainMapping::kBox},
        {"spherical without master domain", false, TShadingDomainMapping::kUnset,
         TShadingDomainMapping::kSpherical},
        {"a set kind stays", true, TShadingDomainMapping::kCylindrical,
         TShadingDomainMapping::kCylindrical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto master = NewMaster("M");
        if (c.masterDomain)
            master->GetOrCreateShadingDomain()->GetMapping().SetMapping(
                TShadingDomainMapping::kBox, TShadingDomainMapping::kFacePlusX);
        Owned<TPrimitiveInstance> instance = NewInstance();
        // Fetched before the join and read after it, so the kind has to change in this same domain
        // object.
        TShadingDomain* own = instance->GetOwnShadingDomain();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetMappingKind(), TShadingDomainMapping::kUnset);
        own->GetMapping().SetMapping(c.ownKind, TShadingDomainMapping::kAxisZ);
        instance->SetInstanciable(master.get());
        EXPECT_EQ(own->GetMappingKind(), c.expected);
        EXPECT_EQ(master->GetNbInstances(), 1);
    }

    auto first = NewMaster("first");
    auto second = NewMaster("second");
    Owned<TPrimitiveInstance> instance = NewInstance(first.get());
    // Joining the second master leaves the first without any extra call: the counts go from 1 and
    // 0 to 0 and 1.
    instance->SetInstanciable(second.get());
    EXPECT_EQ(first->GetNbInstances(), 0);
    EXPECT_EQ(second->GetNbInstances(), 1);
    // The instance is already on the master's list, and adding it twice is refused.
    EXPECT_EQ(FailureOf([&] { second->AddInstance(instance.get()); }), kFailGeneral);
    instance->SetInstanciable(nullptr);
    EXPECT_EQ(second->GetNbInstances(), 0);
    EXPECT_EQ(NameOf(*instance), "given");
}

TEST_F(InstanceTest, CopiesTogetherShareOneCopiedMaster) {
    auto master = NewMaster("M");
    Owned<TGroup> group(CreateGroup());
    TPrimitiveInstance* a = NewInstance(master.get()).release();
    TPrimitiveInstance* b = NewInstance(master.get()).release();
    group->InsertLast(a, nullptr);
    group->InsertLast(b, nullptr);
    a->SetURL(RString255("http://example.org/a"));
    a->SetURLKind(3);

    // Remembers the copy made for each master, so that the second instance finds the one made for
    // the first.
    CloneMap map;
    Owned<TTree> copy(static_cast<TTree*>(group->CloneTree(1, &map, nullptr)));
    auto* copyA = static_cast<TInstance*>(copy->GetFirstChild());
    auto* copyB = static_cast<TInstance*>(copyA->GetRightSibling());
    // The copied tree does not own its master, so the test takes it over here.
    std::unique_ptr<TInstanciableBase> copied(copyA->GetInstanciable());
    ASSERT_NE(copied.get(), nullptr);
    EXPECT_NE(copied.get(), master.get());
    EXPECT_EQ(copyB->GetInstanciable(), copied.get());
    EXPECT_EQ(map.Find(master.get()), copied.get());
    EXPECT_EQ(copied->GetNbInstances(), 2);
    RString255 url;
    copyA->GetURL(url);
    EXPECT_EQ(std::string(url.GetBuffer()), "http://example.org/a");
    EXPECT_EQ(copyA->GetURLKind(), 3);

    // Each alone, without a map: the copies show the very master.
    Owned<TTree> alone(static_cast<TTree*>(a->Clone(1, nullptr)));
    EXPECT_EQ(static_cast<TInstance*>(alone.get())->GetInstanciable(), master.get());
    // The two instances in the group and the single copy; those of the copied tree count on the
    // copied master.
    EXPECT_EQ(master->GetNbInstances(), 3);
    // The tree has to go first: copied is declared later and would otherwise be destroyed while
    // the instances still point to it.
    copy.reset();
    EXPECT_EQ(copied->GetNbInstances(), 0);
}

TEST_F(InstanceTest, DeletingListsAMasterNoneUsesOnce) {
    struct Case {
        const char* name;
        uint32_t usage;
        int32_t listed;
    };
    const Case cases[] = {{"unused", 0, 1}, {"still used", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto master = NewMaster("M");
        // The usage count alone decides the outcome here, as the count of instances drops to 0 in
        // both cases.
        master->SetUsageCount(c.usage);
        MasterList masters;
        // Delete frees the instance, so the smart pointer must have given it up.
        NewInstance(master.get()).release()->Delete(&masters);
        // The second deletion finds the master already listed and does not add it again.
        NewInstance(master.get()).release()->Delete(&masters);
        EXPECT_EQ(masters.Count(), c.listed);
        // The list counts from 1 and answers null for a place past its end.
        EXPECT_EQ(masters.At(1), c.listed != 0 ? master.get() : nullptr);
        EXPECT_EQ(master->GetNbInstances(), 0);
    }
}

TEST_F(InstanceTest, TheOwnFieldsReadBackAndTheMasterResolvesInTheScene) {
    auto master = NewMaster("Teapot");
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    instance->SetURL(RString255("http://example.org/teapot"));
    instance->SetURLKind(2);
    const std::string text = Written(*instance);
    // The text opens with the token of a primitive instance, and the own fields follow in the
    // order master name, URL, URL kind.
    ASSERT_EQ(text.rfind("inpr {", 0), 0u) << text;
    const size_t ob = text.find("ob \"Teapot\"");
    const size_t ur = text.find("ur \"http://example.org/teapot\"");
    const size_t uk = text.find("uK 2");
    ASSERT_NE(ob, std::string::npos) << text;
    ASSERT_NE(ur, std::string::npos) << text;
    ASSERT_NE(uk, std::string::npos) << text;
    EXPECT_LT(ob, ur);
    EXPECT_LT(ur, uk);

    Owned<TPrimitiveInstance> back = ReadInstance(text);
    EXPECT_EQ(back->GetInstanciable(), nullptr);
    // Reading has no scene to search, so the name is only kept for later.
    EXPECT_EQ(std::string(back->GetPendingMasterName().GetBuffer()), "Teapot");
    EXPECT_EQ(back->GetURLKind(), 2);

    TTestScene other;
    // This scene has no such master. The pending name must survive the miss, or the next scene
    // could not resolve it.
    back->SetScene(&other);
    EXPECT_EQ(back->GetInstanciable(), nullptr);
    TTestScene scene;
    // Stands first in the list and begins with the same letters, so a match on the start of the
    // name alone would pick it.
    auto decoy = NewMaster("Teapots");
    scene.masters = {decoy.get(), master.get()};
    back->SetScene(&scene);
    EXPECT_EQ(back->GetInstanciable(), master.get());
    // Resolving also puts the master itself in the scene.
    EXPECT_EQ(master->GetScene(), &scene);
    EXPECT_EQ(Written(*back), text);

    // Nothing of the instance's own without a master or a URL.
    Owned<TPrimitiveInstance> bare = NewInstance();
    const std::string plain = Written(*bare);
    EXPECT_EQ(plain.find(" ob "), std::string::npos) << plain;
    EXPECT_EQ(plain.find(" ur "), std::string::npos) << plain;
    // An instance with none of these fields has to survive the round trip too.
    EXPECT_EQ(Written(*ReadInstance(plain)), plain);
}

TEST_F(InstanceTest, ADeformingMasterGivesACopyUntilTheInstanceMoves) {
    // Static, so the lambdas need no capture. The counters keep their values between runs and are
    // set to 0 before use.
    static int finds = 0;
    static int drops = 0;
    static TInstanciableBase* deformed = nullptr;
    finds = drops = 0;
    auto deformedMaster = NewMaster("deformed");
    deformed = deformedMaster.get();
    SceneModelHooks& hooks = GetSceneModelHooks();
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    EXPECT_EQ(instance->GetEffectiveMaster(), master.get());

    // From here on the master itself is what deforms. The hook is asked for a copy although the
    // instance's chain is empty.
    hooks.hasDeformInterface = [](TInstanciableBase*) { return true; };
    hooks.findDeformedCopy = [](TInstanciableBase*, TTree*,
                                std::unique_ptr<TDeformerChain> chain) -> TInstanciableBase* {
        EXPECT_EQ(chain->Count(), 0);
        ++finds;
        return deformed;
    };
    hooks.dropFromDeformedCopies = [](TInstanciableBase*, TTree*) { ++drops; };
    EXPECT_EQ(instance->GetEffectiveMaster(), deformed);
    // The second request is answered from the copy already found, so the count of finds stays at
    // 1.
    EXPECT_EQ(instance->GetEffectiveMaster(), deformed);
    EXPECT_EQ(finds, 1);
    // Moving the instance makes the copy stale; the next request looks for one again.
    instance->SetTransform(group_test::Placement(V(1, 0, 0)));
    EXPECT_EQ(instance->GetEffectiveMaster(), deformed);
    EXPECT_EQ(finds, 2);
    // A change of the master has the same effect as a move of the instance.
    instance->MasterChanged(1);
    instance->GetEffectiveMaster();
    EXPECT_EQ(finds, 3);
    instance.reset();
    // Only the end of the instance takes it off the list of copies; the move and the change before
    // did not, or the count would be higher.
    EXPECT_EQ(drops, 1);
}

TEST_F(InstanceTest, AMovedMasterEndsAMoveOfItsInstances) {
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    TTestScene scene;
    instance->SetScene(&scene);
    // Entering the scene may have made calls of its own, which must not be counted below.
    scene.calls.clear();
    // A notice of 1 does not reach the scene, while 4 arrives there as one move of the instance.
    master->NotifyInstances(1);
    EXPECT_TRUE(scene.calls.empty());
    master->NotifyInstances(4);
    ASSERT_EQ(scene.calls.size(), 1u);
    EXPECT_EQ(scene.calls[0].call, TTestScene::Call::kPassOnMove);
    EXPECT_EQ(scene.calls[0].node, instance.get());
}

}  // namespace
