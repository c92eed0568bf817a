#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"

// A deformer attached to a node ('defo'): it bends the geometry of the node and of
// everything below it, point by point, in the node's own coordinates. The node hands it
// the box of the geometry it deforms. This host side keeps the box and copies; the
// extension's own entries come with the family's entry table.
class TDeformerComponent : public TAnimParamComponent {
public:
    // A copy of the same kind (CloneDeformer).
    TAnimParamComponent* CloneWithMode(int32_t mode) override { return CloneDeformer(mode); }
    // A copy with the parameters and animation data (mode), the box and its largest side.
    virtual TDeformerComponent* CloneDeformer(int32_t mode);
    // Writes the deformed point; a deformer that cannot deform leaves out as it was.
    virtual void DeformPoint(const FixedVector3& in, FixedVector3& out);
    // Of the same extension kind with equal parameter values (ParamBlocksEqual).
    virtual bool IsEqualTo(TDeformerComponent* other);

    // Stores the box and its largest side.
    void SetBox(const FixedVector3& min, const FixedVector3& max);
    const FixedVector3& GetBoxMin() const { return boxMin_; }
    const FixedVector3& GetBoxMax() const { return boxMax_; }
    // 1.0 until the first SetBox.
    FixedNumber GetLargestSide() const { return largestSide_; }

protected:
    // The parameters, animation data and box of this deformer into a new copy.
    void CopyDeformerInto(TDeformerComponent* copy, int32_t mode);

private:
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
    // out := M * in + t.
    void DeformPoint(const FixedVector3& in, FixedVector3& out) override;
    // Another framed deformer with the same matrix and translation.
    bool IsEqualTo(TDeformerComponent* other) override;

    const FixedAffineTransform& GetFrame() const { return frame_; }

private:
    FixedAffineTransform frame_;
};
