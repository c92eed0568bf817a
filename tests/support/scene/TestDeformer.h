#pragma once
#include "scene/deformers/DeformerComponent.h"

// A deformer of the tests: it moves every point by its shift; copies keep the shift. With
// animation data the z part of the shift is its animatable parameter 1.
class TestDeformer final : public TDeformerComponent {
public:
    explicit TestDeformer(const FixedVector3& shift = {}) : shift(shift) {}

    TDeformerComponent* CloneDeformer(int32_t mode) override;
    void DeformPoint(const FixedVector3& in, FixedVector3& out) override;
    // Another test deformer with the same shift.
    bool IsEqualTo(TDeformerComponent* other) override;
    void SetupAnimatableParams() override;

    FixedVector3 shift;
};
