/*
 * Brings nodes into a scene and takes them out, keeping the camera, light, instance and master
 * lists in step with the tree. Joining runs from RegisterSubtree through RegisterNode to
 * ReconcileMaster; leaving runs from UnregisterNode through DropNode, which corrects the lists, to
 * UnregisterOne, which sends the notices. A node's in-universe flag guards both ways, so a subtree
 * must be linked under its parent before it is registered. NodesOf copies a subtree into a vector
 * first, so a change to the tree's links during a loop does not upset the walk.
 */
#include <vector>

#include "foundation/failure/Failure.h"
#include "scene/SceneModelContext.h"
#include "scene/cameras/Camera.h"
#include "scene/lights/Light.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/Scene.h"
#include "scene/primitives/PrimRendererCalls.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeIterator.h"

namespace {

TTree* NodeOf(TTreeBase* node) {
    // The cast is unchecked, so each node in these trees must be a TTree.
    return static_cast<TTree*>(node);
}

// The subtree in pre-order: a node, its children, then its later siblings.
std::vector<TTree*> NodesOf(TTree* root) {
    std::vector<TTree*> nodes;
    TreeIterator walk;
    walk.Start(root);
    for (TTreeBase* node = walk.First(); node != nullptr; node = walk.Next())
        nodes.push_back(NodeOf(node));
    return nodes;
}

bool HasName(TTree* node, const RString& name) {
    RString255 own;
    node->GetName(own);
    return StringsEqual(own, name);
}

bool IsCameraOrLight(TInstance* instance) {
    const int16_t kind = instance->GetInstanceKind();
    return kind == TInstance::kCameraKind || kind == TInstance::kLightKind;
}

}  // namespace

void TScene::SetUniverse(TGroup* universe) {
    // A root can be set or cleared but not swapped: a second one is ignored until the first is
    // cleared with null.
    if (universe_ == nullptr || universe == nullptr) universe_ = universe;
}

void TScene::InstallUniverse(TGroup* universe) {
    if (universe_ != nullptr || universe == nullptr) return;
    SetUniverse(universe);
    universe->SetScene(this);
    // Must be set before the loop, since RegisterSubtree turns away a node whose parent is not in
    // the universe. The root itself does not pass through RegisterNode, so it sends no join notice
    // here.
    universe->SetInUniverse(true);
    for (TTreeBase* child = universe->GetFirstChild(); child != nullptr;
         child = child->GetRightSibling())
        RegisterSubtree(NodeOf(child), nullptr);
}

void TScene::RegisterSubtree(TTree* node, MasterList* redundantMasters) {
    TTree* parent = node->GetParentNode();
    if (parent == nullptr || !parent->IsInUniverse()) return;
    // Either way out of this method ends the batch once, after the last notice.
    BeginNotificationBatch();
    CatchFrame frame;
    try {
        for (TTree* each : NodesOf(node)) RegisterNode(each, redundantMasters);
        ReportChanged();
    } catch (const FailureException& failure) {
        // What did join is announced all the same.
        EndNotificationBatch();
        RaiseFailure(failure.code, failure.message);
    }
    EndNotificationBatch();
}

void TScene::RegisterNode(TTree* node, MasterList* redundantMasters) {
    if (node->GetScene() != this) node->SetScene(this);
    node->SetInUniverse(true);
    if (auto* instance = dynamic_cast<TInstance*>(node)) {
        switch (instance->GetInstanceKind()) {
            case TInstance::kLightKind:
                if (auto* light = dynamic_cast<TLight*>(instance)) lights_.Append(light);
                break;
            // A camera sends two notices: this one, then the general one that each node sends at
            // the end.
            case TInstance::kCameraKind:
                if (auto* camera = dynamic_cast<TCamera*>(instance)) cameras_.Append(camera);
                node->Notify(this, kNoticeCameraJoined, node);
                break;
            default:
                ReconcileMaster(instance, redundantMasters);
                break;
        }
        // Read only now, because ReconcileMaster may have given the instance another master, and
        // the usage belongs to the one it ends up showing.
        if (TInstanciableBase* master = instance->GetInstanciable())
            master->SetUsageCount(master->GetUsageCount() + 1);
        instances_.Append(instance);
        // The index is the 1-based position in instances_; DropNode renumbers it when an earlier
        // instance leaves.
        instance->SetIndex(instances_.Count());
    }
    node->Notify(this, kNoticeNodeJoined, node);
}

// Decides by name, then by ID, whether the scene already has this master. If it holds "Cube" with
// ID 7, an arriving "Cube" with ID 7 is a duplicate and the instance switches to the held one. An
// arriving "Cube" with ID 9 is a different master: it gets a fresh ID and is inserted.
void TScene::ReconcileMaster(TInstance* instance, MasterList* redundantMasters) {
    TInstanciableBase* master = instance->GetInstanciable();
    if (master == nullptr) return;
    RString31 name;
    master->GetName(name);
    TInstanciableBase* held = GetNamedObject(name);
    if (held == master) return;
    if (held != nullptr && held->GetID() == master->GetID()) {
        instance->SetInstanciable(held);
        if (redundantMasters != nullptr) {
            // Several instances may show the same duplicate, so it is listed once; with a list
            // given, nothing is deleted here.
            if (!redundantMasters->Contains(master)) redundantMasters->Append(master);
        } else if (master->GetNbInstances() == 0) {
            // Another instance still showing it takes the held master in turn, and
            // deletes it then.
            delete master;
        }
        return;
    }
    master->SetID(TakeNextObjectID());
    InsertObject(master);
}

void TScene::ReportChanged() {
    NotifyInstances(4);
    // Without a primitive renderer, only the instances are told.
    if (primitiveRenderer_ == nullptr) return;
    CallPrimRenderer<XPrimRendererPrimitiveModifiedProc>(
        primitiveRenderer_, &TPrimRendererEntries::primitiveModified,
        [](auto modified, void* data) { modified(data, -1); });
}

void TScene::UnregisterNode(TTree* node) {
    if (!node->IsInUniverse()) return;
    const std::vector<TTree*> nodes = NodesOf(node);
    size_t next = 0;
    CatchFrame frame;
    try {
        while (next < nodes.size()) {
            // The position advances before the work, so if this node fails the handler carries on
            // with the one after it, dropping the rest without leave notices.
            TTree* each = nodes[next++];
            // Dropping comes before the notices and the master's removal: it lowers the usage
            // count, and the master list lets go only of a master whose count is 0.
            DropNode(each);
            UnregisterOne(each);
        }
        ReportChanged();
    } catch (const FailureException& failure) {
        // The lists never keep a node that left.
        while (next < nodes.size()) DropNode(nodes[next++]);
        RaiseFailure(failure.code, failure.message);
    }
}

void TScene::DropNode(TTree* node) {
    node->SetInUniverse(false);
    auto* instance = dynamic_cast<TInstance*>(node);
    if (instance == nullptr) return;
    if (auto* light = dynamic_cast<TLight*>(instance)) {
        // The environment lets go of its scene parts while the light is still listed.
        ForgetRenderEnvironmentParts();
        lights_.Remove(light);
    }
    if (auto* camera = dynamic_cast<TCamera*>(instance)) {
        cameras_.Remove(camera);
        // Keeps GetRenderUVBox from asking a camera that has left.
        if (renderingCamera_ == camera) renderingCamera_ = nullptr;
    }
    const int32_t at = instances_.IndexOf(instance);
    if (at != 0) {
        instances_.RemoveAt(at);
        // Later instances move down one place. With five instances and the third removed, the old
        // fourth and fifth become 3 and 4.
        for (int32_t i = at; i <= instances_.Count(); ++i) GetIndInstance(i)->SetIndex(i);
        instance->SetIndex(0);
    }
    TInstanciableBase* master = instance->GetInstanciable();
    // Only an instance found in the list was counted by RegisterNode, so only that one gives its
    // usage back; the test above 0 keeps the count from wrapping.
    if (at != 0 && master != nullptr && master->GetUsageCount() > 0)
        master->SetUsageCount(master->GetUsageCount() - 1);
}

void TScene::UnregisterOne(TTree* node) {
    if (auto* instance = dynamic_cast<TInstance*>(node)) {
        if (instance->GetInstanceKind() == TInstance::kCameraKind)
            node->Notify(this, kNoticeCameraLeft, node);
        else if (instance->GetInstanceKind() != TInstance::kLightKind)
            RemoveObject(instance->GetInstanciable());
    }
    node->Notify(this, kNoticeNodeLeft, node);
}

// Empties the scene and hands its tree to the caller. A root with exactly one child is dissolved
// and the child returned in its place; with no child or several, the root itself is returned.
// Masters still shown by instances survive, as the list releases them without deleting.
TTree* TScene::ExtractContents() {
    TGroup* universe = universe_;
    if (universe == nullptr) return nullptr;
    universe_ = nullptr;
    // A master that nothing shows could no longer be reached.
    std::vector<TInstanciableBase*> unreachable;
    // Gathered before Release, which empties the list, and deleted after it, so the list never
    // holds a deleted master.
    for (int32_t i = 1; i <= masters_.GetCount(); ++i)
        if (masters_.GetInd(i)->TInstanciableBase::GetNbInstances() == 0)
            unreachable.push_back(masters_.GetInd(i));
    masters_.Release();
    for (TInstanciableBase* master : unreachable) delete master;
    cameras_.Clear();
    ForgetRenderEnvironmentParts();
    lights_.Clear();
    instances_.Clear();
    renderingCamera_ = nullptr;
    for (TTree* node : NodesOf(universe)) node->SetInUniverse(false);
    // Out of the scene first, so that the only child's leaving the universe unregisters
    // nothing.
    universe->SetSceneForSubtree(nullptr);
    TTreeBase* only = universe->GetFirstChild();
    if (only == nullptr || only->GetRightSibling() != nullptr) return universe;
    TTree* child = NodeOf(only);
    // Unlinked first, or deleting the root's tree would take the child with it.
    child->UnLink();
    // The root's transform is combined into the child's, so the child keeps its place once the
    // root is gone. The copy is taken before the root is deleted.
    const TTransform outer(universe->GetTransform());
    TTransform placed;
    outer.Multiply(placed, child->GetTransform());
    child->SetTransform(placed);
    universe->DeleteTree(nullptr);
    return child;
}

// Moves the usage count and the instances from one master to the other. The old master is not
// deleted here. Null, or the same master twice, changes nothing.
void TScene::ReplaceObject(TInstanciableBase* oldMaster, TInstanciableBase* newMaster) {
    if (oldMaster == nullptr || newMaster == nullptr || oldMaster == newMaster) return;
    const uint32_t usage = oldMaster->GetUsageCount();
    // A master still in use would not be removed from the list, so its count is set aside and
    // zeroed first.
    oldMaster->SetUsageCount(0);
    RemoveObject(oldMaster);
    InsertObject(newMaster);
    // Comes after the insertion, which starts a master's count at 0.
    newMaster->SetUsageCount(usage);
    PointerList showing;
    // The instances still point at the old master here, which is how they are found. Each then
    // leaves with the old master and joins again with the new one.
    CollectInstancesOf(oldMaster, showing, true);
    for (int32_t i = 1; i <= showing.Count(); ++i) {
        auto* instance = static_cast<TInstance*>(showing.At(i));
        TTree* node = instance;
        node->Notify(this, kNoticeNodeLeft, node);
        instance->SetInstanciable(newMaster);
        node->Notify(this, kNoticeNodeJoined, node);
    }
}

void TScene::PurgeUnusedObjects() {
    masters_.PurgeUnused();
}

void TScene::CollectMasters(PointerList& list, TTree* subtree) {
    for (TTree* node : NodesOf(subtree)) {
        auto* instance = dynamic_cast<TInstance*>(node);
        // A camera's or a light's primitive is its own, never shared.
        if (instance == nullptr || IsCameraOrLight(instance)) continue;
        TInstanciableBase* master = instance->GetInstanciable();
        // Adds to what the list already holds, skipping masters in it, so calls for several
        // subtrees can share one list.
        if (master != nullptr && list.IndexOf(master) == 0) list.Append(master);
    }
}

TCamera* TScene::GetNamedCamera(const RString& name) {
    for (int32_t i = 1; i <= GetNbCameras(); ++i)
        if (HasName(GetIndCamera(i), name)) return GetIndCamera(i);
    return nullptr;
}

// Where names repeat, the first node in pre-order wins, so a parent comes before its descendants.
TTree* TScene::FindNodeByName(const RString& name) {
    if (universe_ == nullptr) return nullptr;
    for (TTree* node : NodesOf(universe_))
        if (HasName(node, name)) return node;
    return nullptr;
}

// Searches the tree, not instances_, and appends to the list. With all false it stops at the first
// match, enough to learn whether the master is shown.
void TScene::CollectInstancesOf(TInstanciableBase* master, PointerList& list, bool all) {
    if (universe_ == nullptr) return;
    for (TTree* node : NodesOf(universe_)) {
        auto* instance = dynamic_cast<TInstance*>(node);
        if (instance == nullptr || instance->GetInstanciable() != master) continue;
        list.Append(instance);
        if (!all) return;
    }
}

// Each instance showing the master sends the notice as its own, so a listener gets the node, not
// the master.
void TScene::ObjectChanged(uint32_t code, TInstanciableBase* master) {
    PointerList showing;
    CollectInstancesOf(master, showing, true);
    for (int32_t i = 1; i <= showing.Count(); ++i) {
        TTree* node = static_cast<TInstance*>(showing.At(i));
        node->Notify(this, code, node);
    }
}

// Walks the live list by index: a function that removed the current instance would make the walk
// skip the next one.
void TScene::ForEachInstance(InstanceFunction function, void* data) {
    for (int32_t i = 1; i <= GetNbInstances(); ++i)
        if (GetIndInstance(i)->GetInstanciable() != nullptr) function(GetIndInstance(i), data);
}
