/*
 * Sets a scene's time and brings its contents into line with it. SetTime stores the time, marks
 * what was computed for the old one as stale, has ApplyBehaviours move the nodes, and only then
 * updates the cameras and tells the modules. The order matters, as each step works from what the
 * one before it left.
 */
#include "scene/masters/Scene.h"

#include <optional>

#include "foundation/failure/Failure.h"
#include "scene/RenderJobFace.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/animation/TimeManager.h"
#include "scene/animation/UpdateMask.h"
#include "scene/cameras/Camera.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/BehaviourList.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/tree/Group.h"
#include "scene/tree/TreeIterator.h"

namespace {

// Whether one of the node's behaviours moves it without placing its chain itself: such a
// node announces the move before the behaviours apply and ends it after.
bool MovesByBehaviour(TBehaviourList& behaviours) {
    // One such behaviour is enough; an empty list answers false.
    for (int32_t i = 1; i <= behaviours.Count(); ++i)
        if (!behaviours.At(i)->HasSetGlobalTransform()) return true;
    return false;
}

// Calls visit(node, behaviours) for each node of the tree that has a behaviour list, in
// pre-order.
template <typename Visit>
void ForEachWithBehaviours(TTree* root, Visit&& visit) {
    TreeIterator walk;
    walk.Start(root);
    for (TTreeBase* at = walk.First(); at != nullptr; at = walk.Next()) {
        auto* node = static_cast<TTree*>(at);
        if (TBehaviourList* behaviours = node->GetBehaviours()) visit(*node, *behaviours);
    }
}

}  // namespace

int32_t TScene::GetTime() {
    return TimeManager::GetTime(timeManager_);
}

void TScene::SetTime(int32_t time, const UpdateMask* mask) {
    TimeManager::SetTime(timeManager_, time);
    // Masters and transforms are invalidated before the behaviours run, so that these do not work
    // from values of the old time.
    for (int32_t i = 1; i <= GetNbObjects(); ++i) GetIndObject(i)->SetDirty();
    if (universe_ != nullptr) universe_->InvalidateGlobalTransform();
    ApplyBehaviours(false);
    for (int32_t i = 1; i <= GetNbCameras(); ++i) GetIndCamera(i)->UpdateAnimatedChain();
    // A null mask fails only at this point, with the new time already set and the behaviours
    // applied.
    if (mask == nullptr) return RaiseFailure(kFailGeneral, 0);
    // A mask with no bits set skips the modules, though the scene itself has moved to the new
    // time.
    if (mask->word != 0) {
        GetSceneModelHooks().notifyAllModules(this, kNoticeTimeChanged,
                                              const_cast<UpdateMask*>(mask),
                                              GetSceneModelContext().readingDone);
    }
    // A new scene's still becomes a movie the first time its time leaves 0.
    if (time > 0 && renderJob_ != nullptr && renderJob_->IsChangePending())
        renderJob_->MarkTimeChanged();
}

// Runs three full passes over the tree: each moving node announces its move, then the behaviours
// apply, then the moves end. No behaviour therefore runs before the last announcement.
void TScene::ApplyBehaviours(bool enable) {
    if (universe_ == nullptr) return;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        TimeManager::EnableEventCreater(timeManager_, enable);
        ForEachWithBehaviours(universe_, [](TTree& node, TBehaviourList& behaviours) {
            if (MovesByBehaviour(behaviours)) node.Notify(node.GetScene(), kNoticeBeginMove, &node);
        });
        // Pre-order applies a parent's behaviours before its children's, and a node's own in list
        // order.
        ForEachWithBehaviours(universe_, [](TTree& node, TBehaviourList& behaviours) {
            for (int32_t i = 1; i <= behaviours.Count(); ++i)
                behaviours.At(i)->Apply(&node.GetChainNode());
        });
        ForEachWithBehaviours(universe_, [](TTree& node, TBehaviourList& behaviours) {
            // The test is made afresh, so begin and end pair up only if applying behaviours leaves
            // its answer unchanged.
            if (MovesByBehaviour(behaviours)) node.EndMove();
        });
    });
    // Switched back on whatever enable was, even after a failure, which is why the failure is
    // caught and raised again only afterwards.
    TimeManager::EnableEventCreater(timeManager_, true);
    if (failure) RaiseFailure(failure->code, failure->message);
}
