#include "scene/deformers/DeformerChain.h"

#include <memory>

#include "scene/deformers/DeformerComponent.h"

TDeformerChain::OwnedDeformers::~OwnedDeformers() {
    for (int32_t i = 1; i <= Count(); ++i) delete static_cast<TDeformerComponent*>(At(i));
}

TDeformerChain::TDeformerChain(const PointerList* deformers) {
    const int32_t count = deformers != nullptr ? deformers->Count() : 0;
    for (int32_t i = 1; i <= count; ++i) {
        std::unique_ptr<TDeformerComponent> copy(
            static_cast<TDeformerComponent*>(deformers->At(i))->CloneDeformer(0));
        deformers_.Append(copy.get());
        copy.release();
    }
}

TDeformerComponent* TDeformerChain::At(int32_t i) const {
    return static_cast<TDeformerComponent*>(deformers_.At(i));
}

bool TDeformerChain::IsEqualTo(const TDeformerChain& other) const {
    if (Count() != other.Count()) return false;
    for (int32_t i = 1; i <= Count(); ++i)
        if (!At(i)->IsEqualTo(other.At(i))) return false;
    return true;
}
