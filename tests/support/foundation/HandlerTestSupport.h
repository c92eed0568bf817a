#pragma once
// Shared fixtures of the handler, behaviour, command and mouse-action tests: a scripted
// machine (clock, mouse, tablet) and a recording application.

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/events/ViewInterface.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"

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
// Installed as the input hooks while it lives.
class ScriptedInput {
public:
    ScriptedInput() {
        current_ = this;
        GetFoundationHooks().input = {
            [] { return current_->ticks; },
            [](ShortPoint* point) { current_->ReadMouse(point); },
            [] { return !current_->moves.empty(); },
            [] { return ++current_->tabletReads; },
            [] { return current_->screenPort; },
            [](int32_t interval) { current_->yields.push_back(interval); },
        };
    }
    ~ScriptedInput() { GetFoundationHooks().input = saved_; }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void ReadMouse(ShortPoint* point) {
        if (!moves.empty()) {
            last = moves.front();
            moves.pop_front();
        }
        *point = last;
    }

    void Script(std::initializer_list<ShortPoint> points) { moves.assign(points); }

    uint32_t ticks = 1000;
    std::deque<ShortPoint> moves;
    ShortPoint last;
    uint16_t tabletReads = 0;
    RGDPort* screenPort = nullptr;
    std::vector<int32_t> yields;

private:
    static inline ScriptedInput* current_ = nullptr;
    InputHooks saved_ = GetFoundationHooks().input;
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

// Installed as the application hooks while it lives; tracks the mouse with the
// application's default loop.
class RecordingApplication {
public:
    RecordingApplication() {
        current_ = this;
        ApplicationHooks& hooks = GetFoundationHooks().application;
        hooks.getApplication = [] { return static_cast<RCommandContext*>(&current_->application); };
        hooks.getTarget = [] { return current_->target; };
        hooks.setTarget = [](REventHandler* handler) { current_->target = handler; };
        hooks.removeQueuedItemsFor = [](REventHandler* h) { current_->removedFor.push_back(h); };
        hooks.handleEventObject = [](REvent* event) { current_->handledEvents.push_back(event); };
        hooks.enableCommand = [](int32_t number) { current_->enabled.push_back(number); };
        hooks.setUndoMenuText = [](bool done, int32_t number) {
            current_->undoTexts.push_back({done, number});
        };
        hooks.reportFailure = [](int16_t code, int32_t message) {
            current_->reported.push_back({code, message});
        };
        hooks.isInForeground = [] { return current_->foreground; };
    }
    ~RecordingApplication() {
        GetFoundationHooks().application = saved_;
        for (RCommandBase* item : application.queue) delete item;
        application.queue.clear();
    }
    RecordingApplication(const RecordingApplication&) = delete;
    RecordingApplication& operator=(const RecordingApplication&) = delete;

    RMouseAction* TrackMouseAction(const LongPoint& start, ShortPoint hysteresis,
                                   RMouseAction* action) {
        return GetFoundationHooks().application.trackMouseAction(start, hysteresis, action);
    }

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

private:
    static inline RecordingApplication* current_ = nullptr;
    ApplicationHooks saved_ = GetFoundationHooks().application;
};

}  // namespace events_test
