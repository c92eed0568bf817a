/*
 * Checks which nodes count as drawable, when two node centres count as apart, and how the tree
 * inside a scene instance is tied to its master and taken out again. One helper class gives
 * instances of a chosen kind. Another is a scene master that hands over its contents and remembers
 * the global reading-done flag as it was at that moment, since the flag is already back when the
 * extraction returns.
 */
#include "scene/SceneModelContext.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "scene/tree/InstanceDrawing.h"
#include "tests/scene/tree/InstanceTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using namespace instance_test;

// An instance of any kind, a light or a camera for these tests.
class TKindInstance final : public TInstance {
public:
    explicit TKindInstance(int16_t kind) : kind_(kind) {}
    // Carries over the kind alone; both arguments are ignored.
    TTreeBase* Clone(int16_t, CloneMap*) override { return new TKindInstance(kind_); }
    int16_t GetInstanceKind() override { return kind_; }

private:
    int16_t kind_;
};

TEST_F(InstanceTest, DrawnNodesAreShownInstancesWithAShadingLevel) {
    TTestScene scene;
    // Owns the nodes inserted below it, directly or through the hidden group; the plain pointers
    // are only for asking questions.
    Owned<TGroup> root(CreateGroup());
    auto* object = new TSceneInstance;
    auto* light = new TKindInstance(TInstance::kLightKind);
    auto* camera = new TKindInstance(TInstance::kCameraKind);
    auto* rendering = new TKindInstance(TInstance::kCameraKind);
    TGroup* hidden = CreateGroup();
    auto* inHidden = new TKindInstance(TInstance::kLightKind);
    auto* unshaded = new TSceneInstance;
    for (TTree* node :
         std::initializer_list<TTree*>{object, light, camera, rendering, hidden, unshaded})
        root->InsertLast(node, nullptr);
    hidden->InsertLast(inHidden, nullptr);
    // The light inside is itself left as it was, so its case shows that a hidden group hides what
    // is below it.
    hidden->SetShown(false);
    unshaded->SetShadingLevel(0);
    root->SetSceneForSubtree(&scene);
    // Of the same kind as the other camera, but left undrawn because the scene renders through it.
    scene.renderingCamera = rendering;

    const struct {
        const char* name;
        TTree* node;
        bool object;
        bool lightOrCamera;
    } cases[] = {
        {"object", object, true, false},
        {"light", light, false, true},
        {"camera", camera, false, true},
        {"rendering camera", rendering, false, false},
        {"inside a hidden group", inHidden, false, false},
        {"shading level 0", unshaded, false, false},
        {"a group", root.get(), false, false},
    };
    // Both questions are put to each node, so an object must not pass as a light or camera, nor
    // the other way round.
    for (const auto& c : cases) {
        EXPECT_EQ(IsDrawableObject(c.node), c.object) << c.name;
        EXPECT_EQ(IsDrawableLightOrCamera(c.node), c.lightOrCamera) << c.name;
    }
}

TEST_F(InstanceTest, CentresDifferFromOneUnitOnAnAxis) {
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> a = NewInstance(master.get());
    Owned<TPrimitiveInstance> b = NewInstance(master.get());
    a->SetTransform(group_test::Placement(V(5, 5, 5)));
    // The axes are judged one by one, not by distance: 0.9 on all three is about 1.56 away and
    // still counts as the same place. Exactly 1 on a single axis is enough, in either direction,
    // while 0.99 is not.
    const struct {
        FixedVector3 at;
        bool differ;
    } cases[] = {
        {V(5.9, 5.9, 5.9), false}, {V(4.1, 4.1, 4.1), false}, {V(6, 5, 5), true},
        {V(5, 5, 4), true},        {V(5, 5.99, 5), false},
    };
    for (const auto& c : cases) {
        b->SetTransform(group_test::Placement(c.at));
        EXPECT_EQ(NodeCentresDiffer(a.get(), b.get()), c.differ)
            << c.at.x.raw << " " << c.at.y.raw << " " << c.at.z.raw;
    }
    EXPECT_FALSE(NodeCentresDiffer(a.get(), a.get()));
}

// A scene master that records the reading-done flag at the moment its contents are taken out.
class TInnerScene final : public TBoxMaster, public TSceneFace {
public:
    void RegisterSubtree(TTree*, MasterList*) override {}
    void UnregisterNode(TTree*) override {}
    void PassOnMove(TTree*) override {}
    bool HasAnimationData() override { return false; }
    TComponentInstance* GetTimeManager() override { return nullptr; }
    TChangeNotifier* GetNotifier() override { return nullptr; }
    TTree* GetUniverse() override { return universe.get(); }
    TTree* ExtractContents() override {
        // Read before the tree is released, in the middle of the extraction.
        readingDone = GetSceneModelContext().readingDone;
        // Ownership passes to the caller, so this master no longer deletes the tree when it goes.
        return universe.release();
    }

    Owned<TGroup> universe{CreateGroup()};
    // Starts at 1, so that a 0 found later can only have been noted during the extraction.
    uint8_t readingDone = 1;
};

TEST_F(InstanceTest, TheInnerTreeOfASceneInstanceBelongsToItsSceneMaster) {
    TScene inner;
    inner.InstallUniverse(CreateGroup());
    TTree* child = CreateGroup();
    inner.GetUniverse()->InsertLast(child, nullptr);
    TTestScene other;
    // Puts the inner tree in a foreign scene first, so that the checks below show it being claimed
    // by its master.
    inner.GetUniverse()->SetSceneForSubtree(&other);
    Owned<TSceneInstance> instance(new TSceneInstance);
    instance->SetInstanciable(&inner);
    TTestScene outer;
    instance->SetScene(&outer);
    EXPECT_EQ(instance->GetScene(), &outer);
    // The instance passes its scene on to the master only. The nodes of the inner tree, down to
    // the child, name the master itself as their scene.
    EXPECT_EQ(inner.GetScene(), &outer);
    EXPECT_EQ(inner.GetUniverse()->GetScene(), &inner);
    EXPECT_EQ(child->GetScene(), &inner);
    EXPECT_FALSE(instance->IsSimpleObject());
}

TEST_F(InstanceTest, TheInnerTreeIsTakenOutWhereTheInstanceWas) {
    auto master = NewMaster("M");
    Owned<TPrimitiveInstance> primitive = NewInstance(master.get());
    // A primitive's master holds no tree, and a scene instance without a master has none to give;
    // both answers are null, not a failure.
    EXPECT_EQ(ExtractSceneTree(primitive.get()), nullptr);
    Owned<TSceneInstance> empty(new TSceneInstance);
    EXPECT_EQ(ExtractSceneTree(empty.get()), nullptr);

    const struct {
        const char* name;
        bool inScene;
        bool otherUser;
        bool deleted;
    } cases[] = {{"no scene", false, false, false},
                 {"in a scene, unused", true, false, true},
                 {"in a scene, still used", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto inner = std::make_unique<TInnerScene>();
        // The offset of the inner root is added to the instance's place: (1, 0, 0) and (1, 2, 3)
        // give (2, 2, 3), as checked below.
        inner->universe->SetTransform(group_test::Placement(V(1, 0, 0)));
        TTree* child = CreateGroup();
        inner->universe->InsertLast(child, nullptr);
        TTestScene outer;
        Owned<TSceneInstance> instance(new TSceneInstance);
        instance->SetInstanciable(inner.get());
        Owned<TSceneInstance> other(new TSceneInstance);
        // A second instance keeps the master in use after the first one has let go of it.
        if (c.otherUser) other->SetInstanciable(inner.get());
        if (c.inScene) instance->SetScene(&outer);
        instance->SetTransform(group_test::Placement(V(1, 2, 3)));

        // The extracted tree belongs to the caller, here to root.
        Owned<TTree> root(ExtractSceneTree(instance.get()));
        ASSERT_NE(root.get(), nullptr);
        EXPECT_EQ(instance->GetInstanciable(), nullptr);
        // The flag is 1 again after the call; that it was 0 during it is checked on the master
        // further down.
        EXPECT_EQ(GetSceneModelContext().readingDone, 1);
        EXPECT_EQ(root->GetScene(), nullptr);
        EXPECT_EQ(child->GetScene(), nullptr);
        const FixedVector3 at = root->GetTransform().GetPosition();
        EXPECT_EQ(at.x.raw, F(2).raw);
        EXPECT_EQ(at.y.raw, F(2).raw);
        EXPECT_EQ(at.z.raw, F(3).raw);
        // The master is removed from the scene only if there is a scene and no other instance uses
        // it.
        EXPECT_EQ(outer.removed.size(), c.deleted ? 1u : 0u);
        if (c.deleted) {
            EXPECT_EQ(outer.removed[0], inner.get());
            (void)inner.release();  // deleted by the extraction
        } else {
            // Possible only in the cases where the master survives the extraction.
            EXPECT_EQ(inner->readingDone, 0);
        }
        other.reset();
    }
}

}  // namespace
