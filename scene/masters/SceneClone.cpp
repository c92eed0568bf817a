/*
 * Duplicates a scene: Clone builds a new scene and fills it through CopyTo, which carries over the
 * node tree, named positions and counters, while NewInstance wraps such a duplicate, made with
 * mode 0, in a scene instance.
 */
#include <memory>

#include "scene/cameras/Camera.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/NodeLists.h"

TTree* TScene::NewInstance() {
    auto instance = std::make_unique<TSceneInstance>();
    instance->SetInstanciable(Clone(0));
    return instance.release();
}

TInstanciableBase* TScene::Clone(int32_t mode) {
    auto scene = std::make_unique<TScene>();
    CopyTo(mode, scene.get());
    return scene.release();
}

void TScene::CopyTo(int32_t mode, TScene* target) {
    CopyDataTo(mode, target);
    target->flag_ = flag_;
    // A target with a tree of its own keeps it.
    if (universe_ != nullptr && target->universe_ == nullptr) {
        CloneMap copies;
        std::unique_ptr<TGroup> universe(static_cast<TGroup*>(
            universe_->CloneTree(static_cast<int16_t>(mode), &copies, nullptr)));
        target->InstallUniverse(universe.release());
    }
    // The source's pointer leads into the source's own tree, so the target takes the first camera
    // of its own list, looked up once its tree is in place.
    if (renderingCamera_ != nullptr) target->renderingCamera_ = target->GetIndCamera(1);
    target->namedPositions_.CopyFrom(namedPositions_);
    target->counters_ = counters_;
}
