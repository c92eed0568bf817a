/*
 * Keeps a scene node's placement, parameters, module records and change notices. A read refreshes
 * the stored local transform from the animation data, applies the link in a scratch transform and
 * composes the result with the ancestors into a cached world transform. A write stores a new local
 * transform and invalidates the subtree's caches, except that a linked node with a parent goes to
 * SetLinkedGlobalTransform. The parameter numbers are shared between nodes and filled by
 * DescribeParams, which the animation checks depend on.
 */
#include "scene/tree/TreeNode.h"

#include "components/AnimationModule.h"
#include "foundation/text/TaggedText.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/SceneModule.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/SceneFace.h"
#include "scene/tree/NodeAttachments.h"
#include "scene/tree/NodeConversion.h"
#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeIterator.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kTreeGroupType = FourCharCode("TREE");
constexpr uint32_t kBooleanValue = FourCharCode("bool");

// Display names of the node's parameters, as the animation module lists them.
constexpr int32_t kTransformName = 0;
constexpr int32_t kScaleName = 8;
constexpr int32_t kShownName = 9;
constexpr int32_t kLinkName = 10;
constexpr int32_t kDeformerName = 11;
constexpr int32_t kBehavioursName = 53;

NodeParamIndexes& Params() {
    return GetSceneModelContext().nodeParams;
}

TTree* NodeOf(TTreeBase* node) {
    // The cast is unchecked, so every node linked into these trees has to be a TTree.
    return static_cast<TTree*>(node);
}

}  // namespace

void TTreeTimeBased::Delete() {
    // The face is a member of the node and goes with it, so nothing may touch it after this call.
    delete &node_;
}

bool TTreeTimeBased::PosePropertiesDialog(intptr_t, int32_t) {
    GetSceneModelHooks().runNodePropertiesDialog(&node_);
    return true;
}

TTimeBased* TTreeTimeBased::Clone() {
    TTreeBase* copy = node_.Clone(1, nullptr);
    return copy != nullptr ? &NodeOf(copy)->GetTimeBased() : nullptr;
}

void TTreeTimeBased::DescribeParams() {
    node_.DescribeParams();
}

TTree::TTree() : id_(TakeNextObjectID()), local_(new TTransform), apart_(new Apart) {
    scaleParam_.x = scaleParam_.y = scaleParam_.z = kFixedOne;
}

TTree::~TTree() {
    // Slots count from 1, and the slot number tells the hook whose record it gets; empty slots are
    // passed on as well.
    for (int32_t i = 1; i <= moduleRecords_.Count(); ++i)
        GetSceneModelHooks().deleteObjectRecord(static_cast<uint16_t>(i), moduleRecords_.At(i));
    if (comInterface_ != nullptr) comInterface_->Release();
}

void TTree::Attached(void* data) {
    InvalidateGlobalTransform();
    TSceneFace* parentScene = GetParentNode() != nullptr ? GetParentNode()->scene_ : nullptr;
    // Registration below uses scene_, so it has to be the parent's scene by then.
    if (parentScene != scene_) SetSceneForSubtree(parentScene);
    if (scene_ != nullptr) scene_->RegisterSubtree(this, static_cast<MasterList*>(data));
    BuildLinkFreedomTable();
}

void TTree::Detached() {
    if (scene_ != nullptr) scene_->UnregisterNode(this);
    // The chain ended with the parent.
    BuildLinkFreedomTable();
}

void TTree::CopyTo(TTree* target) {
    CopyDataTo(1, target);
}

void TTree::GetName(RString& name) {
    name.Assign(apart_->name);
}

void TTree::SetName(const RString& name) {
    apart_->name.Assign(name);
    NotifyChange(kNoticeNodeRenamed);
}

void TTree::TakeNewID() {
    id_ = TakeNextObjectID();
}

void TTree::EndMove() {
    // The notice goes first: for this code Notify calls Invalidate on the node and its ancestors,
    // so the scene passes the move on after their caches were dropped.
    NotifyChange(kNoticeNodeMoved);
    if (scene_ != nullptr) scene_->PassOnMove(this);
}

// Post-order without recursion: a node is marked once its children are, and a subtree
// already marked is not entered.
void TTree::InvalidateGlobalTransform() {
    TTree* node = this;
    for (;;) {
        // A mark means that everything below is invalid already, so the descent stops there. From
        // R with children A and B, A being marked, the order is A, B, R, and A's children are not
        // visited.
        while (node->subtreeInvalid_ == 0 && node->GetFirstChild() != nullptr)
            node = NodeOf(node->GetFirstChild());
        for (;;) {
            node->MarkGlobalInvalid();
            // Tested before the right sibling is looked up, so that the walk stays inside the
            // subtree it began at.
            if (node == this) return;
            if (TTreeBase* right = node->GetRightSibling()) {
                node = NodeOf(right);
                break;
            }
            node = node->GetParentNode();
        }
    }
}

void TTree::MarkGlobalInvalid() {
    globalValid_ = 0;
    if (attachments_ != nullptr) attachments_->chainValid = 0;
    subtreeInvalid_ = 1;
    GlobalTransformInvalidated();
}

void TTree::GetOrientation(FixedNumber& a, FixedNumber& b, FixedNumber& g, bool& rightHanded) {
    GetTransform().GetAngles(a, b, g, rightHanded);
}

void TTree::SetOrientation(FixedNumber a, FixedNumber b, FixedNumber g, bool rightHanded) {
    // GetTransform hands out the node's scratch transform, so the change is made on a copy.
    TTransform turned(GetTransform());
    turned.SetAngles(a, b, g, rightHanded);
    SetTransform(turned);
}

void TTree::CreateCOMInterface() {
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newNodeCOMFace(this);
}

void TTree::SetScene(TSceneFace* scene) {
    scene_ = scene;
    // Without a scene the animation data and their time manager stay as they were.
    if (scene == nullptr) return;
    animation_.EnsureData(scene->HasAnimationData());
    animation_.SetTimeManager(scene->GetTimeManager());
}

void TTree::Notify(TSceneFace* target, uint32_t code, void* data) {
    if (code == kNoticeNodeMoved || code == kNoticeGroupClosed || code == kNoticeNodeInvalidated)
        for (TTree* node = this; node != nullptr; node = node->GetParentNode()) node->Invalidate();
    TChangeNotifier::Notify(target, code, data);
}

TChangeNotifier* TTree::GetNextNotifier() {
    return scene_ != nullptr ? scene_->GetNotifier() : &GetNotificationSink();
}

const TTransform& TTree::GetGlobalTransform() {
    // A valid cache is returned without asking whether the animation data changed.
    // UpdateAnimatedChain does ask, and a reread there clears the flag.
    if (globalValid_ == 0) ComputeGlobalTransform();
    return global_;
}

const TTransform& TTree::GetTransform() {
    apart_->working.Assign(GetStoredLocalTransform());
    ApplyLink(apart_->working);
    return apart_->working;
}

TTransform& TTree::GetStoredLocalTransform() {
    if (animation_.CheckParamForRead(Params().transform)) {
        // The cached world transforms came from the old values, so they are invalidated before the
        // notice lets others ask for them.
        InvalidateGlobalTransform();
        NotifyChange(kNoticeAnimationReread);
    }
    return *local_;
}

void TTree::StoreLocalTransform(const TTransform& transform) {
    // Assigned in place, because the animation data were given a pointer to this object.
    // Invalidating is left to the caller.
    local_->Assign(transform);
}

void TTree::SetTransform(const TTransform& transform) {
    if (LinkSlot() != nullptr && GetParentNode() != nullptr) {
        // The link and the solve decide where a linked node goes.
        TTransform world(transform);
        GetParentTransform(world);
        // SetGlobalTransform tests the same condition and takes its linked branch, so the two
        // methods do not keep calling each other.
        SetGlobalTransform(world, 0);
        return;
    }
    StoreLocalTransform(transform);
    InvalidateGlobalTransform();
}

void TTree::SetGlobalTransform(const TTransform& transform, int16_t mode) {
    if (LinkSlot() != nullptr && GetParentNode() != nullptr) {
        SetLinkedGlobalTransform(transform, mode);
        return;
    }
    const FixedMatrix3 worldRotation = GetGlobalTransform().GetRotation();
    TTransform parent;
    GetParentTransform(parent);
    TTransform inverse;
    parent.GetInverse(inverse);
    TTransform local;
    // Takes the parents' part out of the world transform: if they only shift by 10 along x, a
    // world x of 15 becomes a local x of 5.
    inverse.Multiply(local, transform);
    local.Orthonormalize();
    // A pure move keeps the rotation bit for bit.
    if (mode == 1 || worldRotation.Equal(&transform.GetRotation()))
        local.SetRotation(GetTransform().GetRotation());
    SetTransform(local);
}

void TTree::ComputeGlobalTransform() {
    global_.Assign(GetTransform());
    GetParentTransform(global_);
    // Set after the chain was read, because a reread of animation data on the way clears this
    // flag.
    globalValid_ = 1;
    subtreeInvalid_ = 0;
}

void TTree::GetParentTransform(TTransform& transform) {
    for (TTree* parent = GetParentNode(); parent != nullptr; parent = parent->GetParentNode()) {
        const TTransform& local = parent->GetTransform();
        if (parent->GetType() == kInstanceType) {
            // The scale is dropped on a copy, since local refers to the parent's own scratch
            // transform. Below an instance scaled by 2, an offset of 3 stays 3 instead of becoming
            // 6.
            TTransform unscaled(local);
            unscaled.SetScale(kFixedOne);
            unscaled.Multiply(transform, transform);
        } else {
            local.Multiply(transform, transform);
        }
        // The invalidation walk does not enter a marked subtree, so an ancestor's mark has to go
        // before a node below it counts as valid.
        parent->subtreeInvalid_ = 0;
    }
    transform.Orthonormalize();
}

void* TTree::GetModuleData(TSceneModule* module) {
    // Done before the module is tested, so a call with null still refreshes the chain, and a new
    // record is made after the refresh.
    UpdateAnimatedChain();
    if (module == nullptr) return nullptr;
    // Records are kept by the module's index from 1; a module without one keeps none.
    uint16_t index = module->GetRecordIndex();
    if (index == 0) return nullptr;
    void* record = moduleRecords_.At(index);
    if (record == nullptr) {
        record = module->CreateObjectRecord(this);
        moduleRecords_.SetAtGrowing(index, record);
    }
    return record;
}

void TTree::ClearModuleData(TSceneModule* module) {
    if (module == nullptr) return;
    uint16_t index = module->GetRecordIndex();
    TreeIterator walk;
    walk.Start(this);
    for (TTreeBase* node = walk.First(); node != nullptr; node = walk.Next()) {
        PointerList& records = NodeOf(node)->moduleRecords_;
        void* record = records.At(index);
        if (record == nullptr) continue;
        module->DeleteObjectRecord(record);
        // The slot is emptied rather than removed, so that other modules' records keep their
        // index; GetModuleData makes a new record on the next request.
        records.SetAt(index, nullptr);
    }
}

void TTree::SetSceneForSubtree(TSceneFace* scene) {
    // Only this node's scene is compared, so a descendant with a different one is not noticed
    // here.
    if (scene_ == scene) return;
    VisitSubtree(
        [](TTreeBase* node, void* data) { NodeOf(node)->SetScene(static_cast<TSceneFace*>(data)); },
        scene);
}

bool TTree::IsInUniverse() const {
    return inUniverse_ != 0 || (scene_ != nullptr && scene_->GetUniverse() == this);
}

bool TTree::IsShown() {
    // DescribeParams declared shown_ by its address, so the check has to come before the flag is
    // read.
    animation_.CheckParamForRead(Params().shown);
    return shown_ != 0;
}

void TTree::SetShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    animation_.MarkModified(Params().shown);
}

bool TTree::IsShownInChain() {
    if (!IsShown()) return false;
    // Only groups count here: a hidden instance above does not hide the node, while a hidden group
    // at any height does.
    for (TTree* node = GetParentNode(); node != nullptr; node = node->GetParentNode())
        if (node->GetType() == kGroupType && !node->IsShown()) return false;
    return true;
}

void TTree::SetTransformAnimated(bool animated) {
    if (transformAnimated_ == animated) return;
    transformAnimated_ = animated;
    animation_.EnableParam(Params().transform, animated);
}

void TTree::SetShadingLevel(int32_t level) {
    bool changed = level != shadingLevel_;
    shadingLevel_ = level;
    // The level is stored first, so receivers read the new one. It starts at -1: a first call with
    // 0 notifies, a second with 0 does not.
    if (changed) NotifyChange(kNoticeShadingLevelChanged);
}

void TTree::GetXYZScaling(FixedVector3& scale) {
    animation_.CheckParamForRead(Params().axisScale);
    scale = scaleParam_.GetScale();
}

void TTree::CopyDataTo(int16_t mode, TTree* target) {
    animation_.CopyData(mode, &target->animation_);
    target->local_.reset(local_->CloneWithData(mode));
    // The reset above freed the transform that the target's animation data pointed to, so they are
    // given the new one before anything reads the parameter.
    target->animation_.ChangeParamGroup(target->local_.get(), Params().transform);
    scaleParam_.CopyTo(mode, &target->scaleParam_);
    target->shown_ = shown_;
    CopyAttachmentsTo(mode, target);
    // The tables are built from links, so the attachments have to be copied first.
    target->BuildLinkFreedomTable();
    target->InvalidateGlobalTransform();
    target->EndMove();
    // Written directly instead of through SetName, so a copy sends no rename notice.
    target->apart_->name = apart_->name;
    target->renamable_ = renamable_;
}

IUnknown* TTree::GetCOMInterface() {
    if (comInterface_ == nullptr) CreateCOMInterface();
    return comInterface_;
}

TTree* TTree::FindClosedAncestor() {
    TTree* node = GetParentNode();
    if (node == nullptr) return nullptr;
    for (;;) {
        if (!node->IsOpen()) return node;
        TTree* parent = node->GetParentNode();
        // The root is returned even when it is open, so a result need not be a closed node: with
        // two open ancestors the upper one comes back.
        if (parent == nullptr) return node;
        node = parent;
    }
}

void TTree::UpdateAnimatedChain() {
    for (TTree* node = this; node != nullptr; node = node->GetParentNode()) {
        // These three are called for the refresh they do; their results are not needed.
        node->GetStoredLocalTransform();
        node->GetLink();
        node->GetDeformer();
    }
}

bool TTree::HaveSameParent(const TTree* a, const TTree* b) {
    return a->GetParent() == b->GetParent();
}

void TTree::DescribeParams() {
    NodeParamIndexes& indexes = Params();
    TTimeBased& face = animation_;
    // The module numbers parameters from 1 in declaration order; every node class declares
    // these first and in this order, so the numbers are the same for all nodes.
    int16_t n = 0;
    face.SetType(kTreeGroupType, nullptr);
    face.SetParam(&shown_, GetParamName(kShownName).GetBuffer(), FourCharCode("EXIS"),
                  kBooleanValue);
    // Each increment belongs to the declaration just above it, giving shown 1, transform 2,
    // axisScale 3, link 4, deformer 5 and behaviours 6. Inserting or swapping a declaration shifts
    // the numbers after it.
    indexes.shown = ++n;
    face.SetParamGroup(local_.get(), GetParamName(kTransformName).GetBuffer(),
                       FourCharCode("TRAN"));
    indexes.transform = ++n;
    face.SetParamGroup(&scaleParam_, GetParamName(kScaleName).GetBuffer(), FourCharCode("POSI"));
    indexes.axisScale = ++n;
    // Declared with no group, so that the number is taken even while the node has no link.
    face.SetParamGroup(nullptr, GetParamName(kLinkName).GetBuffer(), FourCharCode("LINK"));
    indexes.link = ++n;
    face.SetParamGroup(nullptr, GetParamName(kDeformerName).GetBuffer(), FourCharCode("DEFO"));
    indexes.deformer = ++n;
    face.SetParamGroup(nullptr, GetParamName(kBehavioursName).GetBuffer(), FourCharCode("BehL"));
    indexes.behaviours = ++n;
    // SetTransformAnimated acts only on a change, so a flag that is already cleared has to be
    // applied here.
    if (transformAnimated_ == 0) face.EnableParam(indexes.transform, false);
}

void TTree::NotifyChange(uint32_t code) {
    Notify(scene_, code, this);
}
