#pragma once
#include <cstdint>

#include "hostapi/GeometryRecords.h"
#include "hostapi/PrimitiveEntries.h"

// The control points of one bicubic patch wherever they are kept (a patch record, a patch
// mesh's grid), by rows: row i, column j at 4i + j; with the patch's u and v range.
class PatchPointers {
public:
    // No points, a zero range.
    PatchPointers() = default;
    // The record's points and a copy of its range.
    explicit PatchPointers(PatchRecord* patch);

    bool HasAllPoints() const;
    // With all points, sets the four interior points from the border, by the bilinearly
    // blended (Coons) rule at 1/3 and 2/3. The weight products are checked (32000).
    void FillInteriorPoints();
    // Calls the callback with a patch record of the points and the range, and 0 for its
    // UV space and planar flag; without all points it does nothing.
    void ForwardPatch(KVPatchProc callback, void* data) const;

    FixedVector3* points[16] = {};
    int32_t values[4] = {};  // the u range, then the v range
};
