#include "scene/mesh/MeshVectors.h"

namespace {

bool AllWithin(const FixedVector3& v, int32_t low, int32_t high) {
    return v.x >= low && v.x <= high && v.y >= low && v.y <= high && v.z >= low && v.z <= high;
}

}  // namespace

void ScaleIntoUnitRange(FixedVector3* vector) {
    while (!AllWithin(*vector, kFixedMinusOne, kFixedOne)) vector->ShiftRightInPlace(1);
    if (vector->x == 0 && vector->y == 0 && vector->z == 0) return;
    // Strictly inside (-0.25, 0.25): at least one raw step short of the quarter.
    while (AllWithin(*vector, -kFixedQuarter + 1, kFixedQuarter - 1)) vector->ShiftLeftInPlace(1);
}

void NormalizeVector(FixedVector3* vector) {
    FixedNumber length;
    vector->Length(&length);
    if (length == 0) return;
    FixedNumber factor;
    FixedDivide(&factor, &kFixedOne, &length);
    vector->ScaleInPlace(&factor);
}
