// Tessellating every patch of a generated curved patch mesh (32 by 32 bicubic patches over
// the surface z = sin x cos y, one unit per patch, within 1/128 of a unit), beside a plain
// uniform-grid tessellation of the same patches: each patch evaluated on a 4 by 4 grid of
// (s, t) steps and cut into two triangles per cell, each with the patch's corner normal
// and the same UV space asked for. Both hand the same kind of record to the same callback;
// the figures are per triangle delivered.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hostapi/GeometryRecords.h"
#include "hostapi/ShadingRecords.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/mesh/PatchTessellation.h"

namespace {

constexpr int32_t kPatchesAcross = 32;
// Four steps give 5 by 5 points and 16 cells, so 32 triangles a patch and 32,768 for the whole
// mesh.
constexpr int32_t kGridSteps = 4;
// In fixed point with 0x10000 as one, 0x200 is 512 / 65536, or 1/128.
constexpr FixedNumber kTolerance{0x200};

// A master whose UV space is the linear map u = x, v = y.
class TLinearUVMaster : public TInstanciableBase {
public:
    // Clearing the record first leaves the offsets and the other coefficients at zero. Coefficient
    // 0 multiplies x and coefficient 1 multiplies y, and every space number gets the same answer.
    void GetUVSpace(int32_t, ShadingUVInfo* out) override {
        *out = ShadingUVInfo{};
        out->linear = 1;
        out->uCoefficients[0] = kFixedOne;
        out->vCoefficients[1] = kFixedOne;
    }
};

FixedVector3 SurfacePoint(double x, double y) {
    return {FixedFromDoubleUnchecked(x), FixedFromDoubleUnchecked(y),
            FixedFromDoubleUnchecked(std::sin(x) * std::cos(y))};
}

const std::vector<PatchRecord>& Mesh() {
    static const std::vector<PatchRecord> mesh = [] {
        std::vector<PatchRecord> patches;
        for (int32_t a = 0; a < kPatchesAcross; ++a) {
            for (int32_t b = 0; b < kPatchesAcross; ++b) {
                PatchRecord patch{};
                // i runs along x and j along y, in thirds of a unit. Column i = 3 of patch a and
                // column i = 0 of patch a + 1 both fall on x = a + 1, so neighbours share their
                // edge points. The points serve as control points: a patch passes through its
                // corners but only near the inner ones.
                for (int32_t i = 0; i < 4; ++i)
                    for (int32_t j = 0; j < 4; ++j)
                        patch.points[4 * i + j] = SurfacePoint(a + i / 3.0, b + j / 3.0);
                patches.push_back(patch);
            }
        }
        return patches;
    }();
    return mesh;
}

struct Delivered {
    int64_t triangles = 0;
    int32_t checksum = 0;
};

// Folds a position and a UV value of each triangle into the checksum, so that the delivered
// records are really used. The data pointer has to be a Delivered, as the cast takes it on trust.
void Count(const FacetRecord* facet, void* data) {
    auto* delivered = static_cast<Delivered*>(data);
    ++delivered->triangles;
    delivered->checksum ^= facet->vertices[1].position.z ^ facet->vertices[2].u;
}

// The cubic Bernstein weights at step k of kGridSteps.
struct Weights {
    FixedNumber w[kGridSteps + 1][4];
    // Row k holds the four weights at t = k / 4, which add up to one. For k = 2 they are 1/8, 3/8,
    // 3/8 and 1/8; for k = 0 they are 1, 0, 0, 0, which picks out the first control point.
    Weights() {
        for (int32_t k = 0; k <= kGridSteps; ++k) {
            const double t = static_cast<double>(k) / kGridSteps, r = 1 - t;
            const double b[4] = {r * r * r, 3 * t * r * r, 3 * t * t * r, t * t * t};
            for (int32_t i = 0; i < 4; ++i) w[k][i] = FixedFromDoubleUnchecked(b[i]);
        }
    }
};

// Sums the 16 control points, each scaled by the product of its two weights; ws goes with the
// index along x and wt with the one along y. With both at step 0 only points[0] counts.
FixedVector3 Evaluate(const PatchRecord& patch, const FixedNumber* ws, const FixedNumber* wt) {
    int32_t x = 0, y = 0, z = 0;
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            const int32_t w = FixedProductUnchecked(ws[i], wt[j]);
            const FixedVector3& p = patch.points[4 * i + j];
            x = WrapAdd(x, FixedProductUnchecked(w, p.x));
            y = WrapAdd(y, FixedProductUnchecked(w, p.y));
            z = WrapAdd(z, FixedProductUnchecked(w, p.z));
        }
    }
    return {x, y, z};
}

// The offset plus the dot product of the coefficients and the point. With the master above, u has
// the coefficients (1, 0, 0) and no offset, so it comes out as the point's x.
int32_t Linear(FixedNumber offset, const FixedNumber* k, const FixedVector3& p) {
    return WrapAdd(WrapAdd(WrapAdd(offset, FixedProductUnchecked(k[0], p.x)),
                           FixedProductUnchecked(k[1], p.y)),
                   FixedProductUnchecked(k[2], p.z));
}

void GridTessellate(const PatchRecord& patch, KVFacetProc callback, void* data,
                    TInstanciableBase& primitive) {
    static const Weights weights;
    FixedVector3 grid[kGridSteps + 1][kGridSteps + 1];
    for (int32_t s = 0; s <= kGridSteps; ++s)
        for (int32_t t = 0; t <= kGridSteps; ++t)
            grid[s][t] = Evaluate(patch, weights.w[s], weights.w[t]);
    FixedVector3 d1, d2, normal;
    // The two diagonals of the patch run (1, 1) and (-1, 1) in x and y, so their cross product has
    // a z of 2 and points up before it is normalized. All 32 triangles share this one normal.
    FixedVector3Subtract(&d1, &patch.points[15], &patch.points[0]);
    FixedVector3Subtract(&d2, &patch.points[3], &patch.points[12]);
    FixedVector3Cross(&normal, &d1, &d2);
    normal.NormalizeInPlace();
    for (int32_t s = 0; s < kGridSteps; ++s) {
        for (int32_t t = 0; t < kGridSteps; ++t) {
            // Both halves use the diagonal from (s, t) to (s + 1, t + 1) and turn the same way,
            // counterclockwise seen from above, which agrees with the normal.
            const FixedVector3* halves[2][3] = {
                {&grid[s][t], &grid[s + 1][t], &grid[s + 1][t + 1]},
                {&grid[s][t], &grid[s + 1][t + 1], &grid[s][t + 1]}};
            for (const auto& corners : halves) {
                ShadingUVInfo space{};
                // Asked anew for each triangle, so 32 virtual calls a patch are part of the
                // baseline's time.
                primitive.GetUVSpace(patch.uvSpace, &space);
                FacetRecord triangle{};
                for (int32_t k = 0; k < 3; ++k) {
                    FacetVertex& vertex = triangle.vertices[k];
                    vertex.position = *corners[k];
                    vertex.normal = normal;
                    vertex.u = Linear(space.uOffset, space.uCoefficients, vertex.position);
                    vertex.v = Linear(space.vOffset, space.vCoefficients, vertex.position);
                }
                triangle.uvSpace = patch.uvSpace;
                callback(&triangle, data);
            }
        }
    }
}

template <typename TessellateOne>
void RunTessellation(benchmark::State& state, TessellateOne tessellate) {
    TLinearUVMaster master;
    // Lives across all iterations, so its triangle count is the total for the run. That is what
    // the item rate needs, and why the counter below divides by iterations as well as patches.
    Delivered delivered;
    for (auto _ : state) {
        for (const PatchRecord& patch : Mesh()) tessellate(patch, &delivered, master);
    }
    benchmark::DoNotOptimize(delivered.checksum);
    state.SetItemsProcessed(delivered.triangles);
    state.counters["triangles/patch"] =
        static_cast<double>(delivered.triangles) / (state.iterations() * Mesh().size());
}

void BM_TessellatePatches(benchmark::State& state) {
    RunTessellation(state,
                    [](const PatchRecord& patch, Delivered* delivered, TInstanciableBase& master) {
                        TessellatePatch(patch, Count, delivered, kTolerance, master);
                    });
}
BENCHMARK(BM_TessellatePatches)->Unit(benchmark::kMillisecond);

void BM_UniformGridPatches(benchmark::State& state) {
    RunTessellation(state,
                    [](const PatchRecord& patch, Delivered* delivered, TInstanciableBase& master) {
                        GridTessellate(patch, Count, delivered, master);
                    });
}
BENCHMARK(BM_UniformGridPatches)->Unit(benchmark::kMillisecond);

}  // namespace
