#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/geometry/FixedBBox.h"
#include "hostapi/PrimitiveEntries.h"
#include "scene/masters/InstanciableBase.h"

class TComponentInstance;
class TDeformedPrim;
class TDeformerChain;

// The base of every master that is a geometric primitive. It answers the geometry
// questions of renderers, views and extensions (ray hits, boxes, UV spaces, facets,
// patches) and owns a primitive renderer: a component of family 'main' (id 'ver1') that
// computes the rendered geometry on the master's behalf and is told the master when it
// is made. Calls to the renderer always go through its C entries; an entry the renderer
// does not export raises 1637 when it is used.
//
// A master may have deformed copies, shared by instances with the same deformer; each
// copy has its own renderer, told of every change to the master. A master is deleted
// through Delete, which refuses (-1) while copies remain: a destructor cannot raise.
class TPrimBase : public TInstanciableBase {
public:
    static constexpr uint32_t kFidelityTag = FourCharCode("fidl");
    // The smallest flatness, in raw fixed units.
    static constexpr int32_t kMinFlatness = 16;

    // Raises when the primitive renderer cannot be made; nothing is left behind.
    TPrimBase();
    ~TPrimBase() override;

    // Master interface.
    // A primitive instance showing a copy (mode 0) of this master.
    TTree* NewInstance() override;
    bool RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) override;
    void GetAllInfo(int32_t value, KVPrimInfo* info) override;
    // The whole record cleared, then u from 0 to 1.0 and v from 0 to 1.0.
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    int32_t GetNbrUVSpace() override { return 0; }
    bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) override;
    void GetBB(FixedBBox3* box) override;
    // The middle one of the box's three sizes divided by fidelity x 128.0, at least
    // kMinFlatness.
    void GetFlatness(FixedNumber* flatness) override;
    // The primitive's COM face, made once by the extension host.
    void CreateCOMInterface() override;

    virtual bool HasDeformInterface() { return false; }
    virtual void SetDeformBox(const FixedBBox3&) {}
    // An empty box.
    virtual void GetDeformBox(FixedBBox3* box);
    virtual void DeformQuery(const FixedVector3& first, const FixedVector3& second,
                             int32_t result[4]);
    virtual bool IsPatchBased() { return false; }
    // Every facet of the primitive's own geometry; abstract (-3) in the base.
    virtual void ForEachFacette(KVFacetProc callback, void* data);
    // The rendered facets (the primitive renderer's, within the tolerance); without the
    // rendered flag the base has none to give and raises -1.
    virtual void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                              FixedNumber tolerance);
    // Abstract (-3) in the base.
    virtual void ForEachPatch(KVPatchProc callback, void* data);
    // The instances are told first (-1), then the primitive renderer, then each deformed
    // copy's renderer; the copies ask for their UV spaces again.
    virtual void Invalidate();
    virtual bool HasParameterView() { return false; }

    // Raises -1, deleting nothing, while deformed copies remain.
    void Delete() override;

    // Persistent interface: the master's tags, then 'fidl'.
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    void SetFidelity(FixedNumber fidelity) { fidelity_ = fidelity; }
    FixedNumber GetFidelity() const { return fidelity_; }
    // The master's data, then the fidelity: a copy renders as finely as its source.
    void CopyTo(int32_t mode, TPrimBase* target);

    TComponentInstance* GetPrimitiveRenderer() const { return primitiveRenderer_; }

    // The instance's copy for the chain (and, with a deform interface, the instance's
    // uniform scale in the world), found or made. The instance leaves every other copy, and
    // copies left without users are deleted; a chain not kept is deleted. Two copies
    // matching at once raise -1.
    TDeformedPrim* FindOrMakeDeformedCopy(TTree* instance,
                                          std::unique_ptr<TDeformerChain> deformers);
    // The instance leaves every copy; copies left without users are deleted.
    void RemoveFromDeformedCopies(TTree* instance);

    // The copies belong to their users; the list only names them.
    void AddDeformedCopy(TDeformedPrim* copy) { deformedCopies_.Append(copy); }
    void RemoveDeformedCopy(TDeformedPrim* copy) { deformedCopies_.Remove(copy); }
    int32_t GetNbDeformedCopies() const { return deformedCopies_.Count(); }
    // 1-based.
    TDeformedPrim* GetDeformedCopy(int32_t index) const {
        return static_cast<TDeformedPrim*>(deformedCopies_.At(index));
    }

private:
    // The instance leaves every copy, joining the one that matches the key when there is a
    // key; copies left without users are deleted.
    TDeformedPrim* LeaveDeformedCopies(TTree* instance, const TDeformerChain* key,
                                       FixedNumber scale);

    FixedNumber fidelity_ = kFixedOne;
    PointerList deformedCopies_;
};
