#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"

class TDeformerComponent;

// The deformations acting on one instance's geometry: copies of its node's deformer chain
// (TTree::GetDeformerChain), in the order they apply to a point. It is the key under which
// a master keeps the deformed copy it made for the instance, and it lives with that copy.
class TDeformerChain : public PooledObject {
public:
    // Copies (mode 0) of the list's deformers; none gives the empty chain.
    explicit TDeformerChain(const PointerList* deformers);

    int32_t Count() const { return deformers_.Count(); }
    // 1-based.
    TDeformerComponent* At(int32_t i) const;
    // The same number of deformers, each equal to its counterpart.
    bool IsEqualTo(const TDeformerChain& other) const;

private:
    // Deletes its deformers when it goes, also when the chain's construction fails.
    struct OwnedDeformers : PointerList {
        OwnedDeformers() = default;
        ~OwnedDeformers() override;
    };

    OwnedDeformers deformers_;
};
