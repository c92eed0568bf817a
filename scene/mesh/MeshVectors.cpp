/*
 * Normalises a vector with one division, returning early where the length is zero.
 */
#include "scene/mesh/MeshVectors.h"

void NormalizeVector(FixedVector3* vector) {
    FixedNumber length;
    vector->Length(&length);
    if (length == 0) return;
    FixedNumber factor;
    FixedDivide(&factor, &kFixedOne, &length);
    vector->ScaleInPlace(&factor);
}
