#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/geometry/FixedMath.h"
#include "hostapi/DeformerEntries.h"

class TDeformerComponent;

// The host's deformation of facet and patch lists for a deformer that deforms points
// only. Each record is split in halves while the deformer bends it more than the
// threshold, at most 17 levels deep (up to 2^17 pieces per record); each final piece is
// deformed and handed to the callback, depth first, first halves first. Decisions use
// exact 64-bit squared distances; point arithmetic is 16.16 with truncating products.
// Averages of two points are taken on the exact sums, so they never wrap.

// A facet under subdivision.
class FacetPiece {
public:
    FacetPiece() = default;
    explicit FacetPiece(const FacetRecord& record) : record_(record) {}

    // The vertices' positions and normals deformed; u, v and the rest copied.
    FacetPiece Deform(TDeformerComponent& deformer) const;
    // Splits the edge whose midpoint the deformer moves farthest from the middle of its
    // deformed ends, beyond the threshold; false when no edge goes beyond it.
    bool Split(TDeformerComponent& deformer, FixedNumber threshold, FacetPiece* first,
               FacetPiece* second) const;
    FacetRecord* Data() { return &record_; }
    const FacetRecord& Record() const { return record_; }

private:
    FacetRecord record_{};
};

// A bicubic patch under subdivision: cut in half across or along its rows by de Casteljau.
class PatchPiece {
public:
    PatchPiece() = default;
    explicit PatchPiece(const PatchRecord& record) : record_(record) {}

    // The control points deformed; the intervals and the rest copied.
    PatchPiece Deform(TDeformerComponent& deformer) const;
    // Decides on the corners' chords, then on the centre.
    bool Split(TDeformerComponent& deformer, FixedNumber threshold, PatchPiece* first,
               PatchPiece* second) const;
    PatchRecord* Data() { return &record_; }
    const PatchRecord& Record() const { return record_; }

private:
    PatchRecord record_{};
};

// largest side / (precision * 128), the product and quotient saturating; no precision
// counts as 1.0.
FixedNumber SubdivisionThreshold(FixedNumber largestSide, const FixedNumber* precision);

// The array's records in order, each subdivided and deformed; the array's elements must
// hold a whole record (else -8).
void SubdivideFacets(TDeformerComponent& deformer, const ElementArray& facets,
                     const FixedNumber* precision, KVDeformRecordProc callback, void* data);
void SubdividePatches(TDeformerComponent& deformer, const ElementArray& patches,
                      const FixedNumber* precision, KVDeformRecordProc callback, void* data);

// Raises -8 unless the array's elements hold a record of the size.
void CheckRecordSize(const ElementArray& records, size_t recordSize);
