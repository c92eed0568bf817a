#pragma once
#include <cstdint>
#include <optional>

#include "foundation/geometry/FixedMath.h"
#include "scene/tree/PooledHashTable.h"

class SegmentedArray;
struct MeshFace;

// Gives a list of facets (a SegmentedArray of FacetRecord) vertex normals from a crease
// angle: facets that meet at a position at less than the angle share one averaged normal
// there, sharper corners keep separate normals. Facets with the same three positions are
// merged, and the list shrinks by the merged ones (from its end). Before the normals are
// written, the faces of every connected piece can be oriented to run along their shared
// edges in opposite directions, as the first face of the piece runs.
//
// Modes: 0 orients and gives every facet its unit face normal; 1 orients and smooths;
// 2 smooths without orienting. Every facet gets 0 for u and v.
//
// The crease angle also sets the process-wide threshold of the vertex records (the
// scene model context's creaseThreshold), so two smoothings must not interleave.
class FacetSmoother {
public:
    FacetSmoother();
    FacetSmoother(const FacetSmoother&) = delete;
    FacetSmoother& operator=(const FacetSmoother&) = delete;

    void SetCreaseAngle(FixedNumber degrees);
    FixedNumber GetCreaseAngle() const { return creaseAngle_; }
    FixedNumber GetCreaseCosine() const { return cosine_; }

    // 0, or -108 when a record cannot be stored, -1 when a bucket array cannot be had;
    // the list is unchanged on a failure. A list of fewer than two facets is left alone.
    int16_t Smooth(SegmentedArray* facets, int32_t mode, FixedNumber creaseAngle);

private:
    int16_t Reserve(int32_t facetCount);
    // Raises -108 when a record cannot be stored.
    void AddFacet(const void* facet);
    void NormalizeVertexNormals();

    std::optional<PooledHashTable> vertices_;
    std::optional<PooledHashTable> edges_;
    std::optional<PooledHashTable> faces_;
    MeshFace* firstFace_ = nullptr;
    MeshFace* lastFace_ = nullptr;
    int32_t faceCount_ = 0;
    uint8_t smooth_ = 1;
    FixedNumber creaseAngle_;
    FixedNumber cosine_;
};

// Smooths with the given smoother, or with one made for the call.
int16_t SmoothFacets(SegmentedArray* facets, int32_t mode, FixedNumber creaseAngle,
                     FacetSmoother* smoother);
// Mode 1 when smooth is set, else mode 0.
int16_t SmoothFacetsDefault(SegmentedArray* facets, uint8_t smooth, FixedNumber creaseAngle);
