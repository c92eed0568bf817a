// Finding the shared vertices of a mesh: the 300,000 vertex records of a 100,000-facet grid
// (250 by 200 squares of two triangles, 50,451 distinct vertices) put through FindOrAdd of
// a pooled hash table, beside std::unordered_set doing the same with the same records, hash
// and equality. Both are sized from the facet count, as the mesh smoother sizes its tables,
// and both are made, filled and freed in every iteration (the table's freed blocks are
// kept by the allocator for the next one, as the set's freed nodes stay in malloc's lists).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "scene/tree/PooledHashTable.h"

namespace {

constexpr int32_t kColumns = 250;
constexpr int32_t kRows = 200;
constexpr int32_t kFacets = kColumns * kRows * 2;
constexpr uint32_t kBlockSize = 50000;

struct VertexRecord : PooledRecord {
    int32_t position[3];
    int32_t normal[3];
};

bool SamePosition(const VertexRecord& a, const VertexRecord& b) {
    return a.position[0] == b.position[0] && a.position[1] == b.position[1] &&
           a.position[2] == b.position[2];
}

// Grid positions are multiples of a power of two, so the coordinates are mixed down into
// the low bits that pick a bucket.
uint32_t HashPosition(const VertexRecord& record) {
    uint32_t h = static_cast<uint32_t>(record.position[0]) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(record.position[1]) * 0x85EBCA77u;
    h ^= static_cast<uint32_t>(record.position[2]) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

const PooledRecordClass kVertexClass = {
    [](const PooledRecord* record) {
        return HashPosition(*static_cast<const VertexRecord*>(record));
    },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        return SamePosition(*static_cast<const VertexRecord*>(entry),
                            *static_cast<const VertexRecord*>(key));
    },
    RecordTypeSize<VertexRecord>,
};

VertexRecord GridVertex(int32_t column, int32_t row) {
    VertexRecord record{};
    record.classTable = &kVertexClass;
    record.position[0] = column * 0x4000;
    record.position[1] = row * 0x4000;
    record.position[2] = (column * row % 17) * 0x1000;
    record.normal[2] = 0x10000;
    return record;
}

// The two facets of a grid square, by corner (column and row offsets).
constexpr int32_t kFacetCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};

// The three vertices of every facet, facet by facet along the rows.
const std::vector<VertexRecord>& GridVertexRecords() {
    static const std::vector<VertexRecord> records = [] {
        std::vector<VertexRecord> all;
        all.reserve(kFacets * 3);
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                for (const auto& corner : kFacetCorners)
                    all.push_back(GridVertex(column + corner[0], row + corner[1]));
            }
        }
        return all;
    }();
    return records;
}

void BM_PooledHashTableFindOrAdd(benchmark::State& state) {
    const std::vector<VertexRecord>& records = GridVertexRecords();
    for (auto _ : state) {
        PooledHashTable table(kBlockSize);
        table.Init(kFacets);
        for (const VertexRecord& record : records)
            benchmark::DoNotOptimize(table.FindOrAdd(&record));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_PooledHashTableFindOrAdd)->Unit(benchmark::kMillisecond);

struct HashVertex {
    size_t operator()(const VertexRecord& record) const { return HashPosition(record); }
};
struct EqualVertex {
    bool operator()(const VertexRecord& a, const VertexRecord& b) const {
        return SamePosition(a, b);
    }
};

void BM_PooledHashTableBaselineUnorderedSet(benchmark::State& state) {
    const std::vector<VertexRecord>& records = GridVertexRecords();
    for (auto _ : state) {
        std::unordered_set<VertexRecord, HashVertex, EqualVertex> set;
        set.reserve(kFacets);
        for (const VertexRecord& record : records)
            benchmark::DoNotOptimize(&*set.insert(record).first);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_PooledHashTableBaselineUnorderedSet)->Unit(benchmark::kMillisecond);

}  // namespace
