#pragma once
// Shared fixtures of the handler, behaviour, command and mouse-action tests: a scripted
// machine (clock, mouse, tablet) and a recording application.

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "foundation/events/ApplicationServices.h"
#include "foundation/events/PlatformInput.h"
#include "foundation/events/RCommand.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/events/ViewInterface.h"
#include "foundation/failure/Failure.h"

namespace events_test {

struct Raised {
    bool raised = false;
    int16_t code = 0;
    int32_t message = 0;
};

// What the call raised, if anything.
template <typename F>
Raised RaisedBy(F&& call) {
    CatchFrame frame;
    try {
        call();
    } catch (const FailureException& failure) {
        return {true, failure.code, failure.message};
    }
    return {};
}

// A mouse that follows a script: the button stays down while positions remain, each turn
// of the tracking loop reads the next position, and the button is up once all were read.
class ScriptedInput : public RPlatformInput {
public:
    ScriptedInput() { SetPlatformInput(this); }
    ~ScriptedInput() override { SetPlatformInput(nullptr); }

    uint32_t GetTicks() override { return ticks; }
    void GetMouseLocation(ShortPoint* point) override {
        if (!moves.empty()) {
            last = moves.front();
            moves.pop_front();
        }
        *point = last;
    }
    bool IsMouseButtonDown() override { return !moves.empty(); }
    uint16_t PollTabletValue() override { return ++tabletReads; }
    RGDPort* GetScreenPort() override { return screenPort; }
    void YieldToThreads(int32_t interval) override { yields.push_back(interval); }

    void Script(std::initializer_list<ShortPoint> points) { moves.assign(points); }

    uint32_t ticks = 1000;
    std::deque<ShortPoint> moves;
    ShortPoint last;
    uint16_t tabletReads = 0;
    RGDPort* screenPort = nullptr;
    std::vector<int32_t> yields;
};

// The application handler: keeps what reaches it in the queue of the recording services.
class QueueingApplication : public RCommandContext {
public:
    void QueueCommand(RCommandBase* command) override { queue.push_back(command); }
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        events.push_back({number, source});
        (void)data;
        return this;
    }

    std::vector<RCommandBase*> queue;
    std::vector<std::pair<int32_t, RObject*>> events;
};

class RecordingApplication : public RApplicationServices {
public:
    RecordingApplication() { SetApplicationServices(this); }
    ~RecordingApplication() override {
        SetApplicationServices(nullptr);
        for (RCommandBase* item : application.queue) delete item;
        application.queue.clear();
    }

    RCommandContext* GetApplication() override { return &application; }
    REventHandler* GetTarget() override { return target; }
    void SetTarget(REventHandler* handler) override { target = handler; }
    void RemoveQueuedItemsFor(REventHandler* handler) override { removedFor.push_back(handler); }
    void HandleEventObject(REvent* event) override { handledEvents.push_back(event); }
    void EnableCommand(int32_t number) override { enabled.push_back(number); }
    void SetUndoMenuText(bool done, int32_t number) override {
        undoTexts.push_back({done, number});
    }
    void ReportFailure(int16_t code, int32_t message) override {
        reported.push_back({code, message});
    }
    bool IsInForeground() override { return foreground; }

    // Runs the queued items in order, as the event loop would; items queued meanwhile run too.
    void RunQueue() {
        while (!application.queue.empty()) {
            RCommandBase* item = application.queue.front();
            application.queue.erase(application.queue.begin());
            item->Process();
        }
    }

    QueueingApplication application;
    REventHandler* target = nullptr;
    std::vector<REventHandler*> removedFor;
    std::vector<REvent*> handledEvents;
    std::vector<int32_t> enabled;
    std::vector<std::pair<bool, int32_t>> undoTexts;
    std::vector<std::pair<int16_t, int32_t>> reported;
    bool foreground = true;
};

}  // namespace events_test
