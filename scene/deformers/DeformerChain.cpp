/*
 * Copies a list of deformers and runs facets or patches through the copies one after another. The
 * constructor clones the list and folds the linear inverses into one matrix and translation. For a
 * longer chain, ForEachDeformed collects one deformer's output through CollectRecord, flattens it
 * as the next one's input and hands the last list to the caller's callback.
 */
#include "scene/deformers/DeformerChain.h"

#include <memory>

#include "foundation/containers/ChunkedArray.h"
#include "foundation/failure/Failure.h"
#include "scene/deformers/DeformerComponent.h"
#include "scene/deformers/Subdivision.h"

namespace {

// One pass's records, up to the chain's bound.
struct PassRecords {
    ChunkedArray records;
    int32_t limit;
};

void CollectRecord(void* record, void* pass) {
    auto* collected = static_cast<PassRecords*>(pass);
    // Tested before the append, so a limit of 2 takes two records and fails on the third.
    if (collected->records.Count() >= collected->limit ||
        AppendToChunkedArray(record, &collected->records) == nullptr)
        RaiseFailure(kFailOutOfMemory, 0);
}

}  // namespace

TDeformerChain::OwnedDeformers::~OwnedDeformers() {
    for (int32_t i = 1; i <= Count(); ++i) delete static_cast<TDeformerComponent*>(At(i));
}

TDeformerChain::TDeformerChain(const PointerList* deformers, int32_t maxPassRecords)
    : maxPassRecords_(maxPassRecords) {
    const int32_t count = deformers != nullptr ? deformers->Count() : 0;
    for (int32_t i = 1; i <= count; ++i) {
        // The unique_ptr owns the copy until the list has taken it, so a failing Append frees it;
        // copies already in the list go with deformers_.
        std::unique_ptr<TDeformerComponent> copy(
            static_cast<TDeformerComponent*>(deformers->At(i))->CloneDeformer(0));
        deformers_.Append(copy.get());
        copy.release();
    }
    CombineLinearMaps();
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

bool TDeformerChain::GetLinearMap(FixedMatrix3* matrix, FixedVector3* translation) const {
    if (linear_ == 0) return false;
    *matrix = matrix_;
    *translation = translation_;
    return true;
}

// Applies each new inverse after the map gathered so far: M becomes inverse * M, and t becomes
// inverse * t + shift. In one dimension, the inverses 2x + 1 and then 3x + 4 give M = 6 and t = 3
// * 1 + 4 = 7. An empty chain keeps the identity and counts as linear.
void TDeformerChain::CombineLinearMaps() {
    linear_ = 1;
    matrix_.SetIdentity();
    translation_ = FixedVector3{};
    for (int32_t i = 1; i <= Count(); ++i) {
        FixedMatrix3 inverse;
        FixedVector3 shift;
        if (!At(i)->GetLinearInverse(&inverse, &shift)) {
            // The matrix and translation may stay half combined here, which is why GetLinearMap
            // looks at linear_ first.
            linear_ = 0;
            return;
        }
        FixedMatrix3 combined;
        FixedMatrix3Multiply(&combined, &inverse, &matrix_);
        matrix_ = combined;
        FixedVector3 moved;
        FixedMatrix3MultiplyVector(&moved, &inverse, &translation_);
        FixedVector3Add(&translation_, &moved, &shift);
    }
}

void TDeformerChain::ForEachDeformedFacet(const ElementArray& facets, const FixedNumber* precision,
                                          KVDeformRecordProc callback, void* data) {
    ForEachDeformed(&TDeformerComponent::DeformFacets, sizeof(FacetRecord), facets, precision,
                    callback, data);
}

void TDeformerChain::ForEachDeformedPatch(const ElementArray& patches, const FixedNumber* precision,
                                          KVDeformRecordProc callback, void* data) {
    ForEachDeformed(&TDeformerComponent::DeformPatches, sizeof(PatchRecord), patches, precision,
                    callback, data);
}

void TDeformerChain::ForEachDeformed(ListOperation deform, uint16_t recordSize,
                                     const ElementArray& records, const FixedNumber* precision,
                                     KVDeformRecordProc callback, void* data) {
    // A single deformer's records go straight to the caller, so maxPassRecords_ does not apply.
    if (Count() == 1) {
        (At(1)->*deform)(records, precision, callback, data);
        return;
    }
    CheckRecordSize(records, recordSize);
    // Each pass reads the previous pass's result; the input itself is never freed. The
    // lists free themselves on a failure.
    ElementArray result;
    const ElementArray* current = &records;
    for (int32_t i = 1; i <= Count(); ++i) {
        PassRecords pass{ChunkedArray(recordSize), maxPassRecords_};
        (At(i)->*deform)(*current, precision, CollectRecord, &pass);
        // From the second pass on, current points at result, so the old list can be freed only
        // after the pass has read it.
        result.FreeStorage();
        result = pass.records.Flatten();
        if (result.Count() != pass.records.Count()) RaiseFailure(kFailOutOfMemory, 0);
        current = &result;
    }
    // With no deformers current is still the input, which reaches the callback uncopied.
    for (int32_t i = 1; i <= current->Count(); ++i)
        callback(const_cast<void*>(current->At(i)), data);
}
