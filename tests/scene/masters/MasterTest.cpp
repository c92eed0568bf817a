/*
 * Checks what a master does for the code around it: being made by kind, ids and copying, rename
 * notices, its list of instances, its shading domain, and the hooks to the dialog, the catalog and
 * extensions. The factory looks for a registered maker first and turns to the fallback only
 * without one. Animation data are settled when SetScene is called, so a scene's animated flag must
 * be set before it. The lambdas set as hooks capture nothing and keep their records in static
 * variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scene/SceneModelHooks.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/scene/TestScene.h"
#include "tests/support/scene/TestSceneModule.h"
#include "winsys/api/WinCom.h"

namespace {

using namespace master_test;

constexpr uint32_t kOtherKind = FourCharCode("zzz ");

RString31 Name(const char* text) {
    return RString31(text);
}

std::string NameOf(const TInstanciableBase& master) {
    RString31 name;
    master.GetName(name);
    return name.GetBuffer();
}

TShadingDomainMapping::Kind KindOf(TShadingDomain* domain) {
    // The cast to the enumeration lets the tests compare the domain's answer with the expected
    // kind.
    return static_cast<TShadingDomainMapping::Kind>(domain->GetMappingKind());
}

// The fallback stands for the external primitive: a master that remembers its kind.
class TFallbackMaster final : public TTestMaster {
public:
    explicit TFallbackMaster(uint32_t kind) : kind(kind) {}
    uint32_t kind;
};

TInstanciableBase* NewFallbackMaster(uint32_t kind) {
    return new TFallbackMaster(kind);
}

TEST_F(MasterTest, TheFactoryMakesRegisteredKindsAndHandsEveryOtherCodeToTheFallback) {
    // The caller of the factory owns the new master; the unique_ptr deletes it after each check.
    auto make = [](uint32_t kind) {
        return std::unique_ptr<TInstanciableBase>(CreateMasterByKind(kind));
    };
    auto fallbackKind = [&](uint32_t kind) -> uint32_t {
        std::unique_ptr<TInstanciableBase> master = make(kind);
        auto* fallback = dynamic_cast<TFallbackMaster*>(master.get());
        // 0 stands for no master as well as for a master of another type. The registered-kind
        // check below relies on the second meaning, so kinds used with this helper must not be 0.
        return fallback != nullptr ? fallback->kind : 0;
    };
    EXPECT_EQ(make(kTestKind), nullptr) << "no maker, no fallback";

    RegisterMasterKind(kTestKind, NewTestMaster);
    std::unique_ptr<TInstanciableBase> made = make(kTestKind);
    ASSERT_NE(dynamic_cast<TTestMaster*>(made.get()), nullptr);
    EXPECT_EQ(made->GetScene(), nullptr);
    EXPECT_EQ(make(kOtherKind), nullptr);

    SetMasterFallback(NewFallbackMaster);
    EXPECT_EQ(fallbackKind(kTestKind), 0u) << "a registered kind keeps its maker";
    EXPECT_EQ(fallbackKind(kOtherKind), kOtherKind);

    // With its maker gone the kind falls through to the fallback, and once that is removed too the
    // answer is null again.
    UnregisterMasterKind(kTestKind);
    EXPECT_EQ(fallbackKind(kTestKind), kTestKind);
    SetMasterFallback(nullptr);
    EXPECT_EQ(make(kTestKind), nullptr);
}

TEST_F(MasterTest, TheFactoryAnswersNoneWhenMemoryRunsOutAndPassesOtherFailuresOn) {
    RegisterMasterKind(kTestKind, [](uint32_t) -> TInstanciableBase* {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    });
    // Starts as a non-null mark, so that null afterwards can only come from the factory's return.
    // RaisedCode gives 0 when nothing was raised.
    TInstanciableBase* made = reinterpret_cast<TInstanciableBase*>(1);
    EXPECT_EQ(RaisedCode([&] { made = CreateMasterByKind(kTestKind); }), 0);
    EXPECT_EQ(made, nullptr);

    // Registering a kind again replaces its maker.
    RegisterMasterKind(kTestKind, [](uint32_t) -> TInstanciableBase* {
        RaiseFailure(kFailIO, 0);
        return nullptr;
    });
    EXPECT_EQ(RaisedCode([&] { CreateMasterByKind(kTestKind); }), kFailIO);
}

TEST_F(MasterTest, NewMastersTakeConsecutiveIdsAndCopiesKeepTheirSource) {
    TTestScene scene;
    TTestMaster first;
    TTestMaster second;
    EXPECT_EQ(second.GetID(), first.GetID() + 1);

    first.SetName(Name("Cube"));
    first.SetScene(&scene);
    first.GetOrCreateShadingDomain();
    std::unique_ptr<TInstanciableBase> clone(first.Clone(1));
    EXPECT_EQ(clone->GetID(), first.GetID());

    std::vector<std::string> log;
    TLoggingInstance instance(&log, "a");
    second.AddInstance(&instance);
    second.SetUsageCount(3);
    second.GetOrCreateShadingDomain();
    // The copy overwrites id, name, scene and shading domain, but leaves the target's own
    // instances and usage count as they were: 1 and 3 here.
    first.CopyDataTo(1, &second);
    EXPECT_EQ(second.GetID(), first.GetID());
    EXPECT_EQ(NameOf(second), "Cube");
    EXPECT_EQ(second.GetScene(), &scene);
    ASSERT_NE(second.GetShadingDomain(), nullptr);
    EXPECT_NE(second.GetShadingDomain(), first.GetShadingDomain()) << "a copy of its own";
    EXPECT_EQ(second.GetNbInstances(), 1);
    EXPECT_EQ(second.GetUsageCount(), 3u);

    TTestMaster bare;
    bare.CopyDataTo(1, &second);
    EXPECT_EQ(second.GetShadingDomain(), nullptr) << "no domain copies as none";
}

TEST_F(MasterTest, ARenameNotifiesOnceWithTheMasterAlongItsScene) {
    TTestSceneModule module(1);
    TTestMaster master;
    master.SetName(Name("Cone"));
    // Typed as the base because the notice carries the base's address, which can differ from the
    // derived object's once both are untyped pointers.
    TInstanciableBase* data = &master;
    // Without a scene the notice still reaches the modules, with null in the scene's place.
    EXPECT_EQ(module.notices,
              (std::vector<TTestSceneModule::Notice>{{nullptr, kNoticeMasterRenamed, data, 1}}));
    EXPECT_EQ(NameOf(master), "Cone");

    TTestScene scene;
    master.SetScene(&scene);
    // Drops the first rename's notice, so the module's list below holds the second alone.
    module.notices.clear();
    master.SetName(Name("Cone 1"));
    EXPECT_EQ(scene.notices,
              (std::vector<NotificationRecord>{{&scene, kNoticeMasterRenamed, data}}));
    EXPECT_EQ(module.notices,
              (std::vector<TTestSceneModule::Notice>{{&scene, kNoticeMasterRenamed, data, 1}}));
}

TEST_F(MasterTest, InstancesJoinOnceAndHearOfChangesInOrder) {
    std::vector<std::string> log;
    TLoggingInstance a(&log, "a");
    TLoggingInstance b(&log, "b");
    TTestMaster master;
    master.AddInstance(&a);
    master.AddInstance(&b);
    master.NotifyInstances(4);
    master.InvalidateInstances();
    EXPECT_EQ(log, (std::vector<std::string>{"a changed 4", "b changed 4", "a invalidated",
                                             "b invalidated"}));

    // Adding an instance twice raises a failure and also removes the entry already there, so the
    // count falls from 2 to 1 and b moves to index 1. The removal of a further down then finds
    // nothing and changes nothing.
    EXPECT_EQ(RaisedCode([&] { master.AddInstance(&a); }), kFailGeneral);
    ASSERT_EQ(master.GetNbInstances(), 1) << "the repeated instance is taken out";
    EXPECT_EQ(master.GetIndInstance(1), &b);
    master.RemoveInstance(&a);
    master.RemoveInstance(&b);
    EXPECT_EQ(master.GetNbInstances(), 0);
}

TEST_F(MasterTest, ACreatedDomainMapsByTheMastersUVSpacesElseSpherically) {
    struct Case {
        int32_t uvSpaces;
        TShadingDomainMapping::Kind kind;
    };
    for (const Case& c :
         {Case{0, TShadingDomainMapping::kSpherical}, Case{2, TShadingDomainMapping::kObjectUV}}) {
        SCOPED_TRACE(c.uvSpaces);
        TTestMaster master;
        // Set before the domain is made, since the mapping is chosen at that moment: 0 spaces give
        // spherical, 2 give object UV.
        master.uvSpaces = c.uvSpaces;
        EXPECT_EQ(master.GetShadingDomain(), nullptr);
        TShadingDomain* domain = master.GetOrCreateShadingDomain();
        ASSERT_NE(domain, nullptr);
        EXPECT_EQ(KindOf(domain), c.kind);
        EXPECT_EQ(master.GetOrCreateShadingDomain(), domain) << "made once";
    }

    TShadingDomain source;
    source.GetMapping().SetMapping(TShadingDomainMapping::kBox, TShadingDomainMapping::kFacePlusZ);
    TTestMaster master;
    master.SetShadingDomainFrom(&source);
    ASSERT_NE(master.GetShadingDomain(), nullptr);
    EXPECT_NE(master.GetShadingDomain(), &source);
    EXPECT_EQ(KindOf(master.GetShadingDomain()), TShadingDomainMapping::kBox);
}

TEST_F(MasterTest, AnimationDataExistExactlyWhenTheScenesDo) {
    StartUp(true);
    TTestScene scene;
    scene.timeManager = NewTimeManager();
    TTestMaster master;
    const TTimeBased* animated = &master;

    scene.animated = true;
    master.SetScene(&scene);
    EXPECT_TRUE(master.HasAnimData());
    const std::vector<std::string> calls = CallsOf(animated);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTimeManager"), calls.end());

    scene.animated = false;
    // The same scene is set again so that the master takes up the changed flag and drops its data.
    master.SetScene(&scene);
    EXPECT_FALSE(master.HasAnimData());
    scene.animated = true;
    master.SetScene(nullptr);
    EXPECT_FALSE(master.HasAnimData()) << "no scene changes nothing";
    EXPECT_EQ(master.GetScene(), nullptr);
}

TEST_F(MasterTest, ThePropertiesDialogOpensOnTheMappingTabForTheDomain) {
    StartUp(true);
    struct Opened {
        TInstanciableBase* master;
        int16_t tab;
        bool operator==(const Opened&) const = default;
    };
    // Static so that the lambda can reach it without a capture, and cleared because it outlives a
    // single run of the test.
    static std::vector<Opened> opened;
    opened.clear();
    GetSceneModelHooks().runObjectPropertiesDialog = [](TInstanciableBase* master, int16_t tab) {
        opened.push_back({master, tab});
    };
    TTestScene scene;
    scene.animated = true;
    TTestMaster master;
    master.SetScene(&scene);
    TShadingDomain* domain = master.GetOrCreateShadingDomain();
    ASSERT_TRUE(domain->HasAnimData());

    // The domain opens the dialog of the master that owns it, on tab 2; the master itself opens on
    // tab 1.
    EXPECT_TRUE(domain->PosePropertiesDialog(0, 0));
    EXPECT_TRUE(master.PosePropertiesDialog(0, 0));
    EXPECT_EQ(opened, (std::vector<Opened>{{&master, 2}, {&master, 1}}));
}

// The only face the tests need of a COM object: a count of its releases.
class CountedFace final : public IUnknown {
public:
    // The counter lives outside the object because the object deletes itself. AddRef keeps no
    // count and the first Release destroys the face, so its holder must release it exactly once.
    explicit CountedFace(int* releases) : releases_(releases) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override {
        ++*releases_;
        delete this;
        return 0;
    }

private:
    int* releases_;
};

TEST_F(MasterTest, TheCatalogAndTheExtensionHostAnswerThroughTheHooks) {
    static int made = 0;
    static int releases = 0;
    made = releases = 0;
    {
        TTestMaster master;
        EXPECT_EQ(master.GetModuleKind(), 0u);
        // The hook receives the master's kind tag; until it is set the answer is 0, as checked
        // above.
        GetSceneModelHooks().getCatalogModuleKind = [](uint32_t tag) {
            return tag == kTestKind ? FourCharCode("PERS") : 0u;
        };
        EXPECT_EQ(master.GetModuleKind(), FourCharCode("PERS"));

        EXPECT_EQ(master.GetCOMInterface(), nullptr) << "no extension host";
        GetSceneModelHooks().newMasterCOMFace = [](TInstanciableBase*) -> IUnknown* {
            ++made;
            return new CountedFace(&releases);
        };
        // The earlier null was not remembered, so a face is made once the hook is there. Later
        // calls reuse it, which keeps made at 1.
        IUnknown* face = master.GetCOMInterface();
        ASSERT_NE(face, nullptr);
        master.CreateCOMInterface();
        EXPECT_EQ(master.GetCOMInterface(), face);
        EXPECT_EQ(made, 1);
    }
    // The block above ended the master's life, and with it came the one release.
    EXPECT_EQ(releases, 1);
}

}  // namespace
