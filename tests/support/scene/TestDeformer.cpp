#include "tests/support/scene/TestDeformer.h"

TDeformerComponent* TestDeformer::CloneDeformer(int32_t mode) {
    auto* copy = new TestDeformer(shift);
    CopyDeformerInto(copy, mode);
    return copy;
}

void TestDeformer::DeformPoint(const FixedVector3& in, FixedVector3& out) {
    out.Set(in.x.raw + shift.x.raw, in.y.raw + shift.y.raw, in.z.raw + shift.z.raw);
}
