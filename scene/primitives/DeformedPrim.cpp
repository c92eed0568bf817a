/*
 * Delivers a master's geometry as a deformer chain bends it. The facet and patch walks run in two
 * passes: the master first fills a Collection, then the chain goes through the flattened records
 * and Forwarding hands its results to the caller's callback. UV spaces work backwards instead: the
 * chain's linear map takes a deformed point to the place where the master's parameters are known.
 * Those spaces stay cached until ForgetUVSpaces, whereas geometry is asked of the master again on
 * every walk.
 */
#include "scene/primitives/DeformedPrim.h"

#include "foundation/containers/ChunkedArray.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace {

// Records handed out by the master, collected for the chain; the planar patches of flat
// surfaces are kept only when asked for.
struct Collection {
    explicit Collection(uint16_t recordSize, bool keepPlanar = true)
        : records(recordSize), keepPlanar(keepPlanar) {}
    ChunkedArray records;
    bool keepPlanar;
};

void Collect(const void* record, Collection* collection) {
    if (AppendToChunkedArray(record, &collection->records) == nullptr)
        RaiseFailure(kFailOutOfMemory, 0);
}

void CollectFacet(const FacetRecord* facet, void* collection) {
    Collect(facet, static_cast<Collection*>(collection));
}

void CollectPatch(const PatchRecord* patch, void* data) {
    auto* collection = static_cast<Collection*>(data);
    if (patch->planar == 0 || collection->keepPlanar) Collect(patch, collection);
}

// The chain's records handed on to a caller's facet or patch callback.
template <typename Record>
struct Forwarding {
    void (*callback)(const Record*, void*);
    void* data;

    // The chain calls back with untyped pointers, so Record must be the type the collection was
    // filled with; nothing checks these casts.
    static void Forward(void* record, void* self) {
        auto* forwarding = static_cast<Forwarding*>(self);
        forwarding->callback(static_cast<const Record*>(record), forwarding->data);
    }
};

ElementArray Flattened(const Collection& collection) {
    ElementArray flat = collection.records.Flatten();
    // A flat array shorter than the collection means the copy failed; without the comparison, part
    // of the geometry would silently be lost.
    if (flat.Count() != collection.records.Count()) RaiseFailure(kFailOutOfMemory, 0);
    return flat;
}

void DeliverFacets(TDeformerChain& deformers, const Collection& facets, FixedNumber precision,
                   KVFacetProc callback, void* data) {
    // This lives on the stack and is passed by address, so it serves only for the duration of the
    // walk.
    Forwarding<FacetRecord> forwarding{callback, data};
    deformers.ForEachDeformedFacet(Flattened(facets), &precision, Forwarding<FacetRecord>::Forward,
                                   &forwarding);
}

// a . b with unchecked products and wrapping sums.
FixedNumber WrappedDot(const FixedVector3& a, const FixedVector3& b) {
    return WrapAdd(WrapAdd(FixedProductUnchecked(a.x, b.x), FixedProductUnchecked(a.y, b.y)),
                   FixedProductUnchecked(a.z, b.z));
}

// The parameters the flat space gives to m . q + t.
FixedVector2 ParametersOf(const UVSpaceInfo& space, const FixedMatrix3& m, const FixedVector3& t,
                          const FixedVector3& q) {
    // The image is the point in the master's space. With a u offset of 1, a u axis of (2, 0, 0)
    // and an image at x = 3, u is 1 + 2 * 3 = 7.
    FixedVector3 image;
    FixedMatrix3MultiplyVector(&image, &m, &q);
    image.AddInPlace(&t);
    return {WrapAdd(space.uvOffset.x, WrappedDot(space.uAxis, image)),
            WrapAdd(space.uvOffset.y, WrappedDot(space.vAxis, image))};
}

// The flat space rebuilt so that a deformed point q gets the parameters the master gives to
// m . q + t; the axis forms follow the new axes.
void RebuildThrough(UVSpaceInfo& space, const FixedMatrix3& m, const FixedVector3& t) {
    const FixedVector3 axes[3] = {{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {0, 0, kFixedOne}};
    // An affine function is fixed by its values at the origin and the three unit points: the first
    // is the new offset, and the differences from it are the new axis components. If m doubles x,
    // t is (3, 0, 0), the old u axis is (1, 0, 0) and the old offset is 0, the origin gives u = 3
    // and the unit x point 5, so the new axis has x = 2. A point at x = 4 then gets 3 + 2 * 4 =
    // 11, as the old space gives for 2 * 4 + 3.
    const FixedVector2 origin = ParametersOf(space, m, t, FixedVector3{});
    FixedVector2 images[3];
    for (int k = 0; k < 3; ++k) images[k] = ParametersOf(space, m, t, axes[k]);
    // The space may be overwritten only now, since ParametersOf reads the old offset and axes for
    // the four values above.
    space.uvOffset = origin;
    space.uAxis = {WrapSubtract(images[0].x, origin.x), WrapSubtract(images[1].x, origin.x),
                   WrapSubtract(images[2].x, origin.x)};
    space.vAxis = {WrapSubtract(images[0].y, origin.y), WrapSubtract(images[1].y, origin.y),
                   WrapSubtract(images[2].y, origin.y)};
    // These hold the same six numbers grouped by coordinate instead of by parameter, so they must
    // change together with the axes.
    space.xUV = {space.uAxis.x, space.vAxis.x};
    space.yUV = {space.uAxis.y, space.vAxis.y};
    space.zUV = {space.uAxis.z, space.vAxis.z};
}

// i thirds of the value, exact for 3 thirds.
FixedNumber Thirds(FixedNumber value, int32_t i) {
    // The product is taken in 64 bits, as three times a large value would overflow 32, and divided
    // last: 100 gives 0, 33, 66 and 100, where adding up rounded thirds would end at 99.
    return static_cast<int32_t>(int64_t{value} * i / 3);
}

// A flat patch over one face of a box: point (i, j) = origin + a i/3 + b j/3.
PatchRecord FacePatch(const FixedVector3& origin, const FixedVector3& a, const FixedVector3& b) {
    // Evenly spaced controls keep the patch flat and its parameters linear. Index 0 is the origin,
    // 12 is origin + a, 3 is origin + b and 15 is the corner opposite the origin.
    PatchRecord patch{};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            patch.points[4 * i + j] = {WrapAdd(WrapAdd(origin.x, Thirds(a.x, i)), Thirds(b.x, j)),
                                       WrapAdd(WrapAdd(origin.y, Thirds(a.y, i)), Thirds(b.y, j)),
                                       WrapAdd(WrapAdd(origin.z, Thirds(a.z, i)), Thirds(b.z, j))};
    patch.ub = patch.vb = kFixedOne;
    return patch;
}

// The six faces of the box, each seen from outside.
ElementArray FacePatches(const FixedBBox3& box) {
    const FixedVector3 dx{WrapSubtract(box.max.x, box.min.x), 0, 0};
    const FixedVector3 dy{0, WrapSubtract(box.max.y, box.min.y), 0};
    const FixedVector3 dz{0, 0, WrapSubtract(box.max.z, box.min.z)};
    FixedVector3 mx, my, mz;
    dx.Negated(&mx);
    dy.Negated(&my);
    dz.Negated(&mz);
    // Three faces start at the min corner with positive edges, three at the max corner with
    // negated ones. For a box from (0, 0, 0) to (2, 3, 4) the first is the 2 by 3 face at z = 0
    // and the fourth its counterpart at z = 4.
    const PatchRecord faces[6] = {FacePatch(box.min, dx, dy), FacePatch(box.min, dy, dz),
                                  FacePatch(box.min, dz, dx), FacePatch(box.max, mx, my),
                                  FacePatch(box.max, my, mz), FacePatch(box.max, mz, mx)};
    ElementArray patches(sizeof(PatchRecord));
    for (int32_t i = 1; i <= 6; ++i) {
        patches.InsertAt(i, &faces[i - 1]);
        if (patches.Count() != i) RaiseFailure(kFailOutOfMemory, 0);
    }
    return patches;
}

// Extends by the control points, not by points on the surface. A Bezier patch lies within the hull
// of its controls, so the box encloses it but may be larger than the surface needs.
void ExtendByPatch(void* patch, void* box) {
    for (const FixedVector3& point : static_cast<const PatchRecord*>(patch)->points)
        static_cast<FixedBBox3*>(box)->ExtendToPoint(&point);
}

FixedVector3 ScaledUnchecked(const FixedVector3& v, FixedNumber scale) {
    return {FixedProductUnchecked(v.x, scale), FixedProductUnchecked(v.y, scale),
            FixedProductUnchecked(v.z, scale)};
}

struct FreeMemoryDeleter {
    void operator()(void* block) const { FreeMemory(block); }
};

}  // namespace

TDeformedPrim::TDeformedPrim(TPrimBase* master, std::unique_ptr<TDeformerChain> deformers,
                             FixedNumber scale)
    : master_(master), deformers_(std::move(deformers)), scale_(scale) {
    // The master is used at once and must not be null.
    SetFidelity(master->GetFidelity());
}

TDeformedPrim::~TDeformedPrim() {
    ForgetUVSpaces();
    uvCache_.FreeStorage();
    users_.FreeStorage();
}

int16_t TDeformedPrim::GetIconID() {
    RaiseFailure(kFailGeneral, 0);
    return 0;
}

TInstanciableBase* TDeformedPrim::Clone(int32_t) {
    RaiseFailure(kFailGeneral, 0);
    return nullptr;
}

int32_t TDeformedPrim::GetNbrUVSpace() {
    return master_->GetNbrUVSpace();
}

bool TDeformedPrim::HasDeformInterface() {
    return master_->HasDeformInterface();
}

bool TDeformedPrim::Matches(const TDeformerChain& deformers, FixedNumber scale) const {
    // The scale is compared exactly, so scales one raw unit apart do not match; the chains are
    // compared only when the scales agree.
    return scale_.raw == scale.raw && deformers_->IsEqualTo(deformers);
}

bool TDeformedPrim::HasAffineForm() const {
    FixedMatrix3 matrix;
    FixedVector3 translation;
    return deformers_->GetLinearMap(&matrix, &translation);
}

void TDeformedPrim::ForgetUVSpaces() {
    for (int32_t i = 1; i <= uvCache_.Count(); ++i) FreeMemory(uvCache_.At(i));
    uvCache_.Clear();
}

UVSpaceInfo TDeformedPrim::NewUVSpace(int32_t index) const {
    ShadingUVInfo given;
    master_->GetUVSpace(index, &given);
    UVSpaceInfo space = ToUVSpaceInfo(given);
    // Only a flat space derives its parameters from position, so any other is passed on as the
    // master gave it.
    if (space.flat == 0) return space;
    FixedMatrix3 matrix;
    FixedVector3 translation;
    if (deformers_->GetLinearMap(&matrix, &translation))
        RebuildThrough(space, matrix, translation);
    else
        space.flat = 0;
    return space;
}

void TDeformedPrim::GetUVSpace(int32_t index, ShadingUVInfo* out) {
    // The range is checked before the cache is touched, so a bad index cannot make the list grow.
    if (index < 0 || index >= master_->GetNbrUVSpace()) return TPrimBase::GetUVSpace(index, out);
    // The list counts from 1: space 0 sits in entry 1.
    const int32_t entry = index + 1;
    if (uvCache_.At(entry) == nullptr) {
        // The space is worked out before the block is allocated, since the call into the master
        // can take a while to come back and can re-enter this method.
        const UVSpaceInfo space = NewUVSpace(index);
        std::unique_ptr<void, FreeMemoryDeleter> record(AllocateMemory(sizeof(UVSpaceInfo)));
        if (record == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
        *static_cast<UVSpaceInfo*>(record.get()) = space;
        // The master's answer may have come back here and filled the entry already.
        if (uvCache_.At(entry) != nullptr) return RaiseFailure(kFailGeneral, 0);
        uvCache_.SetAtGrowing(entry, record.get());
        if (uvCache_.At(entry) != record.get()) return RaiseFailure(kFailGeneral, 0);
        // The list is now known to hold the block, so the unique_ptr lets go; a raise before this
        // point still frees it.
        record.release();
    }
    *out = ToShadingUVInfo(*static_cast<const UVSpaceInfo*>(uvCache_.At(entry)));
}

void TDeformedPrim::GetBB(FixedBBox3* box) {
    // For a TExternalPrim master this question also fetches the interface that SetDeformBox uses
    // below, so it has to come first.
    if (!master_->HasDeformInterface()) return TPrimBase::GetBB(box);
    FixedBBox3 masterBox;
    masterBox.SetEmpty();
    master_->GetBB(&masterBox);
    FixedBBox3 deformed;
    deformed.SetEmpty();
    const FixedNumber precision = GetFidelity();
    deformers_->ForEachDeformedPatch(FacePatches(masterBox), &precision, ExtendByPatch, &deformed);
    FixedBBox3 scaled;
    scaled.min = ScaledUnchecked(deformed.min, scale_);
    scaled.max = ScaledUnchecked(deformed.max, scale_);
    // The master gets the scaled box and the caller the unscaled one: at scale 2, a deformed range
    // of -1..3 is told to the master as -2..6, while the caller receives -1..3.
    master_->SetDeformBox(scaled);
    *box = deformed;
}

bool TDeformedPrim::IsPatchBased() {
    return master_->IsPatchBased();
}

void TDeformedPrim::ForEachFacette(KVFacetProc callback, void* data) {
    // The renderer tessellates the patches, which an affine chain keeps.
    if (master_->IsPatchBased() && HasAffineForm()) return;
    Collection facets(sizeof(FacetRecord));
    master_->ForEachFacette(CollectFacet, &facets);
    DeliverFacets(*deformers_, facets, GetFidelity(), callback, data);
}

void TDeformedPrim::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                                 FixedNumber tolerance) {
    if (rendered && HasAffineForm())
        return TPrimBase::ForEachFacet(callback, data, rendered, tolerance);
    Collection facets(sizeof(FacetRecord));
    // The tolerance governs only how the master makes its facets; the chain then bends them with
    // this copy's fidelity as its precision.
    master_->ForEachFacet(CollectFacet, &facets, rendered, tolerance);
    DeliverFacets(*deformers_, facets, GetFidelity(), callback, data);
}

void TDeformedPrim::ForEachPatch(KVPatchProc callback, void* data) {
    // A flat surface bent by a general chain is no longer flat: its patches are left out.
    Collection patches(sizeof(PatchRecord), HasAffineForm());
    // Planar patches are dropped while collecting, so the test sees the master's flag, before any
    // bending.
    master_->ForEachPatch(CollectPatch, &patches);
    Forwarding<PatchRecord> forwarding{callback, data};
    const FixedNumber precision = GetFidelity();
    deformers_->ForEachDeformedPatch(Flattened(patches), &precision,
                                     Forwarding<PatchRecord>::Forward, &forwarding);
}

TInstanciableBase* FindDeformedCopyOf(TInstanciableBase* master, TTree* instance,
                                      std::unique_ptr<TDeformerChain> deformers) {
    auto* primitive = dynamic_cast<TPrimBase*>(master);
    // The chain was passed by value, so it is deleted on this return. A null master ends here too,
    // as the cast yields null for it.
    if (primitive == nullptr) return nullptr;
    return primitive->FindOrMakeDeformedCopy(instance, std::move(deformers));
}

bool MasterHasDeformInterface(TInstanciableBase* master) {
    auto* primitive = dynamic_cast<TPrimBase*>(master);
    return primitive != nullptr && primitive->HasDeformInterface();
}

void DropFromDeformedCopiesOf(TInstanciableBase* master, TTree* instance) {
    if (auto* primitive = dynamic_cast<TPrimBase*>(master))
        primitive->RemoveFromDeformedCopies(instance);
}
