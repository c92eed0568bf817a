// A transform mapping a million points and composed with a million transforms, beside the
// same formulas in double: q = position + scale * (R * (p - hot point)), and for a after b
// the rotation Ra Rb, the position a(b's position), the scale sa sb and b's hot point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "scene/transform/Transform.h"

namespace {

constexpr int kCount = 1000000;

// Rows come first in r, so r[i][j] multiplies input coordinate j for output coordinate i.
struct DoubleTransform {
    double r[3][3];
    double position[3];
    double scale;
    double hotPoint[3];
};

// One unit is 65,536 raw steps, so raw 98304 gives 1.5. The conversion is exact, since a double
// holds every 32-bit integer and the divisor is a power of two.
double ToDouble(FixedNumber n) {
    return n.raw / 65536.0;
}

// Rounds to the nearest raw step, halves away from zero: 0.5 becomes 32768. The rounded value must
// fit in 32 bits, so d has to stay within about -32768 to 32768; the largest magnitude used here
// is 100.
FixedNumber ToFixed(double d) {
    return FixedNumber(static_cast<int32_t>(std::lround(d * 65536.0)));
}

FixedVector3 RandomVector(std::mt19937& random, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    FixedVector3 v;
    v.Set(ToFixed(coordinate(random)), ToFixed(coordinate(random)), ToFixed(coordinate(random)));
    return v;
}

// Rz(a) Ry(b) Rx(g) of random angles, rounded to fixed point.
FixedMatrix3 RandomRotation(std::mt19937& random) {
    std::uniform_real_distribution<double> angle(-M_PI, M_PI);
    const double a = angle(random), b = angle(random), g = angle(random);
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double cg = std::cos(g), sg = std::sin(g);
    // With all three angles zero this is the identity; with a at 90 degrees and the others zero,
    // the x axis goes to the y axis.
    const double rows[3][3] = {{ca * cb, ca * sb * sg - sa * cg, ca * sb * cg + sa * sg},
                               {sa * cb, sa * sb * sg + ca * cg, sa * sb * cg - ca * sg},
                               {-sb, cb * sg, cb * cg}};
    FixedMatrix3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = ToFixed(rows[i][j]);
    return m;
}

// The same transforms and points for both sides: the double ones are the fixed values
// converted.
struct Data {
    // Index i means the same transform in both transform vectors. Point i is points[i] on the
    // fixed side and elements 3i to 3i + 2 on the double side, in x, y, z order.
    std::vector<TTransform> transforms;
    std::vector<DoubleTransform> doubles;
    std::vector<FixedVector3> points;
    std::vector<double> doublePoints;

    Data() {
        // The fixed seed gives a repeated run of the same build the same data.
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> scale(0.5, 2.0);
        transforms.reserve(kCount);
        doubles.reserve(kCount);
        points.reserve(kCount);
        doublePoints.reserve(3 * kCount);
        for (int i = 0; i < kCount; ++i) {
            TTransform& t = transforms.emplace_back();
            t.SetRotation(RandomRotation(random));
            t.SetPosition(RandomVector(random, 100));
            t.SetScale(ToFixed(scale(random)));
            t.SetHotPoint(RandomVector(random, 10));
            // Converted reads the values back through the getters, so this has to follow all four
            // setters.
            doubles.push_back(Converted(t));
            const FixedVector3 p = RandomVector(random, 100);
            points.push_back(p);
            for (FixedNumber c : {p.x, p.y, p.z}) doublePoints.push_back(ToDouble(c));
        }
    }

    static DoubleTransform Converted(const TTransform& t) {
        DoubleTransform d;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) d.r[i][j] = ToDouble(t.GetRotation().m[i][j]);
        const FixedVector3 position = t.GetPosition();
        const FixedNumber p[3] = {position.x, position.y, position.z};
        const FixedNumber h[3] = {t.GetHotPoint().x, t.GetHotPoint().y, t.GetHotPoint().z};
        for (int i = 0; i < 3; ++i) {
            d.position[i] = ToDouble(p[i]);
            d.hotPoint[i] = ToDouble(h[i]);
        }
        d.scale = ToDouble(t.GetScale());
        return d;
    }
};

// Built on the first call and kept until the process ends. The benchmarks call it before their
// timed loops, so building the million entries is not measured, and later calls reuse them.
const Data& SharedData() {
    static const Data* const data = new Data;
    return *data;
}

// With no rotation, scale 2, position 10 and hot point 1 along one axis, the point 4 maps to 10 +
// 2 * (4 - 1) = 16. The differences are taken before anything is written, so out may be the same
// array as p.
void MapPoint(const DoubleTransform& t, const double* p, double* out) {
    const double d[3] = {p[0] - t.hotPoint[0], p[1] - t.hotPoint[1], p[2] - t.hotPoint[2]};
    for (int i = 0; i < 3; ++i)
        out[i] = t.position[i] + t.scale * (t.r[i][0] * d[0] + t.r[i][1] * d[1] + t.r[i][2] * d[2]);
}

// The result must be neither a nor b, because its rotation is written while theirs are still being
// read.
void Multiply(const DoubleTransform& a, const DoubleTransform& b, DoubleTransform& result) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
    // Mapping b's position through a uses up a's hot point, which is why only b's is kept. Along
    // one axis without rotation, let a have position 10, scale 2, hot point 1 and b position 4,
    // scale 3, hot point 5. The result has position 16, scale 6, hot point 5: point 6 goes to 16 +
    // 6 * 1 = 22, as it does through b (7) and then a.
    MapPoint(a, b.position, result.position);
    result.scale = a.scale * b.scale;
    for (int i = 0; i < 3; ++i) result.hotPoint[i] = b.hotPoint[i];
}

void BM_TransformMapPoint(benchmark::State& state) {
    const Data& data = SharedData();
    const TTransform& t = data.transforms.front();
    std::vector<FixedVector3> out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = t.MapPoint(data.points[i]);
        // The buffer's address escapes and memory counts as read, so the compiler cannot drop the
        // stores of a pass whose output is never used.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TransformMapPoint)->Unit(benchmark::kMillisecond);

void BM_TransformMapPointBaselineDouble(benchmark::State& state) {
    const Data& data = SharedData();
    const DoubleTransform& t = data.doubles.front();
    std::vector<double> out(3 * kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) MapPoint(t, &data.doublePoints[3 * i], &out[3 * i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TransformMapPointBaselineDouble)->Unit(benchmark::kMillisecond);

// Each transform after the one before it, into one result.
void BM_TransformMultiply(benchmark::State& state) {
    const Data& data = SharedData();
    TTransform result;
    for (auto _ : state) {
        // Starts at 1 because each step also reads entry i - 1, which makes 999,999 products a
        // pass, the count reported below.
        for (int i = 1; i < kCount; ++i) {
            data.transforms[i - 1].Multiply(result, data.transforms[i]);
            benchmark::DoNotOptimize(&result);
            // The barrier sits inside the inner loop because each product overwrites the last one;
            // after the loop it would let the compiler skip all but the final product. The double
            // baseline has it in the same place, so both carry the same constraint.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
BENCHMARK(BM_TransformMultiply)->Unit(benchmark::kMillisecond);

void BM_TransformMultiplyBaselineDouble(benchmark::State& state) {
    const Data& data = SharedData();
    DoubleTransform result;
    for (auto _ : state) {
        for (int i = 1; i < kCount; ++i) {
            // Takes the same pair of entries as the fixed-point loop, but the result is the last
            // argument here and the first one there.
            Multiply(data.doubles[i - 1], data.doubles[i], result);
            benchmark::DoNotOptimize(&result);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
BENCHMARK(BM_TransformMultiplyBaselineDouble)->Unit(benchmark::kMillisecond);

}  // namespace
