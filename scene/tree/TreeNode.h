#pragma once
#include <cstdint>
#include <memory>

#include "components/TimeBased.h"
#include "foundation/containers/PointerList.h"
#include "foundation/geometry/FixedBBox.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "hostapi/ShadingRecords.h"
#include "scene/animation/PositionParam.h"
#include "scene/masters/ChangeNotifier.h"
#include "scene/transform/Transform.h"
#include "scene/tree/NodeChainFace.h"
#include "scene/tree/TreeBase.h"

struct IUnknown;
class ElementArray;
class TAnimParamComponent;
class TBehaviourList;
class TDeformerComponent;
class TLinkComponent;
class TSceneFace;
class TSceneModule;
class TShadingDomain;
class TTree;
struct TConversionRecord;

// The node's animatable face, through which the animation module keeps the node's
// parameters (group 'TREE'). It lives inside the node and answers for it.
class TTreeTimeBased final : public TTimeBased {
public:
    explicit TTreeTimeBased(TTree& node) : node_(node) {}

    TTree& GetNode() const { return node_; }

    // Deletes the node.
    void Delete() override;
    // The node properties dialog.
    bool PosePropertiesDialog(intptr_t value, int32_t option) override;
    // The face of a full copy of the node (no clone map).
    TTimeBased* Clone() override;
    void DescribeParams() override;

private:
    TTree& node_;
};

// A node of the scene tree: groups, instances, cameras, lights and the working box derive
// from it. Besides its place in the tree it has a process-wide id, a name, a stored local
// transform and a cached world transform, a per-axis scale, a shown flag, animation data
// (through its animatable face), one record per window module and the scene it belongs to.
// It reports its changes through its notifier to its scene, or to the global sink when it
// has none.
//
// The world transform is cached per node. Invalidating a node marks its whole subtree
// invalid and stops at subtrees already marked, so that moving a node with a large subtree
// again costs nothing until something below it was recomputed; recomputing composes the
// chain of ancestors anew (their caches are not used) and clears their marks on the way up.
//
// A node may carry a link to its parent, whose rotation and translation apply on top of
// the stored local transform (the effective local transform), a deformer and a list of
// behaviours (NodeLinks.cpp, NodeDeformers.cpp). Setting the transform of a linked node
// with a parent goes to its behaviours or the inverse-kinematics solve.
//
// Scene files decide how deep a tree is, so none of the operations that walk a subtree
// recurse. A node's cached transforms are scratch state: copy what you need before the next
// call on the same node.
class TTree : public TTreeBase, public TChangeNotifier, public RStreamable {
public:
    // Node types.
    static constexpr int16_t kGroupType = 1;
    static constexpr int16_t kInstanceType = 2;
    static constexpr int16_t kBoxNodeType = 16;

    TTree();
    // Hands the module records to the shell manager and releases the animation data;
    // the children are DeleteTree's.
    ~TTree() override;

    // --- Main interface ---
    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override = 0;
    void Delete(void* data) override = 0;
    // Joins the parent's scene and lets the scene register the subtree, collecting the
    // masters made redundant in data (a MasterList, or null).
    void Attached(void* data) override;
    void Detached() override;
    // A full copy of the node's data into target.
    virtual void CopyTo(TTree* target);
    virtual int16_t GetType() = 0;
    virtual int16_t GetIconID() = 0;
    virtual uint32_t GetModuleKind() = 0;
    virtual bool IsOpen() = 0;
    virtual bool IsClosed() = 0;
    virtual bool IsEmpty() { return false; }
    virtual void GetBBox(FixedBBox3& box, int16_t flag) = 0;
    // Drops the caches that depend on the node's subtree: here the deform box.
    virtual void Invalidate();
    virtual void GetName(RString& name);
    // Stores the name and notifies the change.
    virtual void SetName(const RString& name);
    virtual bool IsSimpleObject() { return true; }
    virtual bool IsNameAvailable(const RString&) { return true; }
    // Notifies the move; the node's scene passes it on to the instances that show it.
    virtual void EndMove();
    // Clears the cached world transform of the node and of its subtree (see the class).
    void InvalidateGlobalTransform();
    virtual void GetOrientation(FixedNumber& a, FixedNumber& b, FixedNumber& g, bool& rightHanded);
    virtual void SetOrientation(FixedNumber a, FixedNumber b, FixedNumber g, bool rightHanded);
    virtual void SetInUniverse(bool inUniverse) { inUniverse_ = inUniverse; }
    virtual TShadingDomain* GetShadingDomain(bool) { return nullptr; }
    virtual void DoShade(ShadingRequest*) {}
    virtual void ComputeShadingFlags(ShadingFlags*) {}
    // The COM face, made once; the node releases it when it goes.
    virtual void CreateCOMInterface();
    // Stores the scene; with one, the animation data exist exactly when the scene has some
    // and follow the scene's time manager.
    virtual void SetScene(TSceneFace* scene);

    // --- Notifier ---
    // Moves and closes invalidate the node and every ancestor before the notice goes on.
    void Notify(TSceneFace* target, uint32_t code, void* data) override;
    // The scene's notifier, or the global sink without a scene.
    TChangeNotifier* GetNextNotifier() override;

    // --- Transforms ---
    // The world transform, recomputed when invalid.
    const TTransform& GetGlobalTransform();
    // The effective local transform; overwritten by the next call.
    const TTransform& GetTransform();
    const TTransform& GetTransformRef() { return GetTransform(); }
    // The stored local transform, refreshed from the animation data first.
    TTransform& GetStoredLocalTransform();
    void StoreLocalTransform(const TTransform& transform);
    void SetTransform(const TTransform& transform);
    // Mode 1 moves the node without turning it; a rotation equal to the current world
    // rotation keeps the local rotation bit for bit too.
    void SetGlobalTransform(const TTransform& transform, int16_t mode);
    void ComputeGlobalTransform();
    // transform := (the parents' effective local transforms, nearest first) after it,
    // orthonormalised. An instance's uniform scale never reaches its children.
    void GetParentTransform(TTransform& transform);

    // --- Module records ---
    // The module's record for the node, made by the module on first request; none for no
    // module.
    void* GetModuleData(TSceneModule* module);
    // Deletes the module's records of the node and of its whole subtree.
    void ClearModuleData(TSceneModule* module);

    // --- Scene ---
    // SetScene on the node and every node below it, unless the node has that scene already.
    void SetSceneForSubtree(TSceneFace* scene);
    TSceneFace* GetScene() const { return scene_; }
    bool IsInUniverse() const;
    bool IsUserMade() const { return userMade_ != 0; }
    void SetUserMade(bool userMade) { userMade_ = userMade; }

    // --- Flags ---
    bool IsShown();
    void SetShown(bool shown);
    // Shown, and every group above is shown.
    bool IsShownInChain();
    bool IsTransformAnimated() const { return transformAnimated_ != 0; }
    void SetTransformAnimated(bool animated);
    int32_t GetShadingLevel() const { return shadingLevel_; }
    void SetShadingLevel(int32_t level);
    bool IsRenamable() const { return renamable_ != 0; }
    bool IsPathShown() const { return pathShown_ != 0; }
    void SetPathShown(bool shown) { pathShown_ = shown; }

    // --- Per-axis scale ---
    void GetXYZScaling(FixedVector3& scale);
    void SetXYZScaling(const FixedVector3& scale) { scaleParam_.SetScale(scale); }
    TScaleParam& GetXYZScaleParam() { return scaleParam_; }

    // --- Links (NodeLinks.cpp) ---
    // The link, refreshed from the animation data first.
    TLinkComponent* GetLink();
    // Attaches a copy of the link (or removes the node's), then rebuilds the freedom tables.
    void SetLink(TLinkComponent* link);
    // The removed link, or none; the node keeps its effective local transform.
    std::unique_ptr<TLinkComponent> RemoveLink();
    // Attaches a copy of the link without changing the effective local transform; none
    // removes the node's link likewise.
    void SetLinkKeepingPlace(TLinkComponent* link);
    // The freedom tables of the node and of its subtree, from the links of their chains.
    void BuildLinkFreedomTable();
    // The node's freedom table as its links and the solver use it.
    TTreeChainNode& GetChainNode();

    // --- Behaviours (NodeLinks.cpp) ---
    // The list, or none, after it refreshed its changed behaviours.
    TBehaviourList* GetBehaviours();
    // None removes the node's list; a list makes the node's equal to it (copies).
    void SetBehaviours(TBehaviourList* behaviours);
    bool HasTransformBehaviour();

    // --- Deformers (NodeDeformers.cpp) ---
    // The deformer, refreshed from the animation data first.
    TDeformerComponent* GetDeformer();
    // Attaches a copy of the deformer (or removes the node's) and hands it the deform box.
    void SetDeformer(TDeformerComponent* deformer);
    // The box of the node's geometry without its deformer and before its per-axis scale,
    // cached until Invalidate.
    const FixedBBox3& GetDeformBox();
    // Every deformation acting on the node's geometry, in the order they apply to a point
    // in the node's coordinates, ending back in them; none when nothing deforms it.
    // Rebuilt after the global transform was invalidated.
    PointerList* GetDeformerChain();
    // Invalidate on the node and every node below it.
    void InvalidateSubtree();

    // --- Other ---
    int32_t GetID() const { return id_; }
    // The next id of the counter, as a new node takes it.
    void TakeNewID();
    // Everything but the id, scene, shading level, transform-animated and path-shown flags,
    // module records and children; mode 1 is a full copy.
    void CopyDataTo(int16_t mode, TTree* target);
    IUnknown* GetCOMInterface();
    // Walking up from the parent: the first ancestor that is not open, else the root; none
    // without parent.
    TTree* FindClosedAncestor();
    // Refreshes the stored local transform of the node and of each ancestor.
    void UpdateAnimatedChain();
    static bool HaveSameParent(const TTree* a, const TTree* b);
    TTree* GetParentNode() const { return static_cast<TTree*>(GetParent()); }

    TTimeBased& GetTimeBased() { return animation_; }

    // --- Old-format conversion (NodeConversion.h) ---
    // The record exists only while a file of the old format is read or written.
    TConversionRecord* GetConversionRecord() const { return apart_->conversion.get(); }
    // A new record, replacing the node's; it takes the node's scene.
    void CreateConversionRecord();
    void FreeConversionRecord();

    // Declares the node's parameters to the animation module.
    virtual void DescribeParams();

    // --- Node block (NodeBlock*.cpp) ---
    // The node's own fields, in the form of the version being written (gTaggedTextVersion);
    // a derived class writes its fields after these, so a group's box follows its children.
    void WriteFields(RStream& stream) override;
    // A node block counts one level of the scene model's block read depth.
    void ReadFrom(RStream& stream) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    // A child block of 'so  ', made by its tag and appended as the last child; a child
    // that fails is deleted before the failure goes on.
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    // The record moves to target, replacing target's; this node is left without one.
    void HandOverConversionRecord(TTree* target);

protected:
    void SetRenamable(bool renamable) { renamable_ = renamable; }
    // Called on each node InvalidateGlobalTransform reaches, after its own marks; derived
    // classes drop what they keep from the world transform here, since the walk itself
    // does not recurse through InvalidateGlobalTransform.
    virtual void GlobalTransformInvalidated() {}
    // Sends a notice about this node to its scene.
    void NotifyChange(uint32_t code);

private:
    // What few nodes have, made on first use (NodeAttachments.h): the link, deformer and
    // behaviours, and the tables and caches that follow them.
    struct Attachments;

    // Parts of the node block (NodeBlock.cpp).
    void WriteCurrentPlacement(RStream& stream);
    void ReadPathShown(bool shown);
    void ReadDeformerBlock(RStream& stream);
    void ReadBehaviour(RStream& stream);

    // Invalidating one node once its children are done.
    void MarkGlobalInvalid();
    // The link applied to a copy of the stored local transform.
    void ApplyLink(TTransform& transform);
    // A linked node with a parent placed by its behaviours or the solve.
    void SetLinkedGlobalTransform(const TTransform& transform, int16_t mode);
    // Asks whether the component's parameter changed; if so refreshes it and tells the scene.
    bool RereadComponent(int16_t param, TAnimParamComponent* component);
    void BuildOwnFreedomTable();
    void RebuildDeformerChain();
    // The link, deformer and behaviour list of the target made copies of this node's.
    void CopyAttachmentsTo(int16_t mode, TTree* target);
    Attachments& Attach();
    TLinkComponent* LinkSlot() const;

    TTreeTimeBased animation_{*this};
    TScaleParam scaleParam_;
    int32_t id_;
    uint8_t renamable_ = 0;
    PointerList moduleRecords_;
    TSceneFace* scene_ = nullptr;
    uint8_t inUniverse_ = 0;
    uint8_t userMade_ = 1;
    uint8_t transformAnimated_ = 1;
    uint8_t shown_ = 1;
    uint8_t pathShown_ = 0;
    std::unique_ptr<TTransform> local_;
    // The name and the scratch transform, kept apart so that the node is small: a walk
    // reading the world transforms of many nodes then touches fewer cache lines and pages.
    struct Apart : PooledObject {
        RString255 name;
        TTransform working;
        // Only while a file of the old format is read or written.
        std::unique_ptr<TConversionRecord> conversion;
        // The perspective window's record while the node's motion path is shown; the
        // window keeps it.
        void* pathDisplay = nullptr;
    };
    std::unique_ptr<Apart> apart_;
    // Reading a cached world transform reads the valid flag and the transform's position,
    // which lies near the transform's end: the flags follow it, mostly on the same line.
    TTransform global_;
    uint8_t globalValid_ = 0;
    uint8_t subtreeInvalid_ = 0;
    int32_t shadingLevel_ = -1;
    IUnknown* comInterface_ = nullptr;
    std::unique_ptr<Attachments> attachments_;

    friend class TTreeChainNode;
};
