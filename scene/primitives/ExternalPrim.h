#pragma once
#include <cstdint>

#include "foundation/geometry/FixedBBox.h"
#include "scene/primitives/PrimBase.h"

class TPrimComponent;
struct KVDeformInterface;

// A primitive master whose geometry comes from a primitive extension ('prim'): every kind
// code the program does not build in. The kind is the component's identifier and the
// master's file tag; a component of another kind, set or read, makes the master that kind.
// The component is the master's parameter group 'PRIM'.
//
// A geometry question goes to the component's C entry, or to its COM slot; an entry the
// extension left out, or a slot answering "not implemented", falls back to the
// primitive base (the primitive renderer), to the default UV space, or to nothing.
//
// The block holds the component's parameters inline (version 3) or under 'prim'
// (version 4); both read back.
class TExternalPrim : public TPrimBase {
public:
    static constexpr uint32_t kParamGroupID = FourCharCode("PRIM");
    static constexpr uint32_t kComponentTag = FourCharCode("prim");
    static constexpr int16_t kDefaultIconID = 5009;

    // The component is made through the registry ('prim', kind); without one the master
    // has none and answers as the primitive base does.
    explicit TExternalPrim(uint32_t kind);
    ~TExternalPrim() override;

    uint32_t GetKind() const { return kind_; }
    TPrimComponent* GetPrimComponent() const { return component_; }

    // Master interface.
    // The icon's resource ID; GetIconKey gives its key in the icon cache.
    int16_t GetIconID() override;
    int32_t GetIconKey();
    // A primitive instance showing a copy (mode 1) of this master.
    TTree* NewInstance() override;
    bool IsAvailable() override;
    TInstanciableBase* Clone(int32_t mode) override;
    TComponentInstance* GetComponent() override;
    // The master keeps a copy of the component's parameters and animation.
    void SetComponent(TComponentInstance* component) override;
    void Update() override;
    bool RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) override;
    // The extension is given the value only; the info's first field is then cleared.
    void GetAllInfo(int32_t value, KVPrimInfo* info) override;
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    int32_t GetNbrUVSpace() override;
    bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) override;
    void GetBB(FixedBBox3* box) override;

    // Primitive interface.
    bool HasDeformInterface() override;
    void SetDeformBox(const FixedBBox3& box) override;
    void GetDeformBox(FixedBBox3* box) override { *box = deformBox_; }
    // result: a word the query leaves alone, then fixed x, y and z.
    void DeformQuery(const FixedVector3& first, const FixedVector3& second,
                     int32_t result[4]) override;
    bool IsPatchBased() override;
    void ForEachFacette(KVFacetProc callback, void* data) override;
    // Rendered and patch-based: the primitive renderer's facets; otherwise the
    // extension's own.
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    void ForEachPatch(KVPatchProc callback, void* data) override;
    bool HasParameterView() override;

    // Animatable interface: the master's groups, then the component as 'PRIM'.
    void DescribeParams() override;

    // Persistent interface.
    uint32_t GetTag() const override { return kind_; }
    void ReadFrom(RStream& stream) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    // The master's data, then the component's parameters and animation (mode), then the
    // kind.
    void CopyTo(int32_t mode, TExternalPrim* target);
    // One parameter of the component by tag; the master is invalidated.
    void SetPrimParam(uint32_t tag, const void* value);
    // The name of the component's record; empty without a component.
    void GetComponentName(RString& name) const;

private:
    // Without a component: a copy takes its source's.
    struct WithoutComponent {};
    TExternalPrim(uint32_t kind, WithoutComponent);

    // The component, first invalidated when its animated parameters must be read again.
    TPrimComponent* CurrentComponent();
    // The component becomes the 'PRIM' group; the old one is deleted.
    void ReplaceComponent(TPrimComponent* component);
    void FollowComponentKind();
    void UpdateIfDirty();
    void ReleaseDeformInterface();
    void AddIcon();
    // A tag before any 'prim' block: the component's parameters inline, else the
    // primitive base's.
    void ReadInlineParam(uint32_t tag, RStream& stream);

    int32_t iconKey_ = 0;
    uint32_t kind_;
    KVDeformInterface* deformInterface_ = nullptr;
    FixedBBox3 deformBox_;
    TPrimComponent* component_ = nullptr;
    uint8_t componentRead_ = 0;
};

// The master factory's fallback: an external primitive of the kind; none for a kind that a
// block's tag cannot carry (a space first, white space or a brace inside).
TInstanciableBase* NewExternalPrim(uint32_t kind);
