#pragma once
#include <cstdint>

#include "components/TimeBased.h"
#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "scene/masters/ChangeNotifier.h"

class TComponentInstance;
class TInstanceFace;
class TSceneFace;
class TShadingDomain;
class TTree;
struct IUnknown;
struct FixedBBox3;
struct FixedNumber;
struct FixedVector2;
struct FixedVector3;
struct ShadingUVInfo;
struct KVPrimHit;
struct KVPrimInfo;
struct KVPrimRay;

// A master: the shared definition (a primitive's geometry, a text, a mesh, a whole scene)
// that any number of instance nodes show. Every master has an id, a name, the list of
// its instances, an optional shading domain, a place in the notifier chain (through its
// scene) and its tagged block. Kinds derive from it and are made by kind code
// (MasterFactory.h).
//
// The id says whose content a master carries: a new master takes the next value of the
// scene model's id counter, and CopyDataTo hands the id on, so a copy is recognised as
// the same master when it comes back (a paste, a merge).
//
// The geometry operations are each kind's own; the base raises the abstract-call failure
// (-3) for them, as for GetIconID, NewInstance and Clone.
class TInstanciableBase : public TChangeNotifier, public RStreamable, public TTimeBased {
public:
    static constexpr uint32_t kParamGroupType = FourCharCode("INSB");
    static constexpr uint32_t kDomainParamID = FourCharCode("CSDE");

    TInstanciableBase();
    ~TInstanciableBase() override;

    // Main interface.
    virtual void GetName(RString& name) const;
    // Notifies the master's name change (the scene as target, the master as data).
    virtual void SetName(const RString& name);
    virtual int16_t GetIconID();
    virtual uint32_t GetModuleKind();
    // A new instance node whose master is a new copy of this one.
    virtual TTree* NewInstance();
    virtual bool IsAvailable() { return true; }
    virtual TInstanciableBase* Clone(int32_t mode);
    virtual TComponentInstance* GetComponent() { return nullptr; }
    virtual void SetComponent(TComponentInstance*) {}
    virtual bool IsEmpty() { return false; }
    // With a scene, the master has animation data exactly when the scene has, and runs on
    // the scene's time manager.
    virtual void SetScene(TSceneFace* scene);
    // The ray, the hit and the info are those of primitive extensions
    // (hostapi/PrimitiveEntries.h).
    virtual bool RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit);
    virtual void GetAllInfo(int32_t value, KVPrimInfo* info);
    virtual void GetUVSpace(int32_t index, ShadingUVInfo* out);
    virtual int32_t GetNbrUVSpace();
    virtual bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point);
    virtual void GetBB(FixedBBox3* box);
    virtual void GetFlatness(FixedNumber* flatness);
    virtual void Update() { dirty_ = 0; }
    virtual void CreateCOMInterface();

    // Notifier: the scene's, or the global sink without a scene.
    TChangeNotifier* GetNextNotifier() override;

    // Animatable interface.
    // The object properties dialog on this master: the mapping tab for the domain's
    // parameter group, the general tab for anything else.
    bool PosePropertiesDialog(intptr_t value, int32_t option) override;
    TTimeBased* Clone() override;
    void DescribeParams() override;

    // Persistent interface: 'anim', 'nm  ', 'sh  '. A block whose kind raised the read
    // warning asks the user whether to go on (alert 9806); cancel, and any read off the
    // program thread, raises kFailReadRefused.
    void ReadFrom(RStream& stream) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    // Applies a pending animated change of the domain first (the instances' shading
    // caches are then stale).
    TShadingDomain* GetShadingDomain();
    TShadingDomain* GetDomain() { return GetShadingDomain(); }
    // A created domain maps by the master's own UV spaces when it has any, else
    // spherically.
    TShadingDomain* GetOrCreateShadingDomain();
    void SetShadingDomainFrom(TShadingDomain* source);

    // Animation data, id, scene, name and a copy of the domain; the target keeps its
    // instances and usage count.
    void CopyDataTo(int32_t mode, TInstanciableBase* target);

    // Raises -1, leaving the instance out, when it is in the list already.
    void AddInstance(TInstanceFace* instance);
    void RemoveInstance(TInstanceFace* instance);
    int32_t GetNbInstances() const { return instances_.Count(); }
    // Index from 1.
    TInstanceFace* GetIndInstance(int32_t index) const {
        return static_cast<TInstanceFace*>(instances_.At(index));
    }
    // First to last.
    void NotifyInstances(int32_t code);
    void InvalidateInstances();

    IUnknown* GetCOMInterface();

    int32_t GetID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }
    TSceneFace* GetScene() const { return scene_; }
    uint32_t GetUsageCount() const { return usageCount_; }
    void SetUsageCount(uint32_t count) { usageCount_ = count; }
    bool IsDirty() const { return dirty_ != 0; }
    void SetDirty() { dirty_ = 1; }

protected:
    // A kind's reader calls it when its block held something it could not take whole.
    void SetReadWarning() { readWarning_ = 1; }

    // Used by the primitive and scene masters; deleted with the master.
    TComponentInstance* primitiveRenderer_ = nullptr;
    // The face extensions see, released with the master.
    IUnknown* comInterface_ = nullptr;

private:
    void ReadDomain(RStream& stream);
    // The domain becomes the 'CSDE' parameter group; none leaves the group empty.
    void InstallDomain(TShadingDomain* domain);
    TShadingDomain* NewInstalledDomain();

    PointerList instances_;
    uint8_t readWarning_ = 0;
    uint8_t dirty_ = 0;
    TSceneFace* scene_ = nullptr;
    RString31 name_;
    uint32_t usageCount_ = 0;
    int32_t id_;
    TShadingDomain* domain_ = nullptr;
};
