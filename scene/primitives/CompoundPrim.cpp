/*
 * Presents a list of patch meshes as one primitive: a request for facettes, patches or the
 * bounding box goes to the parts in list order, so the caller sees a single surface. The parts are
 * owned here; AddPart and CopyTo put them in and the destructor deletes them. The UV box and its
 * wraps are a stored result, so RefreshUVBox has to run after the last change to the parts or the
 * closed flags and before GetUVSpace is asked.
 */
#include "scene/primitives/CompoundPrim.h"

#include <algorithm>
#include <memory>

#include "foundation/failure/Failure.h"
#include "scene/primitives/PatchMesh.h"
#include "scene/primitives/UVSpaceRecord.h"

TCompoundPrim::TCompoundPrim(int32_t shapeNumber, int32_t pathIndex)
    : shapeNumber_(shapeNumber), pathIndex_(pathIndex) {}

TCompoundPrim::~TCompoundPrim() {
    for (int32_t i = 1; i <= parts_.Count(); ++i) delete GetPart(i);
    parts_.FreeStorage();
}

TInstanciableBase* TCompoundPrim::Clone(int32_t mode) {
    auto copy = std::make_unique<TCompoundPrim>(shapeNumber_, pathIndex_);
    CopyTo(mode, copy.get());
    return copy.release();
}

void TCompoundPrim::CopyTo(int32_t mode, TCompoundPrim* target) {
    TPrimBase::CopyTo(mode, target);
    target->pathClosed_ = pathClosed_;
    target->outlinesClosed_ = outlinesClosed_;
    for (int32_t i = 1; i <= parts_.Count(); ++i) {
        std::unique_ptr<TInstanciableBase> part(GetPart(i)->Clone(mode));
        auto* mesh = dynamic_cast<TPatchMesh*>(part.get());
        if (mesh == nullptr) return RaiseFailure(kFailNullObject, 0);
        target->Append(mesh);
        // Ownership passes to the target only once Append has returned; if it raises, the clone is
        // still deleted here.
        part.release();
    }
}

void TCompoundPrim::Append(TPatchMesh* part) {
    parts_.Append(part);
    // The list is read back because that is how a failed append shows.
    if (parts_.Last() != part) RaiseFailure(kFailOutOfMemory, 0);
}

void TCompoundPrim::GetUVSpace(int32_t, ShadingUVInfo* out) {
    UVSpaceInfo info = ToUVSpaceInfo(*out);
    info.min = uvMin_;
    info.max = uvMax_;
    info.wrapU = wrapU_;
    info.wrapV = wrapV_;
    info.flat = 0;
    *out = ToShadingUVInfo(info);
}

void TCompoundPrim::GetBB(FixedBBox3* box) {
    box->SetEmpty();
    for (int32_t i = 1; i <= parts_.Count(); ++i) {
        FixedBBox3 part;
        GetPart(i)->GetBB(&part);
        box->ExtendToPoint(&part.min);
        box->ExtendToPoint(&part.max);
    }
    box->ClearInvertedAxes();
}

void TCompoundPrim::ForEachFacette(KVFacetProc callback, void* data) {
    for (int32_t i = 1; i <= parts_.Count(); ++i) GetPart(i)->ForEachFacette(callback, data);
}

void TCompoundPrim::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                                 FixedNumber tolerance) {
    if (rendered) return TPrimBase::ForEachFacet(callback, data, rendered, tolerance);
    ForEachFacette(callback, data);
}

void TCompoundPrim::ForEachPatch(KVPatchProc callback, void* data) {
    for (int32_t i = 1; i <= parts_.Count(); ++i) GetPart(i)->ForEachPatch(callback, data);
}

TPatchMesh* TCompoundPrim::AddPart(int32_t rows, int32_t columns, bool closedInV) {
    auto part = std::make_unique<TPatchMesh>();
    if (!part->SetGrid(rows, columns)) return nullptr;
    part->SetClosed(false, closedInV);
    Append(part.get());
    // The list owns the mesh by now; the pointer returned is for the caller to use, not to delete.
    return part.release();
}

void TCompoundPrim::SetClosedFlags(bool pathClosed, bool outlinesClosed) {
    pathClosed_ = pathClosed ? 1 : 0;
    // Calls with true, false, true leave the outlines open, while the path flag simply follows the
    // last call.
    if (!outlinesClosed) outlinesClosed_ = 0;
}

void TCompoundPrim::RefreshUVBox() {
    if (parts_.Count() == 0) {
        uvMin_ = uvMax_ = FixedVector2{};
    } else {
        // The inverted start lets the first part set both corners: parts with u ranges 0..2 and
        // 2..5 give 0..5.
        uvMin_ = {kFixedMax, kFixedMax};
        uvMax_ = {kFixedMin, kFixedMin};
        for (int32_t i = 1; i <= parts_.Count(); ++i) {
            ShadingUVInfo given{};
            GetPart(i)->GetUVSpace(0, &given);
            const UVSpaceInfo part = ToUVSpaceInfo(given);
            uvMin_ = {std::min(uvMin_.x, part.min.x), std::min(uvMin_.y, part.min.y)};
            uvMax_ = {std::max(uvMax_.x, part.max.x), std::max(uvMax_.y, part.max.y)};
        }
    }
    wrapU_ = pathClosed_;
    wrapV_ = outlinesClosed_;
}
