#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"
#include "hostapi/ExtensionCacheRecord.h"
#include "hostapi/PrimitiveEntries.h"
#include "hostapi/ShadingRecords.h"
#include "scene/masters/InstanceFace.h"
#include "scene/tree/ThreeDObject.h"

class CloneMap;
struct ColorValue;
class TInstanciableBase;

// A node that shows a master: the shared geometry and surface that any number of
// instances show, each with its own placement, optional shading domain, name (or the
// master's) and URL. The kinds say what the master is (primitive, scene, camera, light).
//
// Extensions keep two caches on an instance: records by key and records by UV space of
// the master. A record's second 32-bit field is the function that disposes of it; the
// instance calls it with the record when it frees the entry.
//
// The master's deformed copies and the render caches of the UV spaces are kept by the
// layers that make them (SceneModelHooks); the instance holds the copy it shows until its
// world placement or its master changes.
class TInstance : public T3DObject, public TInstanceFace {
public:
    static constexpr int16_t kType = 2;
    static constexpr uint32_t kTag = FourCharCode("in  ");
    // Instance kinds.
    static constexpr int16_t kPrimitiveKind = 1;
    static constexpr int16_t kSceneKind = 2;
    static constexpr int16_t kCameraKind = 3;
    static constexpr int16_t kLightKind = 4;

    ~TInstance() override;

    // data is a MasterList or null: a master that no instance uses any more joins it once.
    void Delete(void* data) override;
    void CopyTo(TTree* target) override;
    int16_t GetType() override { return kType; }
    // The master's; 0 without master.
    int16_t GetIconID() override;
    uint32_t GetModuleKind() override;
    bool IsOpen() override { return true; }
    bool IsClosed() override { return true; }
    bool IsEmpty() override;
    // With deformations acting on the instance, the effective master's box; otherwise the
    // master's; empty without master.
    void GetBBox(FixedBBox3& box, int16_t flag) override;
    // The own name, or the master's when it is empty; without master the caller's string
    // stays as it was when the own name is empty.
    void GetName(RString& name) override;
    // The master's domain when asked for, or when this instance is its master's only use
    // and has none of its own; otherwise the own domain.
    TShadingDomain* GetShadingDomain(bool masters) override;
    void DoShade(ShadingRequest* request) override;
    // The master's domain first, then the own one.
    void ComputeShadingFlags(ShadingFlags* flags) override;
    void CreateCOMInterface() override;
    // Resolves a master name read from a file in the scene, then gives the master the
    // scene too.
    void SetScene(TSceneFace* scene) override;
    bool RayHit(const SurfacePosition& position, FixedVector3* worldOut,
                FixedVector3* localOut) override;
    // Fails with -5 without master or without any domain.
    void GetUVSpace(int16_t index, ShadingUVInfo* out, int16_t flag) override;
    // From the own domain when it has a primer, else from the master's domain; the
    // colours stay as given without either.
    virtual void GetMainColors(ColorValue* inOut, ColorValue* out);

    // Releases the render cache of a UV space; -1 fails with -1.
    void FreeRasterUVMaps(int32_t index);
    bool GetRasterUVMaps(void* request, void* images);

    // TInstanceFace: code 4 (a moved master) ends a move of the node.
    void MasterChanged(int32_t code) override;
    // Drops the shading flags and the constant-shading result.
    void InvalidateShadingCache() override;

    // The facets of what the instance shows; none here.
    virtual void ForEachFacet(KVFacetProc, void*, bool, FixedNumber) {}

    virtual int16_t GetInstanceKind() = 0;
    virtual bool NeedsDeformedCopy() { return false; }
    virtual void BuildDeformedMaster() {}

    uint32_t GetTag() const override { return kTag; }
    // 'ob  ' (the master's name, resolved when the scene is set), 'ur  ', 'uK  '.
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    // Leaves the old master's instance list and joins the new one's (-1 when already
    // there); an unset own mapping takes the master's kind, or spherical.
    void SetInstanciable(TInstanciableBase* master);
    TInstanciableBase* GetInstanciable() const { return master_; }
    // The deformed copy when one is or can be made, else the master (none without).
    TInstanciableBase* GetEffectiveMaster();
    // A 3D object's data, then (with the flag) the master: through the clone map, one
    // copy per master when one is given; then the URL and its kind.
    void CopyDataTo(int16_t mode, TInstance* target, CloneMap* cloneMap, bool withMaster);

    void GetURL(RString& url) const;
    void SetURL(const RString& url);
    int16_t GetURLKind() const { return urlKind_; }
    void SetURLKind(int16_t kind) { urlKind_ = kind; }
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    // The name an 'ob  ' field gave, kept in the conversion record until the scene resolves
    // it; empty without record.
    const RString255& GetPendingMasterName() const;

    // --- Extension caches (InstanceCaches.cpp) ---
    // A null key fails with -1.
    KVExtensionCacheRecord* GetFCache(const void* key);
    // A null record empties the key's pair, kept for reuse (without disposing of the
    // record); a record over the key's record fails with -1. The pairs grow geometrically
    // and never shrink.
    void SetFCache(const void* key, KVExtensionCacheRecord* record);
    int32_t GetFCachePairCapacity() const { return pairCapacity_; }
    // One entry per UV space of the effective master (at least one); an index out of
    // range gives the entry of UV space 0.
    KVExtensionCacheRecord* GetIRCache(const void* key, int32_t index);
    // A null key fails with -1; a negative index is 0, an index past the last does
    // nothing; a record over a record fails with -1; a null record empties the entry
    // without disposing of it.
    void SetIRCache(const void* key, int32_t index, KVExtensionCacheRecord* record);
    // Disposes of the entry of the index, or of every entry for -1 (or below); with
    // restart the pending bakes are cancelled and the render caches started anew.
    void FreeIRCaches(int32_t index, bool restart);

protected:
    TInstance();

    void GlobalTransformInvalidated() override;
    void DropDeformedMaster() { deformedMaster_ = nullptr; }
    void SetDeformedMaster(TInstanciableBase* master) { deformedMaster_ = master; }
    TInstanciableBase* GetDeformedMaster() const { return deformedMaster_; }

private:
    struct CachePair {
        const void* key;
        KVExtensionCacheRecord* record;
    };

    void FillIRCaches();
    void DisposeIRCaches(int32_t index);
    void DisposeFCaches();

    TInstanciableBase* deformedMaster_ = nullptr;
    int32_t index_ = 0;
    PointerList irCaches_;
    uint8_t irCachesFilled_ = 0;
    int32_t pairCapacity_ = 0;
    CachePair* pairs_ = nullptr;
    TInstanciableBase* master_ = nullptr;
    IUnknown* comInterface_ = nullptr;
    RHeapString url_;
    uint8_t hasURL_ = 0;
    int16_t urlKind_ = 0;
    ShadingChannels cachedShading_;
    uint8_t shadingCacheValid_ = 0;
};

// An instance of a primitive master. It has its own shading domain from the start, its
// mapping unset until it gets a master.
class TPrimitiveInstance : public TInstance {
public:
    static constexpr uint32_t kTag = FourCharCode("inpr");
    static constexpr uint32_t kOldTag = FourCharCode("in  ");

    TPrimitiveInstance();
    ~TPrimitiveInstance() override;

    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    int16_t GetInstanceKind() override { return kPrimitiveKind; }
    uint32_t GetTag() const override { return kTag; }
    // The domain of GetShadingDomain (true) takes the bounds as its box too.
    const FixedBBox3& UpdateBounds(bool force) override;
    void MasterChanged(int32_t code) override;
    // The effective master's facets (a primitive's, rendered or not, within the
    // precision), each vertex's (u, v) taken from the own mapping (GetVertexUV).
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber precision) override;
    // With an own mapping of kind box, cylinder or sphere, the vertex's (u, v) becomes
    // that of its position there (with the node's shading flags); false, leaving the
    // vertex, otherwise.
    bool GetVertexUV(FacetVertex& vertex);
    // The master's deform interface asks for one.
    bool NeedsDeformedCopy() override;
    // With deformations acting on the instance, or a master that deforms itself, the
    // master's copy for the node's deformer chain; fails with -1 without master then.
    void BuildDeformedMaster() override;
};

// An instance of a scene master: the inner scene's tree belongs to the scene master.
class TSceneInstance : public TInstance {
public:
    static constexpr uint32_t kTag = FourCharCode("insc");

    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    int16_t GetInstanceKind() override { return kSceneKind; }
    uint32_t GetTag() const override { return kTag; }
    bool IsSimpleObject() override { return false; }
    void SetScene(TSceneFace* scene) override;
};

TPrimitiveInstance* CreatePrimitiveInstance();

// The tree of a scene instance's scene master, taken out of it and placed where the
// instance was, for the caller to put in the instance's place; the instance is left
// without master, and the scene master, when its scene holds it and nothing uses it any
// more, leaves that scene and is deleted. None for other instances and without master.
TTree* ExtractSceneTree(TInstance* instance);
