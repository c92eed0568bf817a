// The pool allocator beside the C library's malloc/free, same sizes, same order.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

struct Pool {
    static void* Allocate(size_t size) { return AllocateMemory(size); }
    static void Free(void* block) { FreeMemory(block); }
};

struct Malloc {
    static void* Allocate(size_t size) { return std::malloc(size); }
    static void Free(void* block) { std::free(block); }
};

template <typename Allocator>
void AllocateAndFree(benchmark::State& state) {
    CatchFrame frame;
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = Allocator::Allocate(size);
        benchmark::DoNotOptimize(block);
        Allocator::Free(block);
    }
}

// Mostly small sizes with a tail up to 4 KB, freed in random order: a window of live
// blocks in which each step frees one slot and refills it.
struct MixedPattern {
    static constexpr size_t kLive = 512;
    static constexpr size_t kSteps = 1 << 14;

    MixedPattern() {
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (size_t i = 0; i < kSteps; ++i) {
            const uint32_t r = next();
            const uint32_t bucket = r >> 28;
            const size_t size = bucket < 10   ? 8 + (r & 0x38)
                                : bucket < 14 ? 64 + (r & 0x1F0)
                                              : 512 + (r & 0xDF0);
            steps[i] = {static_cast<uint32_t>(next() % kLive), static_cast<uint32_t>(size)};
        }
    }
    struct Step {
        uint32_t slot;
        uint32_t size;
    };
    std::array<Step, kSteps> steps;
};

const MixedPattern& Pattern() {
    static const MixedPattern pattern;
    return pattern;
}

// The argument is a number of blocks held through the run, as a long-running program
// holds its objects: they fill the first pages of the classes.
template <typename Allocator>
void MixedSizes(benchmark::State& state) {
    CatchFrame frame;
    const MixedPattern& pattern = Pattern();
    std::vector<void*> held;
    for (int64_t i = 0; i < state.range(0); ++i)
        held.push_back(Allocator::Allocate(pattern.steps[i % MixedPattern::kSteps].size));
    std::vector<void*> live(MixedPattern::kLive, nullptr);
    for (auto _ : state) {
        for (const MixedPattern::Step& step : pattern.steps) {
            Allocator::Free(live[step.slot]);
            // Only the block's value goes to DoNotOptimize: g++ drops the store into the
            // vector when the element itself is the asm's in-out operand, and every block
            // then leaks.
            void* block = Allocator::Allocate(step.size);
            benchmark::DoNotOptimize(static_cast<const void*>(block));
            live[step.slot] = block;
        }
    }
    for (void* block : live) Allocator::Free(block);
    for (void* block : held) Allocator::Free(block);
    state.SetItemsProcessed(state.iterations() * MixedPattern::kSteps);
}

}  // namespace

BENCHMARK(AllocateAndFree<Pool>)->Arg(16)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(AllocateAndFree<Malloc>)->Arg(16)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(MixedSizes<Pool>)->Arg(0)->Arg(1 << 16);
BENCHMARK(MixedSizes<Malloc>)->Arg(0)->Arg(1 << 16);
