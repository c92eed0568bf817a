#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/memory/PooledObject.h"
#include "hostapi/DeformerEntries.h"

class TDeformerComponent;

// The deformations acting on one instance's geometry: copies of its node's deformer chain
// (TTree::GetDeformerChain), in the order they apply to a point. It is the key under which
// a master keeps the deformed copy it made for the instance, and it lives with that copy.
//
// Between two deformers the records of a pass are collected in memory; one pass may
// produce at most a bounded number of records (subdivision can multiply each record by
// 2^17), beyond which it fails with -108. A failure frees every intermediate list.
class TDeformerChain : public PooledObject {
public:
    static constexpr int32_t kMaxPassRecords = 1 << 21;

    // Copies (mode 0) of the list's deformers, none giving the empty chain; then the
    // combined linear map.
    explicit TDeformerChain(const PointerList* deformers, int32_t maxPassRecords = kMaxPassRecords);

    int32_t Count() const { return deformers_.Count(); }
    // 1-based.
    TDeformerComponent* At(int32_t i) const;
    // The same number of deformers, each equal to its counterpart.
    bool IsEqualTo(const TDeformerChain& other) const;
    // Whether every deformer answers a linear inverse; then the composition of those
    // inverses, in chain order.
    bool GetLinearMap(FixedMatrix3* matrix, FixedVector3* translation) const;

    // The records deformed by every deformer in turn, handed to the callback in order;
    // without deformers the records themselves.
    void ForEachDeformedFacet(const ElementArray& facets, const FixedNumber* precision,
                              KVDeformRecordProc callback, void* data);
    void ForEachDeformedPatch(const ElementArray& patches, const FixedNumber* precision,
                              KVDeformRecordProc callback, void* data);

private:
    using ListOperation = void (TDeformerComponent::*)(const ElementArray&, const FixedNumber*,
                                                       KVDeformRecordProc, void*);

    // Deletes its deformers when it goes, also when the chain's construction fails.
    struct OwnedDeformers : PointerList {
        OwnedDeformers() = default;
        ~OwnedDeformers() override;
    };

    void CombineLinearMaps();
    void ForEachDeformed(ListOperation deform, uint16_t recordSize, const ElementArray& records,
                         const FixedNumber* precision, KVDeformRecordProc callback, void* data);

    OwnedDeformers deformers_;
    int32_t maxPassRecords_;
    uint8_t linear_ = 1;
    FixedMatrix3 matrix_{};
    FixedVector3 translation_{};
};
