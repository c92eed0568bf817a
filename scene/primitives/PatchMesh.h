#pragma once
#include <cstdint>

#include "scene/mesh/PatchPointers.h"
#include "scene/primitives/GridMeshBase.h"

// A grid of bicubic Bezier patches that share their borders: three point steps per cell,
// each point a position. Cell (i, j) is the patch of the knots' u range [i, i + 1] and v
// range [j, j + 1].
class TPatchMesh : public TGridMeshBase {
public:
    static constexpr uint32_t kKind = FourCharCode("pa  ");
    static constexpr uint32_t kInteriorsTag = FourCharCode("nrmp");
    static constexpr int16_t kIconID = 5012;

    TPatchMesh();

    uint32_t GetTag() const override { return kKind; }
    int16_t GetIconID() override { return kIconID; }
    TInstanciableBase* Clone(int32_t mode) override;
    bool IsPatchBased() override { return true; }

    // The patch view of cell (i, j), i < nu, j < nv; -8 outside.
    PatchPointers GetPatch(int32_t i, int32_t j);
    // Every patch's four interior points from its border (the bilinearly blended rule).
    void FillInteriors();
    // Set: the interiors are recomputed when the block is read.
    bool FillsInteriors() const { return interiors_ != 0; }
    void SetFillsInteriors(bool fill) { interiors_ = fill ? 1 : 0; }

    void ForEachFacette(KVFacetProc, void*) override {}
    // With the rendered flag the renderer's facets; without it none.
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    // Each cell, i outermost.
    void ForEachPatch(KVPatchProc callback, void* data) override;

    // The grid's block, then 'nrmp'.
    void ReadPoint(RStream& stream, FixedVector3* point) override;
    void WritePoint(RStream& stream, const FixedVector3* point) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    PatchPointers PatchOf(int32_t i, int32_t j) const;

    uint8_t interiors_ = 0;
};

TInstanciableBase* NewPatchMesh(uint32_t kind);
