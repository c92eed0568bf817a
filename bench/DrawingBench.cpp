/*
 * Times two pairs of benchmarks, each pair fed the same input so that the figures can be compared.
 * The hit-test pair asks about the same grid of pixels on the same path through the same kind of
 * port, and each reports its hits per pass, so a difference in answers shows beside the difference
 * in time. The drawing pair ends in a counting port: one walks a tree of shapes, the other replays
 * arrays recorded by drawing an equal tree once before the clock starts.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"

// The outline hit test of a long path beside a naive sampler of the same curves, and
// drawing a tree of paths beside replaying the same calls from flat arrays.

namespace {

// One drawing unit in fixed point with 16 fraction bits.
constexpr int32_t kOne = 0x10000;

// A device of 2 pixels per drawing unit, v downward from 600.
class DevicePort : public TDrawingPort {
public:
    void DrawingToDevice(int16_t& h, int16_t& v, const FixedVector2& p) override {
        // Widened to 64 bits before doubling, because a 32-bit coordinate of 16384 units or more
        // would overflow. The shift drops the fraction: x = 3 units gives h = 6, and y = 15 units
        // gives v = 600 - 30 = 570.
        h = static_cast<int16_t>((int64_t{p.x} * 2) >> 16);
        v = static_cast<int16_t>(600 - ((int64_t{p.y} * 2) >> 16));
    }
    void DeviceToDrawing(FixedVector2& out, int32_t h, int32_t v) override {
        // The inverse mapping. Multiplying before halving keeps half units: h = 3 gives 1.5 units.
        // The product is 32-bit, so h and 600 - v must stay below 32768.
        out.Set(h * kOne / 2, (600 - v) * kOne / 2);
    }
};

// 1,000 cubics in 20 rows of 50 waves, each a unit and a half long.
std::unique_ptr<T2DPath> LongPath() {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath({0, 0});
    for (int32_t i = 0; i < 1000; ++i) {
        const int32_t row = i / 50, column = i % 50;
        // Waves are 6 units wide and rows 15 units apart, or 12 and 30 pixels on DevicePort. Row
        // 19 lies at y = 285, which is v = 30, so the path covers nearly the whole 600 by 600
        // device.
        const int32_t x = column * 6 * kOne, y = row * 15 * kOne;
        // A cubic starts where the last one ended, so the first one of each later row begins at x
        // = 300 on the row below and sweeps back across the drawing.
        path->AppendCubic({x + 2 * kOne, y + 4 * kOne}, {x + 4 * kOne, y - 4 * kOne},
                          {x + 6 * kOne, y});
    }
    path->FinishPath();
    return path;
}

struct GridPoint {
    int16_t h, v;
};

// Pixels 30 apart from 0 to 570 both ways, 400 in all. The spacing equals that of the path's rows,
// so points with v from 30 to 570 lie level with a row of waves, while those at v = 0 lie above
// them all.
std::vector<GridPoint> Grid() {
    std::vector<GridPoint> grid;
    for (int16_t v = 0; v < 600; v += 30)
        for (int16_t h = 0; h < 600; h += 30) grid.push_back({h, v});
    return grid;
}

void BM_PathOutlineHitTest(benchmark::State& state) {
    auto path = LongPath();
    DevicePort port;
    const std::vector<GridPoint> grid = Grid();
    int32_t hits = 0;
    for (auto _ : state) {
        for (const GridPoint& p : grid) {
            // Record and hit are made anew for each point inside the timed loop, so their
            // construction is part of the cost and no answer carries over.
            const ShapeHitRecord record(p.h, p.v, port, nullptr);
            ShapeHit hit;
            hits += path->HitTest(port, record, false, kHitOutline, hit);
        }
    }
    // Hits add up over all passes, so dividing gives the hits of one pass, to be held against the
    // same counter of the sampler.
    state.counters["hits"] = hits / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_PathOutlineHitTest);

// The same question answered by sampling every segment at each pixel of its device length.
void BM_PathOutlineNaiveSampler(benchmark::State& state) {
    auto path = LongPath();
    DevicePort port;
    const std::vector<GridPoint> grid = Grid();
    int32_t hits = 0;
    for (auto _ : state) {
        for (const GridPoint& p : grid) {
            bool hit = false;
            // Segments are numbered from 1. The search stops at the first hit, so a point that
            // misses pays for all 1,000 segments.
            for (int32_t i = 1; i <= path->CountSegments() && !hit; ++i) {
                const T2DSegment* s = path->SegmentAtIndex(i);
                double x[4], y[4];
                // Both control points are taken as present, since LongPath appends only cubics.
                const PathPoint* points[4] = {s->GetStart(), s->GetControl(1), s->GetControl(2),
                                              s->GetEnd()};
                for (int32_t k = 0; k < 4; ++k) {
                    int16_t h, v;
                    port.DrawingToDevice(h, v, points[k]->MappedPosition());
                    x[k] = h, y[k] = v;
                }
                // A rough length in pixels: the chord plus parts of both control arms. The second
                // wave of row 0 runs from (12, 600) to (24, 600) with controls (16, 592) and (20,
                // 608), giving 12 + 0 + 4 + 8 + 1 = 25 steps. The added 1 keeps steps from being
                // zero, which the division for t needs.
                const double length = std::abs(x[3] - x[0]) + std::abs(y[3] - y[0]) +
                                      std::abs(x[1] - x[0]) + std::abs(y[2] - y[3]) + 1;
                const int32_t steps = static_cast<int32_t>(length);
                for (int32_t step = 0; step <= steps && !hit; ++step) {
                    const double t = static_cast<double>(step) / steps, u = 1 - t;
                    // The cubic Bernstein weights, which add up to 1. Step 0 gives the start point
                    // and the last step the end point, so both ends are tested.
                    const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
                    const double cx = w[0] * x[0] + w[1] * x[1] + w[2] * x[2] + w[3] * x[3];
                    const double cy = w[0] * y[0] + w[1] * y[1] + w[2] * y[2] + w[3] * y[3];
                    // The tolerance is a square reaching 3 pixels each way, not a circle.
                    hit = std::abs(cx - p.h) <= 3 && std::abs(cy - p.v) <= 3;
                }
            }
            hits += hit;
        }
    }
    state.counters["hits"] = hits / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_PathOutlineNaiveSampler);

// Counts the calls it receives.
class CountingPort : public TDrawingPort {
public:
    void BeginGroup(const TShapeAttributes&) override { ++count; }
    void BeginPath(const FixedVector2& p, const TPaintStyle&) override { sum += p.x, ++count; }
    void LineTo(const FixedVector2& p) override { sum += p.x, ++count; }
    void CubicTo(const FixedVector2&, const FixedVector2&, const FixedVector2& p) override {
        sum += p.x, ++count;
    }
    void EndPath() override { ++count; }
    void EndGroup() override { ++count; }

    int64_t count = 0;
    // Adding a coordinate makes each point call read its argument, and the benchmarks pass the sum
    // to DoNotOptimize so that this work is kept.
    int64_t sum = 0;
};

// Groups of 100 paths, each a line, a cubic, a line and a cubic.
std::unique_ptr<T2DGroup> Tree(int64_t groups) {
    auto root = std::make_unique<T2DGroup>();
    for (int32_t g = 0; g < groups; ++g) {
        auto* group = new T2DGroup;
        for (int32_t p = 0; p < 100; ++p) {
            auto* path = new T2DPath;
            const int32_t x = p * kOne, y = g * kOne;
            // Each path holds nine points: the start, one for each line and three for each cubic.
            // A hundred groups of 100 paths thus hold 90,000 points.
            path->BeginPath({x, y});
            path->AppendLine({x + kOne, y});
            path->AppendCubic({x + kOne, y + kOne}, {x, y + kOne}, {x, y + 2 * kOne});
            path->AppendLine({x - kOne, y + 2 * kOne});
            path->AppendCubic({x - kOne, y + kOne}, {x, y + kOne}, {x, y + 3 * kOne});
            path->FinishPath();
            group->AddShape(path);
        }
        root->AddShape(group);
    }
    return root;
}

void BM_DrawTree(benchmark::State& state) {
    auto tree = Tree(state.range(0));
    CountingPort port;
    for (auto _ : state) tree->Draw(port);
    benchmark::DoNotOptimize(port.sum);
    // The port outlives the loop, so count already covers all passes and is not multiplied by the
    // iterations.
    state.SetItemsProcessed(port.count);
}
// 10,000 paths, and 1,000 whose points stay in the caches.
BENCHMARK(BM_DrawTree)->Arg(100)->Arg(10);

// The same calls from flat arrays: an operation code and the points it sends.
void BM_DrawFlatArrays(benchmark::State& state) {
    enum Op : uint8_t { kGroup, kPath, kLine, kCubic, kEndPath, kEndGroup };
    // Splits the calls into two arrays. Points are stored in call order, a cubic's as first
    // control, second control, end, and the replay below must take them in the same order and
    // number.
    struct Recorder : TDrawingPort {
        void BeginGroup(const TShapeAttributes&) override { ops.push_back(kGroup); }
        void BeginPath(const FixedVector2& p, const TPaintStyle&) override {
            ops.push_back(kPath), points.push_back(p);
        }
        void LineTo(const FixedVector2& p) override { ops.push_back(kLine), points.push_back(p); }
        void CubicTo(const FixedVector2& a, const FixedVector2& b, const FixedVector2& p) override {
            ops.push_back(kCubic), points.push_back(a), points.push_back(b), points.push_back(p);
        }
        void EndPath() override { ops.push_back(kEndPath); }
        void EndGroup() override { ops.push_back(kEndGroup); }
        std::vector<Op> ops;
        std::vector<FixedVector2> points;
    } recorded;
    // The tree is a temporary that is gone after this statement; the replay needs only the copies
    // held in the two arrays.
    Tree(state.range(0))->Draw(recorded);
    // Attributes and styles are not recorded. Each replayed call gets these defaults, which makes
    // no difference to CountingPort, as it ignores both.
    const TShapeAttributes attributes;
    const TPaintStyle style;
    CountingPort port;
    // Through a port the compiler cannot see, as the shapes call theirs.
    TDrawingPort* opaque = &port;
    benchmark::DoNotOptimize(opaque);
    TDrawingPort& target = *opaque;
    for (auto _ : state) {
        // Back to the first point for each pass. From here the operation codes alone decide how
        // far p moves: one for a path start or a line, three for a cubic, none for the rest.
        const FixedVector2* p = recorded.points.data();
        for (Op op : recorded.ops) {
            switch (op) {
                case kGroup:
                    target.BeginGroup(attributes);
                    break;
                case kPath:
                    target.BeginPath(*p++, style);
                    break;
                case kLine:
                    target.LineTo(*p++);
                    break;
                case kCubic:
                    // The comma lets the call read all three points before p moves past them.
                    target.CubicTo(p[0], p[1], p[2]), p += 3;
                    break;
                case kEndPath:
                    target.EndPath();
                    break;
                case kEndGroup:
                    target.EndGroup();
                    break;
            }
        }
    }
    benchmark::DoNotOptimize(port.sum);
    state.SetItemsProcessed(port.count);
}
BENCHMARK(BM_DrawFlatArrays)->Arg(100)->Arg(10);

}  // namespace
