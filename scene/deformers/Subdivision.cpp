/*
 * Cuts facets and bicubic patches into pieces until the deformer bends each one little enough,
 * then deforms the pieces and hands them to a callback. Both public routines run one template,
 * which checks the record size, works out a single threshold for the list and recurses into each
 * record. Splitting works on undeformed geometry: the deformer is only sampled to measure the
 * error, and is applied to a piece once no further split is made.
 */
#include "scene/deformers/Subdivision.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "scene/deformers/DeformerComponent.h"

namespace {

// The depth counts down from 16 to 0 inclusive, which allows 17 successive splits; at -1 the piece
// is emitted however much it still bends.
constexpr int16_t kDeepestSplit = 16;

// The shift rounds down, not toward zero: 1 and 2 give 1, while -1 and -2 give -2.
int32_t Average(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} + b) >> 1);
}

FixedVector3 Average(const FixedVector3& a, const FixedVector3& b) {
    return {Average(a.x, b.x), Average(a.y, b.y), Average(a.z, b.z)};
}

// Rounds once over the whole sum: 1, 0, 1 and 2 give 1, where averaging in pairs would give 0.
FixedVector3 Average(const FixedVector3& a, const FixedVector3& b, const FixedVector3& c,
                     const FixedVector3& d) {
    auto quarter = [](int64_t sum) { return static_cast<int32_t>(sum >> 2); };
    return {quarter(int64_t{a.x} + b.x + c.x + d.x), quarter(int64_t{a.y} + b.y + c.y + d.y),
            quarter(int64_t{a.z} + b.z + c.z + d.z)};
}

// The result starts as the point itself, so a deformer that writes nothing leaves the point in
// place.
FixedVector3 Deformed(TDeformerComponent& deformer, const FixedVector3& p) {
    FixedVector3 out = p;
    deformer.DeformPoint(p, out);
    return out;
}

// The exact squared distance, saturating: each component's square fits 64 bits unsigned.
uint64_t SquaredDistance(const FixedVector3& a, const FixedVector3& b) {
    uint64_t sum = 0;
    for (int64_t d : {int64_t{a.x} - b.x, int64_t{a.y} - b.y, int64_t{a.z} - b.z}) {
        // A difference can reach 2^32 - 1, whose square overflows a signed 64-bit integer, hence
        // the unsigned magnitude.
        const auto magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
        const uint64_t square = magnitude * magnitude;
        // Tested before adding, because a wrapped sum would make a distant point look close and
        // end the splitting too early.
        sum = square > UINT64_MAX - sum ? UINT64_MAX : sum + square;
    }
    return sum;
}

// How far the deformer takes the midpoint of a and b from the middle of their images.
uint64_t MidpointError(TDeformerComponent& deformer, const FixedVector3& a, const FixedVector3& b) {
    // Measures bending, not movement: a deformer that merely shifts everything gives zero. Each
    // call samples the deformer three times and keeps nothing, so ends shared by two edges are
    // sampled again.
    return SquaredDistance(Deformed(deformer, Average(a, b)),
                           Average(Deformed(deformer, a), Deformed(deformer, b)));
}

// Squared to compare directly with SquaredDistance, without a root; the 64-bit product of two
// 32-bit values cannot overflow.
uint64_t Limit(FixedNumber threshold) {
    return static_cast<uint64_t>(int64_t{threshold} * threshold);
}

// The first vertex of the edge to split (0: 0-1, 1: 1-2, 2: 2-0), or -1; on equal errors
// the later edge wins.
int32_t EdgeToSplit(uint64_t e01, uint64_t e12, uint64_t e20, uint64_t limit) {
    // The strict comparisons pass ties on: with a limit of 5, errors of 9, 9 and 4 fail this test
    // and return 1 from the next.
    if (e01 > limit && e01 > e12 && e01 > e20) return 0;
    if (e12 > limit && e12 > e20) return 1;
    if (e20 > limit) return 2;
    return -1;
}

FacetVertex AverageVertex(const FacetVertex& a, const FacetVertex& b) {
    return {Average(a.position, b.position), Average(a.normal, b.normal), Average(a.u, b.u),
            Average(a.v, b.v)};
}

// First half Q0, Q01, Q012, M; second half M, Q123, Q23, Q3.
void SplitCubic(const FixedVector3 q[4], FixedVector3 first[4], FixedVector3 second[4]) {
    // Control values 0, 8, 8, 0 give 4, 8, 4, then 6, 6, then 6, so the halves are 0, 4, 6, 6 and
    // 6, 6, 4, 0. Both halves hold the same middle value, so they meet exactly.
    const FixedVector3 q01 = Average(q[0], q[1]), q12 = Average(q[1], q[2]),
                       q23 = Average(q[2], q[3]);
    const FixedVector3 q012 = Average(q01, q12), q123 = Average(q12, q23);
    const FixedVector3 middle = Average(q012, q123);
    first[0] = q[0], first[1] = q01, first[2] = q012, first[3] = middle;
    second[0] = middle, second[1] = q123, second[2] = q23, second[3] = q[3];
}

// Across the rows the cubics are the columns and the row interval (ua, ub) is halved;
// along the rows, the rows and (va, vb).
void SplitPatch(const PatchRecord& patch, bool acrossRows, PatchRecord* first,
                PatchRecord* second) {
    *first = *second = patch;
    // Picks the k-th point of a cubic in the row-by-row array. For other = 1 the cubic is points
    // 1, 5, 9, 13 across the rows, and points 4, 5, 6, 7 along them.
    auto index = [acrossRows](int32_t along, int32_t other) {
        return acrossRows ? 4 * along + other : 4 * other + along;
    };
    for (int32_t other = 0; other < 4; ++other) {
        FixedVector3 cubic[4], firstHalf[4], secondHalf[4];
        for (int32_t k = 0; k < 4; ++k) cubic[k] = patch.points[index(k, other)];
        SplitCubic(cubic, firstHalf, secondHalf);
        for (int32_t k = 0; k < 4; ++k) {
            first->points[index(k, other)] = firstHalf[k];
            second->points[index(k, other)] = secondHalf[k];
        }
    }
    // Both halves began as full copies of the patch, so only the end they share has to change: an
    // interval from 0 to 65536 becomes 0 to 32768 and 32768 to 65536.
    GeometryFixed PatchRecord::*start = acrossRows ? &PatchRecord::ua : &PatchRecord::va;
    GeometryFixed PatchRecord::*end = acrossRows ? &PatchRecord::ub : &PatchRecord::vb;
    const int32_t middle = Average(patch.*start, patch.*end);
    first->*end = middle;
    second->*start = middle;
}

template <typename Piece>
void SubdivideAndEmit(TDeformerComponent& deformer, const Piece& piece, int16_t depth,
                      FixedNumber threshold, KVDeformRecordProc callback, void* data) {
    Piece first, second;
    // The depth is tested first, so at the limit Split and its deformer calls are skipped.
    if (depth >= 0 && piece.Split(deformer, threshold, &first, &second)) {
        SubdivideAndEmit(deformer, first, static_cast<int16_t>(depth - 1), threshold, callback,
                         data);
        SubdivideAndEmit(deformer, second, static_cast<int16_t>(depth - 1), threshold, callback,
                         data);
        return;
    }
    // Deforms a copy, whose record lives only until this call returns; the callback must copy
    // whatever it wants to keep.
    Piece deformed = piece.Deform(deformer);
    callback(deformed.Data(), data);
}

template <typename Piece, typename Record>
void Subdivide(TDeformerComponent& deformer, const ElementArray& records,
               const FixedNumber* precision, KVDeformRecordProc callback, void* data) {
    // Must come before the cast below, which reads a whole Record from each element.
    CheckRecordSize(records, sizeof(Record));
    const FixedNumber threshold = SubdivisionThreshold(deformer.GetLargestSide(), precision);
    for (int32_t i = 1; i <= records.Count(); ++i) {
        const Piece piece(*static_cast<const Record*>(records.At(i)));
        SubdivideAndEmit(deformer, piece, kDeepestSplit, threshold, callback, data);
    }
}

}  // namespace

FacetPiece FacetPiece::Deform(TDeformerComponent& deformer) const {
    FacetPiece deformed(record_);
    for (FacetVertex& vertex : deformed.record_.vertices) {
        // The results are written over the vertex, so the inputs are copied first; otherwise the
        // deformer could read a position it had already replaced.
        const FacetVertex source = vertex;
        deformer.DeformPointAndNormal(source.position, vertex.position, source.normal,
                                      vertex.normal);
    }
    return deformed;
}

bool FacetPiece::Split(TDeformerComponent& deformer, FixedNumber threshold, FacetPiece* first,
                       FacetPiece* second) const {
    const FacetVertex* v = record_.vertices;
    const uint64_t e01 = MidpointError(deformer, v[0].position, v[1].position);
    const uint64_t e12 = MidpointError(deformer, v[1].position, v[2].position);
    const uint64_t e20 = MidpointError(deformer, v[2].position, v[0].position);
    const int32_t a = EdgeToSplit(e01, e12, e20, Limit(threshold));
    if (a < 0) return false;
    // The next vertex round the facet: edge 2 starts at vertex 2 and ends at vertex 0.
    const int32_t b = (a + 1) % 3;
    const FacetVertex middle = AverageVertex(v[a], v[b]);
    *first = *second = *this;
    // Each half replaces the opposite end of the split edge, which keeps the vertex order.
    // Splitting edge 0 gives (v0, middle, v2) and (middle, v1, v2).
    first->record_.vertices[b] = middle;
    second->record_.vertices[a] = middle;
    return true;
}

PatchPiece PatchPiece::Deform(TDeformerComponent& deformer) const {
    PatchPiece deformed(record_);
    for (FixedVector3& point : deformed.record_.points) point = Deformed(deformer, point);
    return deformed;
}

bool PatchPiece::Split(TDeformerComponent& deformer, FixedNumber threshold, PatchPiece* first,
                       PatchPiece* second) const {
    // The corners of the 4 by 4 grid: a and b end the first row, c and d the last.
    const FixedVector3& a = record_.points[0];
    const FixedVector3& b = record_.points[3];
    const FixedVector3& c = record_.points[12];
    const FixedVector3& d = record_.points[15];
    const uint64_t limit = Limit(threshold);
    // The chords a-c and b-d run from the first row to the last, so bending along them calls for
    // halving across the rows; a-b and c-d do the same for the other direction.
    const uint64_t rowError =
        std::max(MidpointError(deformer, a, c), MidpointError(deformer, b, d));
    const uint64_t columnError =
        std::max(MidpointError(deformer, a, b), MidpointError(deformer, c, d));
    bool acrossRows = true;
    // Equal errors beyond the limit fall to the next branch and split along the rows.
    if (rowError > limit && rowError > columnError) {
        acrossRows = true;
    } else if (columnError > limit) {
        acrossRows = false;
    } else {
        // The outer chords can all be flat while the middle bulges, so the centre is compared too.
        // If it is off by more than the limit, the split goes across the rows, as preset above.
        const FixedVector3 centre = Deformed(deformer, Average(a, b, c, d));
        const FixedVector3 corners = Average(Deformed(deformer, a), Deformed(deformer, b),
                                             Deformed(deformer, c), Deformed(deformer, d));
        if (SquaredDistance(centre, corners) <= limit) return false;
    }
    SplitPatch(record_, acrossRows, &first->record_, &second->record_);
    return true;
}

FixedNumber SubdivisionThreshold(FixedNumber largestSide, const FixedNumber* precision) {
    // At precision 1.0 the divisor is 128.0, so a largest side of 256.0 gives a threshold of 2.0.
    // A precision of 256.0 already scales to 2^31, beyond 32 bits, and is clamped.
    const int64_t scaled = int64_t{precision != nullptr ? *precision : kFixedOne} * 128;
    const auto divisor = static_cast<int32_t>(std::clamp<int64_t>(scaled, kFixedMin, kFixedMax));
    return FixedQuotient(largestSide, divisor);
}

void SubdivideFacets(TDeformerComponent& deformer, const ElementArray& facets,
                     const FixedNumber* precision, KVDeformRecordProc callback, void* data) {
    Subdivide<FacetPiece, FacetRecord>(deformer, facets, precision, callback, data);
}

void SubdividePatches(TDeformerComponent& deformer, const ElementArray& patches,
                      const FixedNumber* precision, KVDeformRecordProc callback, void* data) {
    Subdivide<PatchPiece, PatchRecord>(deformer, patches, precision, callback, data);
}

void CheckRecordSize(const ElementArray& records, size_t recordSize) {
    // An empty list passes whatever its element size. Elements larger than the record pass too,
    // and only their leading part is read.
    if (records.Count() > 0 && records.ElementSize() < recordSize) RaiseFailure(kFailBadIndex, 0);
}
