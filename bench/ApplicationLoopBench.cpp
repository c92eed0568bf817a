// One turn of the application's loop with nothing to do: the poll command finds no
// message and the idle handling visits the target chain (a view, its document, the
// application). The baseline pops the same items from a std::deque and calls the same
// handlers' idle entries directly.

#include <benchmark/benchmark.h>

#include <deque>

#include "foundation/events/RCommand.h"
#include "foundation/events/REventHandler.h"
#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "platform/shell/RPlatformShell.h"

namespace {

// No messages, enough memory.
class QuietShell final : public RPlatformShell {
public:
    QuietShell() : RPlatformShell(nullptr) {}
    REvent* GetNextEvent(bool) override { return nullptr; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }
};

// Stands for a view and its document in the target chain.
class ChainLink final : public REventHandler {
public:
    explicit ChainLink(REventHandler* next) { SetNextHandler(next); }
};

struct LoopSetup {
    LoopSetup() : application(new QuietShell), document(&application), view(&document) {
        application.SetTarget(&view);
    }
    ~LoopSetup() { application.SetTarget(nullptr); }

    RApplication application;
    ChainLink document;
    ChainLink view;
};

void BM_ApplicationLoopIdleTurn(benchmark::State& state) {
    LoopSetup setup;
    auto* poll = new RPollEventsCommand(&setup.application);
    setup.application.QueueCommand(poll);
    for (auto _ : state) setup.application.ProcessOneEvent();
    setup.application.RemoveQueuedItemsFor(&setup.application);
    delete poll;
}
BENCHMARK(BM_ApplicationLoopIdleTurn);

void BM_ApplicationLoopIdleTurnBaseline(benchmark::State& state) {
    LoopSetup setup;
    std::deque<REventHandler*> queue{&setup.view};
    for (auto _ : state) {
        REventHandler* first = queue.front();
        queue.pop_front();
        for (REventHandler* handler = first; handler != nullptr;
             handler = handler->GetNextHandler()) {
            handler->HandleIdle(kIdleContinue);
        }
        queue.push_back(first);
        benchmark::DoNotOptimize(queue);
    }
}
BENCHMARK(BM_ApplicationLoopIdleTurnBaseline);

}  // namespace
