/*
 * Compares fixed-point arithmetic with double arithmetic on numerically equal inputs. All operand
 * sets, scalar and vector, derive from one generated fixed-point sequence. Each benchmark passes
 * its set and a small lambda to a shared runner, which applies the lambda to neighbouring pairs.
 * Most of the fixed functions write through a pointer and return it, so their lambdas supply a
 * local for the result and hand back a copy.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/FixedVector.h"

// Fixed-point multiply, divide, dot product, square root and sine beside the same
// operations in double, over the same spread of operands. Both sides run the same loop
// and hand every result to DoNotOptimize, so neither is folded away or vectorised.

namespace {

constexpr int32_t kCount = 1024;

std::vector<FixedNumber> FixedOperands() {
    std::vector<FixedNumber> values(kCount);
    // The seed must stay constant: the sequence is generated again for each operand set, and the
    // double values match the fixed ones only because every call yields the same numbers.
    uint32_t seed = 12345;
    for (FixedNumber& v : values) {
        seed = seed * 1103515245u + 12345u;
        // The remainder runs from 0 to 4194303, so adding 1 gives raw values from 1, the smallest
        // fraction, to 4194304, which is 64.0. Zero is kept out because each operand but the first
        // also serves as a divisor.
        v = static_cast<int32_t>(seed % (64u << 16)) + 1;  // 0 .. 64.0, never 0
    }
    return values;
}

std::vector<double> DoubleOperands() {
    std::vector<double> values;
    // Exact, as a double holds any 32-bit raw value: 98304 becomes 1.5.
    for (FixedNumber v : FixedOperands()) values.push_back(v.raw / 65536.0);
    return values;
}

struct DoubleVector3 {
    double x, y, z;
};

// Vectors made of three consecutive operands.
std::vector<FixedVector3> FixedVectors() {
    std::vector<FixedNumber> values = FixedOperands();
    std::vector<FixedVector3> vectors(kCount);
    // The modulo wraps the last two vectors to the front: vector 1023 takes operands 1023, 0 and
    // 1. A dot product is at most 3 * 64 * 64 = 12288, inside the 16.16 range.
    for (int32_t i = 0; i < kCount; ++i)
        vectors[i].Set(values[i], values[(i + 1) % kCount], values[(i + 2) % kCount]);
    return vectors;
}

std::vector<DoubleVector3> DoubleVectors() {
    std::vector<DoubleVector3> vectors;
    for (const FixedVector3& v : FixedVectors())
        vectors.push_back({v.x.raw / 65536.0, v.y.raw / 65536.0, v.z.raw / 65536.0});
    return vectors;
}

// op(a, b) answers a value for each neighbouring pair of operands.
template <typename T, typename Op>
void Run(benchmark::State& state, const std::vector<T>& values, Op op) {
    for (auto _ : state) {
        // Stops one short because the last operand has no right neighbour, so 1024 operands make
        // 1023 calls, the number reported as items.
        for (int32_t i = 0; i + 1 < kCount; ++i)
            benchmark::DoNotOptimize(op(values[i], values[i + 1]));
    }
    state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_FixedMultiply(benchmark::State& state) {
    Run(state, FixedOperands(), [](FixedNumber a, FixedNumber b) {
        FixedNumber out;
        // Dereferenced before the lambda returns, so the caller gets a copy and not a pointer to
        // the dead local.
        return *FixedMultiply(&out, &a, &b);
    });
}
// No product here exceeds 64.0 * 64.0 = 4096.0, which fits 16.16.
void BM_FixedMultiplyUnchecked(benchmark::State& state) {
    Run(state, FixedOperands(), [](FixedNumber a, FixedNumber b) {
        FixedNumber out;
        return *FixedMultiplyUnchecked(&out, &a, &b);
    });
}
void BM_DoubleMultiply(benchmark::State& state) {
    Run(state, DoubleOperands(), [](double a, double b) { return a * b; });
}

void BM_FixedDivide(benchmark::State& state) {
    Run(state, FixedOperands(), [](FixedNumber a, FixedNumber b) {
        FixedNumber out;
        return *FixedDivide(&out, &a, &b);
    });
}
void BM_DoubleDivide(benchmark::State& state) {
    Run(state, DoubleOperands(), [](double a, double b) { return a / b; });
}

void BM_FixedVector3Dot(benchmark::State& state) {
    Run(state, FixedVectors(), [](const FixedVector3& a, const FixedVector3& b) {
        FixedNumber out;
        return *FixedVector3Dot(&out, &a, &b);
    });
}
void BM_DoubleVector3Dot(benchmark::State& state) {
    Run(state, DoubleVectors(), [](const DoubleVector3& a, const DoubleVector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    });
}

void BM_FixedSquareRoot(benchmark::State& state) {
    // The second operand goes unused; taking it lets a function of one argument share the runner
    // and its item count.
    Run(state, FixedOperands(), [](FixedNumber a, FixedNumber) {
        FixedNumber out;
        return *FixedSquareRoot(&out, &a);
    });
}
void BM_DoubleSquareRoot(benchmark::State& state) {
    Run(state, DoubleOperands(), [](double a, double) { return std::sqrt(a); });
}

void BM_FixedSine(benchmark::State& state) {
    Run(state, FixedOperands(), [](FixedNumber a, FixedNumber) { return FixedSin(a); });
}
void BM_DoubleSine(benchmark::State& state) {
    Run(state, DoubleOperands(), [](double a, double) { return std::sin(a); });
}

}  // namespace

// Benchmarks run in the order of registration, so each fixed operation is reported next to its
// double counterpart.
BENCHMARK(BM_FixedMultiply);
BENCHMARK(BM_FixedMultiplyUnchecked);
BENCHMARK(BM_DoubleMultiply);
BENCHMARK(BM_FixedDivide);
BENCHMARK(BM_DoubleDivide);
BENCHMARK(BM_FixedVector3Dot);
BENCHMARK(BM_DoubleVector3Dot);
BENCHMARK(BM_FixedSquareRoot);
BENCHMARK(BM_DoubleSquareRoot);
BENCHMARK(BM_FixedSine);
BENCHMARK(BM_DoubleSine);
