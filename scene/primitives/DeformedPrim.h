#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/PointerList.h"
#include "scene/primitives/PrimBase.h"

class TDeformerChain;
class TTree;

// The shape of a master as bent by a deformer chain. The master lists its copies
// (TPrimBase::FindOrMakeDeformedCopy); one copy serves every instance whose chain compares
// equal to the copy's (and, for a master with a deform interface, whose uniform scale is
// the copy's). The copy owns its chain; the master and the users are only named.
//
// Geometry is the master's, handed through the chain with the copy's fidelity as the
// precision. An affine chain keeps a patch-based master's patches whole (no facettes are
// given: the renderer tessellates the deformed patches); any other chain leaves out the
// patches of flat surfaces. UV spaces are cached per number on first request; a flat one
// is rebuilt through the chain's affine form, or loses its flat flag without one.
class TDeformedPrim final : public TPrimBase {
public:
    // Takes the master's fidelity; raises as TPrimBase does, the chain then deleted.
    TDeformedPrim(TPrimBase* master, std::unique_ptr<TDeformerChain> deformers, FixedNumber scale);
    ~TDeformedPrim() override;

    // A copy is neither shown in lists nor copied: both raise -1.
    int16_t GetIconID() override;
    TInstanciableBase* Clone(int32_t mode) override;

    int32_t GetNbrUVSpace() override;
    bool HasDeformInterface() override;
    // Negative numbers, and numbers from the master's count on, answer the default space
    // and cache nothing.
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    // With a deform interface, the master's box through its six deformed faces (the master
    // is told that box at the copy's scale); otherwise the renderer's box.
    void GetBB(FixedBBox3* box) override;
    bool IsPatchBased() override;
    void ForEachFacette(KVFacetProc callback, void* data) override;
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    void ForEachPatch(KVPatchProc callback, void* data) override;

    TPrimBase* GetMaster() const { return master_; }
    const TDeformerChain& GetDeformers() const { return *deformers_; }
    FixedNumber GetScale() const { return scale_; }
    bool Matches(const TDeformerChain& deformers, FixedNumber scale) const;

    void AddUser(TTree* instance) { users_.Append(instance); }
    void RemoveUser(TTree* instance) { users_.Remove(instance); }
    int32_t GetNbUsers() const { return users_.Count(); }
    // The master's UV spaces changed: every cached space is asked for again.
    void ForgetUVSpaces();

private:
    bool HasAffineForm() const;
    UVSpaceInfo NewUVSpace(int32_t index) const;

    PointerList users_;
    TPrimBase* master_;
    std::unique_ptr<TDeformerChain> deformers_;
    PointerList uvCache_;
    FixedNumber scale_;
};

// The scene model's deformed-copy hooks: a master that is no primitive has no copies.
TInstanciableBase* FindDeformedCopyOf(TInstanciableBase* master, TTree* instance,
                                      std::unique_ptr<TDeformerChain> deformers);
bool MasterHasDeformInterface(TInstanciableBase* master);
void DropFromDeformedCopiesOf(TInstanciableBase* master, TTree* instance);
