/*
 * Works on a patch's sixteen control points through pointers, so that filling the interior changes
 * the points where their owner keeps them. Forwarding goes the other way and gathers copies into a
 * fresh record for a callback. Both first check that no pointer is null and otherwise do nothing.
 */
#include "scene/mesh/PatchPointers.h"

#include <algorithm>

namespace {

// 1/3 and 2/3 for the interior rows and columns 1 and 2.
constexpr FixedNumber kInteriorWeight[3] = {0, 21845, 43691};

FixedNumber Product(FixedNumber a, FixedNumber b) {
    FixedNumber p;
    return *FixedMultiply(&p, &a, &b);
}

FixedVector3 Scaled(const FixedVector3* point, FixedNumber weight) {
    FixedVector3 scaled;
    point->Scaled(&scaled, &weight);
    return scaled;
}

}  // namespace

// The patch must outlive this object, which points into it; only the range is copied.
PatchPointers::PatchPointers(PatchRecord* patch) {
    for (int32_t i = 0; i < 16; ++i) points[i] = &patch->points[i];
    values[0] = patch->ua;
    values[1] = patch->ub;
    values[2] = patch->va;
    values[3] = patch->vb;
}

bool PatchPointers::HasAllPoints() const {
    return std::all_of(points, points + 16, [](const FixedVector3* p) { return p != nullptr; });
}

void PatchPointers::FillInteriorPoints() {
    if (!HasAllPoints()) return;
    auto at = [this](int32_t i, int32_t j) { return points[4 * i + j]; };
    for (int32_t i = 1; i <= 2; ++i) {
        for (int32_t j = 1; j <= 2; ++j) {
            const FixedNumber v = kInteriorWeight[i];
            const FixedNumber u = kInteriorWeight[j];
            const FixedNumber notV = kFixedOne - v;
            const FixedNumber notU = kFixedOne - u;
            // Only border points are read, so the four results do not depend on each other. For
            // row 1, column 1 the added weights are 2/3, 1/3, 2/3, 1/3 and the taken ones 4/9,
            // 2/9, 2/9, 1/9: a sum of 2 less 1, so the point is a weighted mean.
            const FixedVector3 added[4] = {Scaled(at(0, j), notV), Scaled(at(3, j), v),
                                           Scaled(at(i, 0), notU), Scaled(at(i, 3), u)};
            const FixedVector3 taken[4] = {
                Scaled(at(0, 0), Product(notV, notU)), Scaled(at(0, 3), Product(notV, u)),
                Scaled(at(3, 0), Product(v, notU)), Scaled(at(3, 3), Product(v, u))};
            FixedVector3 point = added[0];
            for (int32_t k = 1; k < 4; ++k) point.AddInPlace(&added[k]);
            for (const FixedVector3& term : taken) point.SubtractInPlace(&term);
            *at(i, j) = point;
        }
    }
}

void PatchPointers::ForwardPatch(KVPatchProc callback, void* data) const {
    if (!HasAllPoints()) return;
    // This record ends with the call, so the callback must copy what it wants to keep.
    PatchRecord patch;
    for (int32_t i = 0; i < 16; ++i) patch.points[i] = *points[i];
    patch.ua = values[0];
    patch.ub = values[1];
    patch.va = values[2];
    patch.vb = values[3];
    patch.uvSpace = 0;
    patch.planar = 0;
    callback(&patch, data);
}
