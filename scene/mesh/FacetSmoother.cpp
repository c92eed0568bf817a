/*
 * Turns a facet list into merged faces with shared corner normals and writes them back over the
 * same list. A facet goes through three hash tables in a fixed order: vertices, face, edges, since
 * the face key needs the vertex records and the edge keys need the face. Averaging and linking
 * happen inside those lookups. Only when all facets are in can the faces be oriented, the sums
 * normalised and the list rewritten.
 */
#include "scene/mesh/FacetSmoother.h"

#include <algorithm>

#include "foundation/containers/SegmentedArray.h"
#include "foundation/failure/Failure.h"
#include "hostapi/GeometryRecords.h"
#include "scene/SceneModelContext.h"
#include "scene/mesh/MeshRecords.h"

namespace {

constexpr uint32_t kRecordBlockSize = 50000;
constexpr FixedNumber kDefaultCreaseAngle{30 * 0x10000};
// Bucket counts stop here; a list that long could not be held anyway.
constexpr int64_t kMostBuckets = int64_t{1} << 30;

// Takes 64 bits so that a doubled facet count cannot wrap: 3,000,000,000 records get 1,073,741,824
// buckets.
int32_t BucketsFor(int64_t records) {
    return static_cast<int32_t>(std::min(records, kMostBuckets));
}

// The stored record for the key; raises -108 when it cannot be stored.
template <typename Record>
Record* FindOrAdd(std::optional<PooledHashTable>& table, const Record& key) {
    PooledRecord* entry = table->FindOrAdd(&key);
    if (entry == nullptr) RaiseFailure(kFailOutOfMemory);
    return static_cast<Record*>(entry);
}

}  // namespace

FacetSmoother::FacetSmoother() {
    SetCreaseAngle(kDefaultCreaseAngle);
}

void FacetSmoother::SetCreaseAngle(FixedNumber degrees) {
    FixedNumber sine;
    creaseAngle_ = degrees;
    degrees.GetSinCosDegrees(&sine, &cosine_);
    // MatchVertex is handed only the two records, so it reads the threshold from the context.
    // Creating a smoother replaces it too, with about 0.866 for 30 degrees.
    GetSceneModelContext().creaseThreshold = cosine_;
}

int16_t FacetSmoother::Smooth(SegmentedArray* facets, int32_t mode, FixedNumber creaseAngle) {
    const int32_t count = facets->Count();
    if (count < 2) return 0;
    SetCreaseAngle(creaseAngle);
    smooth_ = mode != 0 ? 1 : 0;
    if (const int16_t reserved = Reserve(count); reserved != 0) return reserved;
    // The facets are only read inside this block, so a failure raised here leaves the list as it
    // was.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        SegmentedArrayIterator facet(facets);
        for (const void* element = facet.First(); element != nullptr; element = facet.Next())
            AddFacet(element);
        if (mode != 2) OrientFaces(firstFace_, faceCount_);
    });
    if (failure) return failure->code;
    NormalizeVertexNormals();
    WriteFaceNormals(firstFace_, faceCount_, facets, smooth_ != 0);
    return 0;
}

// New tables for every call, so that a smoother used again does not keep the records of
// the calls before.
int16_t FacetSmoother::Reserve(int32_t facetCount) {
    // These point at records in the old face table, which emplace destroys.
    firstFace_ = lastFace_ = nullptr;
    faceCount_ = 0;
    faces_.emplace(kRecordBlockSize);
    vertices_.emplace(kRecordBlockSize);
    edges_.emplace(kRecordBlockSize);
    if (faces_->Init(BucketsFor(int64_t{2} * facetCount)) != 0 ||
        vertices_->Init(BucketsFor(facetCount)) != 0 ||
        edges_->Init(BucketsFor(int64_t{2} * facetCount)) != 0)
        return kFailGeneral;
    return 0;
}

void FacetSmoother::AddFacet(const void* element) {
    const FacetVertex* corners = static_cast<const FacetRecord*>(element)->vertices;
    const FixedVector3 normal =
        FacetNormal(corners[0].position, corners[1].position, corners[2].position);
    MeshVertex* vertices[3];
    for (int32_t i = 0; i < 3; ++i)
        vertices[i] = FindOrAdd(vertices_, MakeVertexKey(corners[i].position, normal));

    // A grown count means a new face. A merged one must not be linked again, or the nextFace chain
    // would break.
    const uint32_t facesBefore = faces_->GetInsertedCount();
    MeshFace* face = FindOrAdd(faces_, MakeFaceKey(vertices[0], vertices[1], vertices[2], normal));
    if (faces_->GetInsertedCount() != facesBefore) {
        face->order = faceCount_++;
        (lastFace_ != nullptr ? lastFace_->nextFace : firstFace_) = face;
        lastFace_ = face;
    }

    MeshEdge* edges[3];
    for (int32_t k = 0; k < 3; ++k)
        edges[k] = FindOrAdd(edges_, MakeEdgeKey(*vertices[k], *vertices[(k + 1) % 3], face));
    // A merged facet may name its corners in another order, so its edges would not fit the slots
    // of the stored vertices; the first facet's edges stay.
    if (face->edges[0] == nullptr) std::copy(edges, edges + 3, face->edges);
}

void FacetSmoother::NormalizeVertexNormals() {
    for (PooledRecord* entry = vertices_->First(); entry != nullptr; entry = vertices_->Next())
        static_cast<MeshVertex*>(entry)->normal.NormalizeInPlace();
}

int16_t SmoothFacets(SegmentedArray* facets, int32_t mode, FixedNumber creaseAngle,
                     FacetSmoother* smoother) {
    if (smoother != nullptr) return smoother->Smooth(facets, mode, creaseAngle);
    FacetSmoother own;
    return own.Smooth(facets, mode, creaseAngle);
}

int16_t SmoothFacetsDefault(SegmentedArray* facets, uint8_t smooth, FixedNumber creaseAngle) {
    return SmoothFacets(facets, smooth != 0 ? 1 : 0, creaseAngle, nullptr);
}

// Face i overwrites facet i, whichever facet it came from. If the third of five facets repeats the
// first, facets 1, 2, 4 and 5 supply places 1 to 4 and the fifth place is removed.
void WriteFaceNormals(MeshFace* first, int32_t faceCount, SegmentedArray* facets, bool smooth) {
    SegmentedArrayIterator facet(facets);
    MeshFace* face = first;
    for (void* element = facet.First(); element != nullptr && face != nullptr;
         element = facet.Next(), face = face->nextFace) {
        FixedVector3 unitNormal = face->normal;
        unitNormal.NormalizeInPlace();
        FacetVertex* corners = static_cast<FacetRecord*>(element)->vertices;
        for (int32_t i = 0; i < 3; ++i) {
            MeshVertex* vertex = face->vertices[i];
            FixedNumber side;
            // Faces sharing a vertex record may lie on different sides of its normal. The record
            // is changed in place and copied out at once, so each face gets the direction it
            // needs, whatever the face before left there.
            if (!smooth)
                vertex->normal = unitNormal;
            else if (*FixedVector3Dot(&side, &vertex->normal, &face->normal) < 0)
                vertex->normal.Negated(&vertex->normal);
            corners[i] = FacetVertex{vertex->position, vertex->normal, kFixedZero, kFixedZero};
        }
    }
    while (facets->Count() > faceCount) facets->RemoveAt(facets->Count());
}
