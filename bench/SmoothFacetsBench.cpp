// Smoothing a mesh of 50,000 facets (250 by 100 squares of two triangles, one facet in
// seven wound the wrong way) with a crease angle of 30 degrees, orienting and smoothing:
// the smoother on its pooled hash tables, beside a smoother of the same rules on
// std::unordered_map (chains per position or pair of positions, records in std::deque)
// that shares the records, their rules, the orientation and the output. Both start from
// the same list in every iteration and must give the same facets.
//
// Two meshes: /0 a torus, whose coordinates use all their bits; /1 a flat grid at whole
// units, where the vector hash, which keeps only the top byte of a y that is not negative
// and nothing but constants from zero fractions, gives all the points of one x one hash
// value, in either container.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/containers/SegmentedArray.h"
#include "hostapi/GeometryRecords.h"
#include "scene/mesh/FacetSmoother.h"
#include "scene/mesh/MeshRecords.h"

namespace {

constexpr int32_t kAround = 250;
constexpr int32_t kAcross = 100;
constexpr FixedNumber kCreaseAngle{30 * 0x10000};

FixedVector3 TorusPoint(int32_t i, int32_t j) {
    const double a = 2 * M_PI * (i % kAround) / kAround;
    const double b = 2 * M_PI * (j % kAcross) / kAcross;
    const double ring = 3.0 + std::cos(b);
    return {FixedFromDoubleUnchecked(ring * std::cos(a)),
            FixedFromDoubleUnchecked(ring * std::sin(a)), FixedFromDoubleUnchecked(std::sin(b))};
}

FixedVector3 GridPoint(int32_t i, int32_t j) {
    return {i * 0x10000, j * 0x10000, 0};
}

std::vector<FacetRecord> MeshFacets(FixedVector3 (*point)(int32_t, int32_t)) {
    std::vector<FacetRecord> all;
    for (int32_t i = 0; i < kAround; ++i) {
        for (int32_t j = 0; j < kAcross; ++j) {
            const FixedVector3 p = point(i, j), q = point(i + 1, j), r = point(i + 1, j + 1),
                               s = point(i, j + 1);
            for (const auto& corners : {std::array{p, q, r}, std::array{p, r, s}}) {
                FacetRecord facet{};
                for (int32_t k = 0; k < 3; ++k) facet.vertices[k].position = corners[k];
                if (all.size() % 7 == 3)
                    std::swap(facet.vertices[0].position, facet.vertices[1].position);
                all.push_back(facet);
            }
        }
    }
    return all;
}

const std::vector<FacetRecord>& Mesh(int64_t which) {
    static const std::vector<FacetRecord> torus = MeshFacets(TorusPoint);
    static const std::vector<FacetRecord> grid = MeshFacets(GridPoint);
    return which == 0 ? torus : grid;
}

void Fill(SegmentedArray* array, int64_t mesh) {
    array->Init(sizeof(FacetRecord), 50000);
    for (const FacetRecord& facet : Mesh(mesh)) array->Append(&facet);
}

struct PositionHash {
    size_t operator()(const FixedVector3& p) const { return HashVector(p); }
};
struct PositionEqual {
    bool operator()(const FixedVector3& a, const FixedVector3& b) const { return a.Equal(&b); }
};

struct EdgeEnds {
    FixedVector3 first;
    FixedVector3 second;
};
struct EdgeHash {
    size_t operator()(const EdgeEnds& e) const {
        FixedVector3 sum;
        return HashVector(*FixedVector3Add(&sum, &e.first, &e.second));
    }
};
struct EdgeEqual {
    bool operator()(const EdgeEnds& a, const EdgeEnds& b) const {
        return (a.first.Equal(&b.first) && a.second.Equal(&b.second)) ||
               (a.first.Equal(&b.second) && a.second.Equal(&b.first));
    }
};

struct FaceHash {
    size_t operator()(const MeshFace* f) const { return HashVector(FaceHashPoint(*f)); }
};
struct FaceEqual {
    bool operator()(const MeshFace* a, const MeshFace* b) const { return MatchFace(*a, *b); }
};

// The chain of records for one key, walked with the records' own rules; a record that no
// entry accepts is stored at the end.
template <typename Record, typename Match>
Record* FindInChain(PooledRecord*& head, std::deque<Record>& store, const Record& key,
                    Match match) {
    PooledRecord** slot = &head;
    for (; *slot != nullptr; slot = &(*slot)->link)
        if (match(static_cast<Record*>(*slot), key)) return static_cast<Record*>(*slot);
    store.push_back(key);
    *slot = &store.back();
    return &store.back();
}

class MapSmoother {
public:
    explicit MapSmoother(int32_t count) {
        vertices_.reserve(count);
        edges_.reserve(2 * static_cast<size_t>(count));
        faces_.reserve(2 * static_cast<size_t>(count));
    }

    void Smooth(SegmentedArray* facets) {
        FacetSmoother().SetCreaseAngle(kCreaseAngle);  // the vertex rule's threshold
        SegmentedArrayIterator facet(facets);
        for (const void* element = facet.First(); element != nullptr; element = facet.Next())
            AddFacet(static_cast<const FacetRecord*>(element)->vertices);
        OrientFaces(first_, static_cast<int32_t>(faceStore_.size()));
        for (MeshVertex& vertex : vertexStore_) vertex.normal.NormalizeInPlace();
        WriteFaceNormals(first_, static_cast<int32_t>(faceStore_.size()), facets, true);
    }

private:
    void AddFacet(const FacetVertex* corners) {
        const FixedVector3 normal =
            FacetNormal(corners[0].position, corners[1].position, corners[2].position);
        MeshVertex* v[3];
        for (int32_t i = 0; i < 3; ++i) {
            const MeshVertex key = MakeVertexKey(corners[i].position, normal);
            v[i] =
                FindInChain(vertices_[key.position], vertexStore_, key,
                            [](MeshVertex* s, const MeshVertex& k) { return MatchVertex(s, k); });
        }
        MeshFace key = MakeFaceKey(v[0], v[1], v[2], normal);
        MeshFace* face;
        if (auto found = faces_.find(&key); found != faces_.end()) {
            face = *found;
        } else {
            key.order = static_cast<int32_t>(faceStore_.size());
            faceStore_.push_back(key);
            face = &faceStore_.back();
            faces_.insert(face);
            (last_ != nullptr ? last_->nextFace : first_) = face;
            last_ = face;
        }
        MeshEdge* edges[3];
        for (int32_t k = 0; k < 3; ++k) {
            const MeshEdge edgeKey = MakeEdgeKey(*v[k], *v[(k + 1) % 3], face);
            edges[k] =
                FindInChain(edges_[EdgeEnds{edgeKey.first, edgeKey.second}], edgeStore_, edgeKey,
                            [](MeshEdge* s, const MeshEdge& k) { return MatchEdge(s, k); });
        }
        if (face->edges[0] == nullptr) std::copy(edges, edges + 3, face->edges);
    }

    std::unordered_map<FixedVector3, PooledRecord*, PositionHash, PositionEqual> vertices_;
    std::unordered_map<EdgeEnds, PooledRecord*, EdgeHash, EdgeEqual> edges_;
    std::unordered_set<MeshFace*, FaceHash, FaceEqual> faces_;
    std::deque<MeshVertex> vertexStore_;
    std::deque<MeshEdge> edgeStore_;
    std::deque<MeshFace> faceStore_;
    MeshFace* first_ = nullptr;
    MeshFace* last_ = nullptr;
};

bool SameFacets(const SegmentedArray& a, const SegmentedArray& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 1; i <= a.Count(); ++i)
        if (std::memcmp(a.At(i), b.At(i), sizeof(FacetRecord)) != 0) return false;
    return true;
}

bool BothAgree(int64_t mesh) {
    SegmentedArray pooled;
    SegmentedArray mapped;
    Fill(&pooled, mesh);
    Fill(&mapped, mesh);
    if (SmoothFacets(&pooled, 1, kCreaseAngle, nullptr) != 0) return false;
    MapSmoother(mapped.Count()).Smooth(&mapped);
    return SameFacets(pooled, mapped);
}

template <typename SmoothOnce>
void RunSmoothing(benchmark::State& state, SmoothOnce smooth) {
    const int64_t mesh = state.range(0);
    if (!BothAgree(mesh)) {
        state.SkipWithError("the two smoothers disagree");
        return;
    }
    SegmentedArray facets;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(&facets, mesh);
        state.ResumeTiming();
        smooth(&facets);
        benchmark::DoNotOptimize(facets.At(1));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Mesh(mesh).size()));
}

void BM_SmoothFacets(benchmark::State& state) {
    RunSmoothing(state, [](SegmentedArray* facets) {
        benchmark::DoNotOptimize(SmoothFacets(facets, 1, kCreaseAngle, nullptr));
    });
}
BENCHMARK(BM_SmoothFacets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SmoothFacetsOnUnorderedMap(benchmark::State& state) {
    RunSmoothing(state,
                 [](SegmentedArray* facets) { MapSmoother(facets->Count()).Smooth(facets); });
}
BENCHMARK(BM_SmoothFacetsOnUnorderedMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
