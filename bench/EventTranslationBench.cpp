#include <benchmark/benchmark.h>

#include <memory>

#include "platform/events/RWinEvent.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace {

constexpr int kMessages = 1000000;

// Key and mouse messages of no program window: kept events, half of them also dispatched.
constexpr UINT kMix[] = {WM_KEYUP, WM_CHAR, WM_MOUSEMOVE, WM_LBUTTONUP};

MSG MessageAt(int i) {
    const UINT kind = kMix[i % 4];
    return MSG{nullptr,
               kind,
               kind == WM_CHAR ? WPARAM{'a'} : WPARAM{VK_HOME},
               MAKELPARAM(i & 0xFF, 7),
               static_cast<DWORD>(i),
               {i & 0x3FF, 40}};
}

// A million messages into events through the translation, each event freed again.
void TranslateMessages(benchmark::State& state) {
    ResetWinsys();
    UseVirtualClock(0);
    uint64_t kinds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            std::unique_ptr<RWinEvent> event(NewEventFromMessage(MessageAt(i), true));
            kinds += event != nullptr ? static_cast<uint64_t>(event->kind) : 0;
        }
    }
    benchmark::DoNotOptimize(kinds);
    state.SetItemsProcessed(state.iterations() * kMessages);
    ResetWinsys();
}

// The baseline: the same messages through a bare switch into events of the general
// allocator, without modifiers, key table or dispatch.
void BareSwitch(benchmark::State& state) {
    uint64_t kinds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            const MSG message = MessageAt(i);
            auto event = std::make_unique<REvent>(nullptr);
            switch (message.message) {
                case WM_KEYUP:
                    event->kind = kKeyUpEvent;
                    break;
                case WM_CHAR:
                    event->kind = kKeyDownEvent;
                    event->character = static_cast<uint16_t>(message.wParam);
                    break;
                case WM_MOUSEMOVE:
                    event->kind = kMouseMovedEvent;
                    break;
                default:
                    event->kind = kMouseUpEvent;
            }
            event->where = {static_cast<int16_t>(GET_X_LPARAM(message.lParam)),
                            static_cast<int16_t>(GET_Y_LPARAM(message.lParam))};
            kinds += static_cast<uint64_t>(event->kind);
        }
    }
    benchmark::DoNotOptimize(kinds);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(TranslateMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
