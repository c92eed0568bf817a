/*
 * Implements a deformer that translates points by a fixed offset, adding the raw fixed-point
 * values part by part.
 */
#include "tests/support/scene/TestDeformer.h"

#include "components/ParamMap.h"

TDeformerComponent* TestDeformer::CloneDeformer(int32_t mode) {
    auto* copy = new TestDeformer(shift);
    CopyDeformerInto(copy, mode);
    return copy;
}

void TestDeformer::DeformPoint(const FixedVector3& in, FixedVector3& out) {
    out.Set(in.x.raw + shift.x.raw, in.y.raw + shift.y.raw, in.z.raw + shift.z.raw);
}

bool TestDeformer::IsEqualTo(TDeformerComponent* other) {
    const auto* test = dynamic_cast<const TestDeformer*>(other);
    // The cast yields null for a null pointer or another deformer class, so both simply compare as
    // unequal.
    return test != nullptr && test->shift.Equal(&shift);
}

void TestDeformer::SetupAnimatableParams() {
    GetTimeBased().SetType(FourCharCode("tdef"), nullptr);
    GetTimeBased().SetParam(&shift.z, "shift z", FourCharCode("shfz"), ParamType::kFixed);
}
