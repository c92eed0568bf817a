#include <benchmark/benchmark.h>
#include <ucontext.h>

#include <cstdlib>

#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"

// One cooperative switch: the program thread yields to a ready worker, which yields
// back. A round trip is four stack switches (program, scheduler, worker, scheduler,
// program); "per switch" divides by four. Beside it, in the same run: a bare
// swapcontext pair and a bare pair of our register switches.

namespace {

constexpr size_t kStackSize = 256 * 1024;

void YieldForever(int32_t, void*) {
    for (;;) YieldCoThreads(0);
}

void BM_CooperativeYieldRoundTrip(benchmark::State& state) {
    InitCoThreads();
    RThreadScheduler* scheduler = GetThreadScheduler();
    // With no slice, each worker turn ends the workers' share; the request gives the
    // worker its turn at every yield of the program thread.
    SetTimeSlice(0);
    int32_t id = CreateCoThread("bench", nullptr, 0, YieldForever, nullptr, nullptr, 0);
    RWorkerThread* worker = scheduler->FindThread(id);
    for (auto _ : state) {
        scheduler->RequestSwitch(worker);
        YieldCurrentCoThread(0);
    }
    state.counters["per_switch"] =
        benchmark::Counter(4.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ShutdownCoThreads();
    SetTimeSlice(20);
}
BENCHMARK(BM_CooperativeYieldRoundTrip);

ucontext_t gMainContext;
ucontext_t gOtherContext;

void SwapBackForever() {
    for (;;) swapcontext(&gOtherContext, &gMainContext);
}

void BM_SwapcontextPair(benchmark::State& state) {
    void* stack = std::malloc(kStackSize);
    getcontext(&gOtherContext);
    gOtherContext.uc_stack.ss_sp = stack;
    gOtherContext.uc_stack.ss_size = kStackSize;
    gOtherContext.uc_link = nullptr;
    makecontext(&gOtherContext, SwapBackForever, 0);
    for (auto _ : state) swapcontext(&gMainContext, &gOtherContext);
    state.counters["per_switch"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::free(stack);
}
BENCHMARK(BM_SwapcontextPair);

SwitchContext gMainRegisters;
SwitchContext gOtherRegisters;

void SwitchBackForever(void*) {
    for (;;) SwitchStacks(&gOtherRegisters, &gMainRegisters);
}

void BM_RegisterSwitchPair(benchmark::State& state) {
    void* stack = std::aligned_alloc(16, kStackSize);
    PrepareSwitchContext(&gOtherRegisters, static_cast<char*>(stack) + kStackSize,
                         SwitchBackForever, nullptr);
    for (auto _ : state) SwitchStacks(&gMainRegisters, &gOtherRegisters);
    state.counters["per_switch"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::free(stack);
}
BENCHMARK(BM_RegisterSwitchPair);

}  // namespace
