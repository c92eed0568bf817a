/*
 * Builds and tears down a scene master and settles whose effects, time manager and render job it
 * uses. A scene either owns these three or borrows the pointers of the scene around it, and
 * ownsSharedParts_ says which. Joining another scene compares root scenes; when the root differs,
 * the old parts are dropped, new ones taken, and the change is passed down to masters and tree
 * nodes, nested scenes included. The remaining methods answer the scene interface from the lists
 * and the tree.
 */
#include "scene/masters/Scene.h"

#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "scene/RenderJobFace.h"
#include "scene/SceneModelHooks.h"
#include "scene/animation/TimeManager.h"
#include "scene/cameras/Camera.h"
#include "scene/effects/RenderEffects.h"
#include "scene/lights/Light.h"
#include "scene/primitives/PrimRendererCalls.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/TreeIterator.h"

namespace {

constexpr uint32_t kIconVariants = 3;

// The scene's renderer, told the scene; none when the registry cannot make one, so that
// the geometry calls raise the missing-entry failure.
TComponentInstance* NewSceneRenderer(TScene* scene) {
    TComponentRegistry* registry = GetComponentRegistry();
    std::unique_ptr<TComponentInstance> renderer(
        registry != nullptr ? registry->CreateInstance(kPrimRendererFamily, kPrimitiveRendererID)
                            : nullptr);
    if (renderer == nullptr) return nullptr;
    // The unique pointer keeps the renderer until this call has returned, so it is deleted if the
    // call throws.
    CallPrimRenderer<XPrimRendererSetPrimitiveProc>(
        renderer.get(), &TPrimRendererEntries::setPrimitive,
        [&](auto setPrimitive, void* data) { setPrimitive(data, scene); });
    return renderer.release();
}

}  // namespace

TScene::TScene() {
    primitiveRenderer_ = NewSceneRenderer(this);
    EnsureData(true);
    TakeSharedParts(nullptr);
    if (auto addIcon = GetFoundationHooks().menus.addIconToCache; addIcon != nullptr)
        addIcon(kIconID, kIconVariants);
}

TScene::~TScene() {
    // The render environment goes first because it may hold effects and lights that are deleted
    // below.
    ReleaseRenderEnvironment();
    DropSharedParts();
    if (universe_ != nullptr) universe_->DeleteTree(nullptr);
    // These lists only point at nodes, so just their storage is freed.
    cameras_.FreeStorage();
    lights_.FreeStorage();
    instances_.FreeStorage();
    FreeWorkspaceRecord(documentWindows_);
    if (sceneCOMInterface_ != nullptr) sceneCOMInterface_->Release();
}

void TScene::SetDocumentWindows(RWorkspaceDock* record) {
    // Setting the same record again must not free it.
    if (record == documentWindows_) return;
    FreeWorkspaceRecord(documentWindows_);
    documentWindows_ = record;
}

void TScene::TakeSharedParts(TSceneFace* container) {
    // A null container, or one that is not a TScene, leads to parts of its own.
    auto* outer = dynamic_cast<TScene*>(container);
    if (outer != nullptr) {
        rootScene_ = outer->rootScene_;
        effects_ = outer->effects_;
        timeManager_ = outer->timeManager_;
        renderJob_ = outer->renderJob_;
        // Borrowed parts must not be deleted here; DropSharedParts then only clears the pointers.
        ownsSharedParts_ = false;
    } else {
        rootScene_ = this;
        auto effects = std::make_unique<TRenderEffects>();
        std::unique_ptr<TComponentInstance> timeManager(NewTimeManager());
        std::unique_ptr<TRenderJobFace> job;
        // The hook gets the scene while its effects, time manager and render job members are still
        // null. Without a hook the scene has no render job.
        if (auto make = GetSceneModelHooks().newRenderJob; make != nullptr) job = make(this);
        effects->SetScene(this);
        // The members are set only after all the parts are made, so an exception earlier deletes
        // those already built.
        effects_ = effects.release();
        timeManager_ = timeManager.release();
        renderJob_ = job.release();
        ownsSharedParts_ = true;
    }
    notifier_.SetRenderJob(renderJob_);
    SetTimeManager(timeManager_);
}

void TScene::DropSharedParts() {
    // The notifier lets go of the job before it can be deleted.
    notifier_.SetRenderJob(nullptr);
    if (ownsSharedParts_) {
        delete renderJob_;
        delete timeManager_;
        delete effects_;
    }
    renderJob_ = nullptr;
    timeManager_ = nullptr;
    effects_ = nullptr;
    ownsSharedParts_ = false;
}

void TScene::SetScene(TSceneFace* scene) {
    auto* outer = dynamic_cast<TScene*>(scene);
    // The outermost scene counts, not the direct container. If B lies in A and C joins B, C's root
    // is A; moving C from B to A later keeps its parts.
    TScene* root = outer != nullptr ? outer->rootScene_ : this;
    const bool partsChange = root != rootScene_;
    if (partsChange) {
        ReleaseRenderEnvironment();
        DropSharedParts();
        TakeSharedParts(scene);
    }
    // The base runs on the scene's time manager, so the parts are settled first.
    TInstanciableBase::SetScene(scene);
    if (partsChange) PassPartsOn();
}

// Must run after TakeSharedParts: a nested scene compares its root with this scene's new
// rootScene_ and copies its pointers, then does the same for what it holds.
void TScene::PassPartsOn() {
    // What the scene holds runs on its time manager, and its scenes share its parts.
    for (int32_t i = 1; i <= masters_.GetCount(); ++i) masters_.GetInd(i)->SetScene(this);
    if (universe_ == nullptr) return;
    TreeIterator walk;
    walk.Start(universe_);
    for (TTreeBase* node = walk.First(); node != nullptr; node = walk.Next())
        static_cast<TTree*>(node)->SetScene(this);
}

TTree* TScene::GetUniverse() {
    return universe_;
}

TInstanciableBase* TScene::GetNamedObject(const RString& name) {
    return masters_.GetNamed(name);
}

TTree* TScene::GetRenderingCamera() {
    return renderingCamera_;
}

void TScene::SetRenderingCamera(TTree* camera) {
    // Null, or a node that is not a camera, leaves the scene without a rendering camera.
    renderingCamera_ = dynamic_cast<TCamera*>(camera);
}

TTree* TScene::GetCameraAt(int32_t index) {
    // The interface counts from 0 and the list from 1, so index 0 asks for camera 1.
    return GetIndCamera(index + 1);
}

TTree* TScene::GetLightAt(int32_t index) {
    return GetIndLight(index + 1);
}

void TScene::PassOnMove(TTree*) {
    // Reaches the instances that show this scene, not the nodes in its own instances_ list; which
    // node moved is not passed on.
    NotifyInstances(4);
}

void TScene::InsertObject(TInstanciableBase* master) {
    masters_.Insert(master);
}

void TScene::RemoveObject(TInstanciableBase* master) {
    masters_.Remove(master);
}
