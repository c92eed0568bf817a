/*
 * Presents a grid of points as bicubic patches without tessellating them itself. PatchOf turns a
 * cell index into a view of sixteen pointers into the shared grid plus the cell's knots. GetPatch,
 * FillInteriors and ForEachPatch work through that view, so filling interiors changes the grid
 * itself. Rendered facets come from the base's primitive renderer, and reading and writing extend
 * the grid's block with one flag.
 */
#include "scene/primitives/PatchMesh.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"

namespace {

constexpr int32_t kStep = 3;

}  // namespace

TPatchMesh::TPatchMesh() : TGridMeshBase(kStep, sizeof(FixedVector3)) {
    AddIconToSharedCache(kIconID, kIconPlain | kIconDarkened);
}

TInstanciableBase* NewPatchMesh(uint32_t) {
    return new TPatchMesh;
}

TInstanciableBase* TPatchMesh::Clone(int32_t mode) {
    auto copy = std::make_unique<TPatchMesh>();
    CopyGridTo(mode, copy.get());
    copy->interiors_ = interiors_;
    return copy.release();
}

// Neighbouring cells overlap by one line of points: with a step of 3, cell 0 ends at grid index 3,
// where cell 1 begins, so moving a border point moves both patches. Indices are not checked here;
// callers keep them below the cell counts.
PatchPointers TPatchMesh::PatchOf(int32_t i, int32_t j) const {
    PatchPointers patch;
    for (int32_t a = 0; a <= kStep; ++a)
        for (int32_t b = 0; b <= kStep; ++b)
            patch.points[4 * a + b] = Point(kStep * i + a, kStep * j + b);
    patch.values[0] = UKnots()[i];
    patch.values[1] = UKnots()[i + 1];
    patch.values[2] = VKnots()[j];
    patch.values[3] = VKnots()[j + 1];
    return patch;
}

PatchPointers TPatchMesh::GetPatch(int32_t i, int32_t j) {
    if (i < 0 || i >= GetCellsU() || j < 0 || j >= GetCellsV()) {
        RaiseFailure(kFailBadIndex, 0);
        return PatchPointers();
    }
    return PatchOf(i, j);
}

void TPatchMesh::FillInteriors() {
    if (!HasPoints()) return;
    for (int32_t i = 0; i < GetCellsU(); ++i)
        for (int32_t j = 0; j < GetCellsV(); ++j) PatchOf(i, j).FillInteriorPoints();
}

void TPatchMesh::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                              FixedNumber tolerance) {
    // The base raises for an unrendered request, so that case ends here without a callback.
    if (rendered) TPrimBase::ForEachFacet(callback, data, rendered, tolerance);
}

void TPatchMesh::ForEachPatch(KVPatchProc callback, void* data) {
    if (!HasPoints()) return;
    for (int32_t i = 0; i < GetCellsU(); ++i)
        for (int32_t j = 0; j < GetCellsV(); ++j) PatchOf(i, j).ForwardPatch(callback, data);
}

void TPatchMesh::ReadPoint(RStream& stream, FixedVector3* point) {
    ReadFixedTriple(stream, &point->x, &point->y, &point->z);
}

void TPatchMesh::WritePoint(RStream& stream, const FixedVector3* point) {
    WriteTaggedFixedTriple(stream, kPointTag, point->x, point->y, point->z);
}

void TPatchMesh::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kInteriorsTag)
        interiors_ = TaggedText::GetBoolean(stream) ? 1 : 0;
    else
        TGridMeshBase::ReadTag(tag, stream);
    // Runs after the tag is consumed, and whichever of the flag and the mesh comes second does the
    // filling; a flag read first finds no points and fills nothing.
    if ((tag == kInteriorsTag || tag == kMeshTag) && interiors_ != 0) FillInteriors();
}

void TPatchMesh::WriteFields(RStream& stream) {
    TGridMeshBase::WriteFields(stream);
    TaggedText::PutTokenBoolean(stream, kInteriorsTag, interiors_ != 0);
}
