#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/FixedMath.h"

// Fixed-point multiply, divide, square root and sine beside the same operations in double,
// over the same spread of operands.

namespace {

constexpr int32_t kCount = 1024;

std::vector<FixedNumber> FixedOperands() {
    std::vector<FixedNumber> values(kCount);
    uint32_t seed = 12345;
    for (FixedNumber& v : values) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<int32_t>(seed % (64u << 16)) + 1;  // 0 .. 64.0, never 0
    }
    return values;
}

std::vector<double> DoubleOperands() {
    std::vector<double> values;
    for (FixedNumber v : FixedOperands()) values.push_back(v.raw / 65536.0);
    return values;
}

template <typename Op>
void RunFixed(benchmark::State& state, Op op) {
    std::vector<FixedNumber> values = FixedOperands();
    for (auto _ : state) {
        for (int32_t i = 0; i + 1 < kCount; ++i) {
            FixedNumber out;
            op(&out, &values[i], &values[i + 1]);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

template <typename Op>
void RunDouble(benchmark::State& state, Op op) {
    std::vector<double> values = DoubleOperands();
    for (auto _ : state) {
        for (int32_t i = 0; i + 1 < kCount; ++i)
            benchmark::DoNotOptimize(op(values[i], values[i + 1]));
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_FixedMultiply(benchmark::State& state) {
    RunFixed(state, [](FixedNumber* out, const FixedNumber* a, const FixedNumber* b) {
        FixedMultiply(out, a, b);
    });
}
void BM_DoubleMultiply(benchmark::State& state) {
    RunDouble(state, [](double a, double b) { return a * b; });
}

void BM_FixedDivide(benchmark::State& state) {
    RunFixed(state, [](FixedNumber* out, const FixedNumber* a, const FixedNumber* b) {
        FixedDivide(out, a, b);
    });
}
void BM_DoubleDivide(benchmark::State& state) {
    RunDouble(state, [](double a, double b) { return a / b; });
}

void BM_FixedSquareRoot(benchmark::State& state) {
    RunFixed(state, [](FixedNumber* out, const FixedNumber* a, const FixedNumber*) {
        FixedSquareRoot(out, a);
    });
}
void BM_DoubleSquareRoot(benchmark::State& state) {
    RunDouble(state, [](double a, double) { return std::sqrt(a); });
}

void BM_FixedSine(benchmark::State& state) {
    RunFixed(state, [](FixedNumber* out, const FixedNumber* a, const FixedNumber*) {
        *out = FixedSin(*a);
    });
}
void BM_DoubleSine(benchmark::State& state) {
    RunDouble(state, [](double a, double) { return std::sin(a); });
}

}  // namespace

BENCHMARK(BM_FixedMultiply);
BENCHMARK(BM_DoubleMultiply);
BENCHMARK(BM_FixedDivide);
BENCHMARK(BM_DoubleDivide);
BENCHMARK(BM_FixedSquareRoot);
BENCHMARK(BM_DoubleSquareRoot);
BENCHMARK(BM_FixedSine);
BENCHMARK(BM_DoubleSine);
