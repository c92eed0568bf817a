#include <benchmark/benchmark.h>

#include "foundation/events/RCommandContext.h"
#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kBatch = 1000;  // messages posted before the loop takes them
// With the character message that each key down of 'A' adds when it is translated.
constexpr int kTakenPerBatch = kBatch + kBatch / 4;

uint64_t dispatched = 0;

// Key downs and ups of 'A' and mouse moves across the frame, in turn.
void PostInputBatch(HWND window) {
    for (int i = 0; i < kBatch; i += 4) {
        PostMessageA(window, WM_KEYDOWN, 'A', 0x001E0001);
        PostMessageA(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001));
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(i % 200, 40));
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, i % 200));
    }
}

class BenchApplication : public RCommandContext {};

// The shell's loop: each message becomes an event, passes the translation (which hands key
// messages on to the window as well) and reaches the application's dispatch, which frees it.
void ShellEventsIntoDispatch(benchmark::State& state) {
    ResetWinsys();
    UseVirtualClock(0);
    static BenchApplication application;
    FoundationHooks& hooks = GetFoundationHooks();
    hooks.application.getApplication = [] { return static_cast<RCommandContext*>(&application); };
    auto* shell = new RWinPlatformShell(&application);
    shell->Initialize();
    shell->ShowFrameWindow();
    HWND frame = GetFrameWindow();
    for (auto _ : state) {
        for (int done = 0; done < kMessages; done += kBatch) {
            PostInputBatch(frame);
            MSG waiting;
            for (int taken = 0;
                 taken < kTakenPerBatch || PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE);
                 ++taken) {
                REvent* event = shell->GetNextEvent(false);
                if (event == nullptr) continue;
                dispatched += static_cast<uint64_t>(event->kind);
                delete event;
            }
        }
    }
    benchmark::DoNotOptimize(dispatched);
    state.SetItemsProcessed(state.iterations() * kMessages);
    shell->Quit();
    delete shell;
    ResetFoundationHooks();
    ResetWinsys();
}

// The baseline: the same messages taken and dispatched to the same frame by winsys alone.
void BareGetAndDispatch(benchmark::State& state) {
    ResetWinsys();
    UseVirtualClock(0);
    static BenchApplication application;
    auto* shell = new RWinPlatformShell(&application);
    shell->Initialize();
    shell->ShowFrameWindow();
    HWND frame = GetFrameWindow();
    for (auto _ : state) {
        for (int done = 0; done < kMessages; done += kBatch) {
            PostInputBatch(frame);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
                ++dispatched;
            }
        }
    }
    benchmark::DoNotOptimize(dispatched);
    state.SetItemsProcessed(state.iterations() * kMessages);
    shell->Quit();
    delete shell;
    ResetFoundationHooks();
    ResetWinsys();
}

}  // namespace

BENCHMARK(ShellEventsIntoDispatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareGetAndDispatch)->Unit(benchmark::kMillisecond)->Iterations(3);
