#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"
#include "foundation/containers/ElementArray.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"
#include "hostapi/DeformerEntries.h"

// A deformer attached to a node ('defo'): it bends the geometry of the node and of
// everything below it, in the node's own coordinates; the node hands it the box of that
// geometry. The work is the extension's (hostapi/DeformerEntries.h): its C entry when the
// instance has an entry table and the extension exports it, else the COM object's slot.
// What the host does in place of a missing operation (an unbound entry, a null slot) is
// given with each one; a facet or patch list that the extension does not deform is
// subdivided by the host, which asks the extension for points.
//
// List operations hand every resulting record to the callback with the callback data;
// the record is valid only during the call. The arrays' elements must hold whole records
// (else -8). Failures inside the extension travel on as failures.
class TDeformerComponent : public TAnimParamComponent {
public:
    static constexpr uint32_t kFamily = FourCharCode("defo");
    // The identifier of the deformer that every chain takes for the identity map.
    static constexpr uint32_t kPartition = FourCharCode("part");

    // A copy of the same kind (CloneDeformer).
    TAnimParamComponent* CloneWithMode(int32_t mode) override { return CloneDeformer(mode); }

    // A copy with the parameters and animation data (mode), the box and its largest side.
    virtual TDeformerComponent* CloneDeformer(int32_t mode);
    // The point, and the normal as the deformed surface's: probed through DeformPoint
    // along two tangents of the normal, 1/128 of the box's largest side away.
    virtual void DeformPointAndNormal(const FixedVector3& point, FixedVector3& pointOut,
                                      const FixedVector3& normal, FixedVector3& normalOut);
    // Writes the deformed point; without the extension's operation out is left as it was.
    virtual void DeformPoint(const FixedVector3& in, FixedVector3& out);
    // Facets (FacetRecord) and patches (PatchRecord). The precision (1.0 when none) sets
    // the host's subdivision threshold; the extension's own list operations are not told.
    virtual void DeformFacets(const ElementArray& facets, const FixedNumber* precision,
                              KVDeformRecordProc callback, void* data);
    virtual void DeformPatches(const ElementArray& patches, const FixedNumber* precision,
                               KVDeformRecordProc callback, void* data);
    // The affine map that undoes this deformer, when it is one: 'part' answers the identity,
    // every other extension deformer false.
    virtual bool GetLinearInverse(FixedMatrix3* matrix, FixedVector3* translation);
    // The same component with equal parameter values (ParamBlocksEqual).
    virtual bool IsEqualTo(TDeformerComponent* other);

    // Stores the box and its largest side, then hands the box to the extension.
    void SetBox(const FixedVector3& min, const FixedVector3& max);
    const FixedVector3& GetBoxMin() const { return boxMin_; }
    const FixedVector3& GetBoxMax() const { return boxMax_; }
    // 1.0 until the first SetBox.
    FixedNumber GetLargestSide() const { return largestSide_; }

protected:
    // The parameters, animation data and box of this deformer into a new copy.
    void CopyDeformerInto(TDeformerComponent* copy, int32_t mode);

private:
    struct ListKind;
    void DeformList(const ListKind& kind, const ElementArray& records, const FixedNumber* precision,
                    KVDeformRecordProc callback, void* data);

    FixedVector3 boxMin_{};
    FixedVector3 boxMax_{};
    FixedNumber largestSide_ = kFixedOne;
};

// A deformer without extension that maps every point through a fixed affine frame: the
// deformer chain's changes of frame and per-axis scales.
class TFramedDeformerComponent final : public TDeformerComponent {
public:
    TFramedDeformerComponent(const FixedMatrix3& matrix, const FixedVector3& translation);

    TDeformerComponent* CloneDeformer(int32_t mode) override;
    // The normal is the normalised cross product of the two mapped tangents.
    void DeformPointAndNormal(const FixedVector3& point, FixedVector3& pointOut,
                              const FixedVector3& normal, FixedVector3& normalOut) override;
    // out := M * in + t.
    void DeformPoint(const FixedVector3& in, FixedVector3& out) override;
    // Every record mapped as a whole, without subdivision; the precision is not used.
    void DeformFacets(const ElementArray& facets, const FixedNumber* precision,
                      KVDeformRecordProc callback, void* data) override;
    void DeformPatches(const ElementArray& patches, const FixedNumber* precision,
                       KVDeformRecordProc callback, void* data) override;
    // The inverse frame; false when the matrix is singular or its inverse does not fit
    // 16.16.
    bool GetLinearInverse(FixedMatrix3* matrix, FixedVector3* translation) override;
    // Another framed deformer with the same matrix and translation.
    bool IsEqualTo(TDeformerComponent* other) override;

    const FixedAffineTransform& GetFrame() const { return frame_; }

private:
    FixedAffineTransform frame_;
};

// Two tangents of a normal (not normalised): t1 = a x n for the axis a along which the
// normal is smallest, t2 = n x t1.
void NormalTangents(const FixedVector3& normal, FixedVector3* t1, FixedVector3* t2);
