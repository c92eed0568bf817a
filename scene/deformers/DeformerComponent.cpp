/*
 * Bends points, normals, facets and patches, either by calling an extension or, in the framed
 * kind, by applying an affine frame. An extension is reached through its bound C entry first and
 * its COM slot second. For lists, DeformList wraps the input in an iterator and takes results back
 * through ForwardRecord; when neither route does the work, the host subdivides the records.
 * Normals come from deforming a point and two neighbours along its tangents and crossing the
 * differences. For an extension, SetBox belongs before that, since the distance to the neighbours
 * follows from the box.
 */
#include "scene/deformers/DeformerComponent.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "scene/deformers/COMDeformerSink.h"
#include "scene/deformers/DeformerFamily.h"
#include "scene/deformers/ElementListIterator.h"
#include "scene/deformers/Subdivision.h"
#include "scene/links/FamilyEntries.h"

namespace {

using ListSlot = int32_t (*KVDeformerVtbl::*)(KVComponentObject*, KVDeformerSink*,
                                              KVDeformRecordProc, void*);
using Subdivider = void (*)(TDeformerComponent&, const ElementArray&, const FixedNumber*,
                            KVDeformRecordProc, void*);

// The host's callback as the extension calls it: behind the boundary, so that a failure
// of the callback reaches the extension's frames by a jump.
struct RecordForward {
    KVDeformRecordProc callback;
    void* data;
};

void ForwardRecord(void* record, void* forward) {
    RunHostEntry([&] {
        const auto* to = static_cast<RecordForward*>(forward);
        if (record != nullptr) to->callback(record, to->data);
    });
}

FixedVector3 Difference(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 out;
    return *FixedVector3Subtract(&out, &a, &b);
}

// The normalised cross product of the two vectors, each normalised first.
FixedVector3 UnitNormal(FixedVector3 a, FixedVector3 b) {
    // Lengths are taken out before the cross product because short vectors would lose it in 16.16:
    // two of length 1/256 give at most 1/65536, one unit of the last bit.
    a.NormalizeInPlace();
    b.NormalizeInPlace();
    FixedVector3 normal;
    FixedVector3Cross(&normal, &a, &b);
    return *normal.NormalizeInPlace();
}

}  // namespace

// What sets facets apart from patches for DeformList: the C entry, the COM slot, the host's
// fallback and the size of one record.
struct TDeformerComponent::ListKind {
    KVEntry TDeformerEntries::*entry;
    ListSlot slot;
    Subdivider subdivide;
    size_t recordSize;
};

TDeformerComponent* TDeformerComponent::CloneDeformer(int32_t mode) {
    auto* copy = new TDeformerComponent;
    CopyDeformerInto(copy, mode);
    return copy;
}

void TDeformerComponent::DeformPointAndNormal(const FixedVector3& point, FixedVector3& pointOut,
                                              const FixedVector3& normal, FixedVector3& normalOut) {
    FixedVector3 t1, t2;
    NormalTangents(normal, &t1, &t2);
    // For a largest side of 10.0 the raw value 655360 becomes 5120, which is 0.078125.
    const FixedNumber step = largestSide_.raw >> 7;
    FixedVector3 q1, q2;
    t1.Scaled(&q1, &step)->AddInPlace(&point);
    t2.Scaled(&q2, &step)->AddInPlace(&point);
    // Preset to the undeformed points because DeformPoint leaves its output alone when the
    // extension has no operation; the point then comes back unchanged.
    FixedVector3 p = point, d1 = q1, d2 = q2;
    DeformPoint(point, p);
    DeformPoint(q1, d1);
    DeformPoint(q2, d2);
    // t2 is normal x t1, so t1 x t2 points along the normal; swapping the two differences would
    // turn the result to the other side.
    normalOut = UnitNormal(Difference(d1, p), Difference(d2, p));
    pointOut = p;
}

void TDeformerComponent::DeformPoint(const FixedVector3& in, FixedVector3& out) {
    if (auto deform = BoundEntry<DeformPointProc>(this, &TDeformerEntries::deformPoint)) {
        CallExtension(this, [&] { deform(GetData(), &in, &out); });
    } else if (const KVDeformerVtbl* slots = FamilySlots<KVDeformerVtbl>(this);
               slots != nullptr && slots->DeformPoint != nullptr) {
        CallExtension(this, [&] { slots->DeformPoint(GetCOMObject(), &in, &out); });
    }
}

void TDeformerComponent::DeformFacets(const ElementArray& facets, const FixedNumber* precision,
                                      KVDeformRecordProc callback, void* data) {
    static constexpr ListKind kFacets = {&TDeformerEntries::deformFacets,
                                         &KVDeformerVtbl::DeformFacets, SubdivideFacets,
                                         sizeof(FacetRecord)};
    DeformList(kFacets, facets, precision, callback, data);
}

void TDeformerComponent::DeformPatches(const ElementArray& patches, const FixedNumber* precision,
                                       KVDeformRecordProc callback, void* data) {
    static constexpr ListKind kPatches = {&TDeformerEntries::deformPatches,
                                          &KVDeformerVtbl::DeformPatches, SubdividePatches,
                                          sizeof(PatchRecord)};
    DeformList(kPatches, patches, precision, callback, data);
}

void TDeformerComponent::DeformList(const ListKind& kind, const ElementArray& records,
                                    const FixedNumber* precision, KVDeformRecordProc callback,
                                    void* data) {
    CheckRecordSize(records, kind.recordSize);
    RecordForward forward{callback, data};
    // Patch entries are called through this type too, so both kinds must share one signature. No
    // status is read: a bound entry is taken to have handled the whole list, and subdivision is
    // skipped.
    if (auto deform = BoundEntry<DeformFacetsProc>(this, kind.entry)) {
        TElementListIterator iterator(records);
        CallExtension(this, [&] { deform(GetData(), &iterator, ForwardRecord, &forward); });
        return;
    }
    const KVDeformerVtbl* slots = FamilySlots<KVDeformerVtbl>(this);
    // Stays -1 without a slot, so that a missing slot and one that answers nonzero both lead to
    // subdivision.
    int32_t result = -1;
    if (slots != nullptr && slots->*kind.slot != nullptr) {
        // The iterator and the sink live on the stack, so the extension may use them only during
        // this call.
        TElementListIterator iterator(records);
        TCOMDeformerSink sink(&iterator);
        CallExtension(this, [&] {
            result = (slots->*kind.slot)(GetCOMObject(), sink.AsCOM(), ForwardRecord, &forward);
        });
    }
    // Subdivision starts from the whole input list and takes the caller's callback directly,
    // without ForwardRecord.
    if (result != 0) kind.subdivide(*this, records, precision, callback, data);
}

bool TDeformerComponent::GetLinearInverse(FixedMatrix3* matrix, FixedVector3* translation) {
    if (GetComponentID() != kPartition) return false;
    matrix->SetIdentity();
    *translation = FixedVector3{};
    return true;
}

bool TDeformerComponent::IsEqualTo(TDeformerComponent* other) {
    return ParamBlocksEqual(this, other);
}

void TDeformerComponent::SetBox(const FixedVector3& min, const FixedVector3& max) {
    boxMin_ = min;
    boxMax_ = max;
    // Extents are computed wide: a box may span more than the fixed-point range.
    const int64_t side =
        std::max({int64_t{max.x} - min.x, int64_t{max.y} - min.y, int64_t{max.z} - min.z});
    // From x = -30000 to 30000 the side is 60000, past the 16.16 maximum of just under 32768, so
    // it is cut to INT32_MAX.
    largestSide_ = static_cast<FixedNumber>(std::clamp<int64_t>(side, INT32_MIN, INT32_MAX));
    if (auto set = BoundEntry<SetBoxProc>(this, &TDeformerEntries::setBox)) {
        CallExtension(this, [&] { set(GetData(), &min, &max); });
    } else if (const KVDeformerVtbl* slots = FamilySlots<KVDeformerVtbl>(this);
               slots != nullptr && slots->SetBox != nullptr) {
        const GeometryBox box{min, max};
        CallExtension(this, [&] { slots->SetBox(GetCOMObject(), &box); });
    }
}

void TDeformerComponent::CopyDeformerInto(TDeformerComponent* copy, int32_t mode) {
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { TAnimParamComponent::CopyFrom(this, mode, copy); })) {
        // The CloneDeformer methods hold the copy by raw pointer and leave its cleanup to this
        // method: it is deleted before the failure goes on, and a caller must not touch it
        // afterwards.
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return;
    }
    copy->boxMin_ = boxMin_;
    copy->boxMax_ = boxMax_;
    copy->largestSide_ = largestSide_;
}

TFramedDeformerComponent::TFramedDeformerComponent(const FixedMatrix3& matrix,
                                                   const FixedVector3& translation) {
    frame_.m = matrix;
    frame_.t = translation;
}

TDeformerComponent* TFramedDeformerComponent::CloneDeformer(int32_t mode) {
    // The frame goes in through the constructor because CopyDeformerInto does not copy it.
    auto* copy = new TFramedDeformerComponent(frame_.m, frame_.t);
    CopyDeformerInto(copy, mode);
    return copy;
}

void TFramedDeformerComponent::DeformPointAndNormal(const FixedVector3& point,
                                                    FixedVector3& pointOut,
                                                    const FixedVector3& normal,
                                                    FixedVector3& normalOut) {
    FixedVector3 t1, t2;
    NormalTangents(normal, &t1, &t2);
    FixedVector3 p, q1, q2;
    DeformPoint(point, p);
    // The full tangents serve as offsets, with no small step: an affine map treats differences
    // alike at any distance, and its translation cancels. Scaling x by 2 with a normal along (1,
    // 1, 0) gives the tangents (-1, 1, 0) and (0, 0, 2), mapped to (-2, 1, 0) and (0, 0, 2). Their
    // cross product (2, 4, 0) is perpendicular to the stretched surface.
    DeformPoint(*t1.AddInPlace(&point), q1);
    DeformPoint(*t2.AddInPlace(&point), q2);
    FixedVector3 a = Difference(q1, p), b = Difference(q2, p);
    FixedVector3 cross;
    FixedVector3Cross(&cross, &a, &b);
    normalOut = *cross.NormalizeInPlace();
    pointOut = p;
}

void TFramedDeformerComponent::DeformPoint(const FixedVector3& in, FixedVector3& out) {
    FixedAffineTransformApply(&out, &frame_, &in);
}

void TFramedDeformerComponent::DeformFacets(const ElementArray& facets, const FixedNumber*,
                                            KVDeformRecordProc callback, void* data) {
    CheckRecordSize(facets, sizeof(FacetRecord));
    for (int32_t i = 1; i <= facets.Count(); ++i) {
        FacetRecord facet = *static_cast<const FacetRecord*>(facets.At(i));
        for (FacetVertex& vertex : facet.vertices) {
            // Copied so that the mapping does not read the vectors it is writing.
            const FacetVertex source = vertex;
            DeformPointAndNormal(source.position, vertex.position, source.normal, vertex.normal);
        }
        callback(&facet, data);
    }
}

void TFramedDeformerComponent::DeformPatches(const ElementArray& patches, const FixedNumber*,
                                             KVDeformRecordProc callback, void* data) {
    CheckRecordSize(patches, sizeof(PatchRecord));
    for (int32_t i = 1; i <= patches.Count(); ++i) {
        PatchRecord patch = *static_cast<const PatchRecord*>(patches.At(i));
        for (FixedVector3& point : patch.points) {
            // Kept apart from point, which is overwritten by the mapped value.
            const FixedVector3 source = point;
            DeformPoint(source, point);
        }
        callback(&patch, data);
    }
}

bool TFramedDeformerComponent::GetLinearInverse(FixedMatrix3* matrix, FixedVector3* translation) {
    bool invertible = false;
    FixedAffineTransform inverse;
    // An inverse beyond the 16.16 range is as good as none.
    if (CatchFailure([&] { frame_.Inverted(&inverse, &invertible); }) || !invertible) return false;
    *matrix = inverse.m;
    *translation = inverse.t;
    return true;
}

bool TFramedDeformerComponent::IsEqualTo(TDeformerComponent* other) {
    // Null or a deformer of another kind casts to null and compares unequal.
    const auto* framed = dynamic_cast<const TFramedDeformerComponent*>(other);
    return framed != nullptr && framed->frame_.Equal(&frame_);
}

// Crossing with the axis of the smallest component keeps t1 from vanishing for a normal of usual
// length, since that axis is farthest from parallel. Ties go to the later axis: (0, 0, 1) has x =
// y = 0, takes the y axis and gives t1 = (1, 0, 0) and t2 = (0, 1, 0). A zero normal gives two
// zero tangents.
void NormalTangents(const FixedVector3& normal, FixedVector3* t1, FixedVector3* t2) {
    // Widened first, since the absolute value of INT32_MIN does not fit 32 bits.
    const int64_t x = std::abs(int64_t{normal.x});
    const int64_t y = std::abs(int64_t{normal.y});
    const int64_t z = std::abs(int64_t{normal.z});
    FixedVector3 axis{};
    if (x < y && x < z)
        axis.x = kFixedOne;
    else if (y < z)
        axis.y = kFixedOne;
    else
        axis.z = kFixedOne;
    FixedVector3Cross(t1, &axis, &normal);
    FixedVector3Cross(t2, &normal, t1);
}
