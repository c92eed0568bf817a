#include <benchmark/benchmark.h>

#include <deque>

#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kWaiting = 64;  // messages that wait in a queue in steady use

uint64_t handled = 0;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        handled += wParam;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND BenchWindow() {
    ResetWinsys();
    UseVirtualClock(0);
    WNDCLASSA description{0,       CountingProc, 0,       0,       nullptr,
                          nullptr, nullptr,      nullptr, nullptr, "Bench"};
    RegisterClassA(&description);
    return CreateWindowExA(0, "Bench", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

// Posting a million messages, then taking and dispatching each one.
void PostAndDispatch(benchmark::State& state) {
    HWND window = BenchWindow();
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) PostMessageA(window, WM_USER, 1, i);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * kMessages);
    ResetWinsys();
}

// The baseline: the same records through a plain double-ended queue and a direct call.
// Its blocks are allocated afresh each time, so its figure moves with what the heap
// already holds (pages the system must hand over again or not); the steady pair below
// does not.
void DequeBaseline(benchmark::State& state) {
    HWND window = reinterpret_cast<HWND>(0x1000);
    for (auto _ : state) {
        std::deque<MSG> queue;
        for (int i = 0; i < kMessages; ++i) queue.push_back(MSG{window, WM_USER, 1, i, 0, {0, 0}});
        while (!queue.empty()) {
            MSG message = queue.front();
            queue.pop_front();
            handled += message.wParam;
        }
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// A queue in steady use, which never grows or empties: a few messages wait while each
// one posted is taken and dispatched. Neither side allocates much, so the figures do not
// depend on what the heap holds.
void PostAndDispatchSteadily(benchmark::State& state) {
    HWND window = BenchWindow();
    for (int i = 0; i < kWaiting; ++i) PostMessageA(window, WM_USER, 1, i);
    MSG message;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            PostMessageA(window, WM_USER, 1, i);
            PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
            DispatchMessageA(&message);
        }
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * kMessages);
    ResetWinsys();
}

void DequeSteadyBaseline(benchmark::State& state) {
    HWND window = reinterpret_cast<HWND>(0x1000);
    std::deque<MSG> queue(kWaiting, MSG{window, WM_USER, 1, 0, 0, {0, 0}});
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            queue.push_back(MSG{window, WM_USER, 1, i, 0, {0, 0}});
            MSG message = queue.front();
            queue.pop_front();
            handled += message.wParam;
        }
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

}  // namespace

BENCHMARK(PostAndDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(DequeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(PostAndDispatchSteadily)->Unit(benchmark::kMillisecond);
BENCHMARK(DequeSteadyBaseline)->Unit(benchmark::kMillisecond);
