/*
 * Exercises the routes that events, menu commands, idle time and target changes take through a
 * handler, its behaviours and the next handlers. An event offered to a handler goes to its enabled
 * behaviours in order and then to the handler's own operation, whose default hands it to the next
 * handler. The logging classes write a line for a step and, where they forward, call the base
 * version, so the log is the route. Mouse presses end at the last behaviour instead, and idling
 * depends on a tick count that the tests set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REventHandler.h"
#include "tests/support/foundation/HandlerTestSupport.h"

using namespace events_test;

namespace {

using Log = std::vector<std::string>;

// A handler that records which of its own operations ran.
class LoggingHandler : public REventHandler {
public:
    LoggingHandler(Log* log, std::string name) : log_(log), name_(std::move(name)) {}

    void* DoEvent(int32_t number, RObject* source, void* data) override {
        log_->push_back(name_ + ".DoEvent " + std::to_string(number));
        // A null source offered to HandleEvent has already been replaced by the application when
        // it gets here.
        lastSource = source;
        // The base version carries the event to the next handler; without this call the chain
        // would end here.
        return REventHandler::DoEvent(number, source, data);
    }
    bool DoKeyEvent(REvent* event) override {
        log_->push_back(name_ + ".DoKeyEvent");
        return REventHandler::DoKeyEvent(event);
    }
    void* DoKeyUp(REvent* event) override {
        log_->push_back(name_ + ".DoKeyUp");
        return REventHandler::DoKeyUp(event);
    }
    bool DoCommandKey(REvent* event) override {
        log_->push_back(name_ + ".DoCommandKey");
        return REventHandler::DoCommandKey(event);
    }
    bool DoMenuCommand(int32_t number) override {
        log_->push_back(name_ + ".DoMenuCommand");
        return REventHandler::DoMenuCommand(number);
    }
    void PrepareMenus() override {
        log_->push_back(name_ + ".PrepareMenus");
        REventHandler::PrepareMenus();
    }
    // Answers with idleAgain and leaves the base out, so the test alone decides whether the last
    // tick is updated.
    bool DoIdle(int32_t phase) override {
        log_->push_back(name_ + ".DoIdle " + std::to_string(phase));
        return idleAgain;
    }
    // A non-zero answer keeps this handler the target, and the same number then goes to
    // ReportValidationProblem.
    int32_t Validate() override { return problem; }
    void ReportValidationProblem(int32_t code) override {
        log_->push_back(name_ + ".Report " + std::to_string(code));
    }
    void NotifyResignedTarget() override { log_->push_back(name_ + ".Resigned"); }

    RObject* lastSource = nullptr;
    bool idleAgain = false;
    int32_t problem = 0;

private:
    // Borrowed; the tests declare the log before the handler so that it is destroyed later.
    Log* log_;
    std::string name_;
};

// A behaviour that records what passes through it and passes everything on.
class LoggingBehavior : public RBehavior {
public:
    LoggingBehavior(Log* log, std::string name) : log_(log), name_(std::move(name)) {}

    void* HandleEvent(int32_t number, RObject* source, void* data) override {
        log_->push_back(name_ + ".HandleEvent");
        // Goes on to the next enabled behaviour or, after the last one, to the owner's own
        // operation.
        return RBehavior::HandleEvent(number, source, data);
    }
    bool HandleKeyEvent(REvent* event) override {
        log_->push_back(name_ + ".HandleKeyEvent");
        return RBehavior::HandleKeyEvent(event);
    }
    void* HandleKeyUp(REvent* event) override {
        log_->push_back(name_ + ".HandleKeyUp");
        return RBehavior::HandleKeyUp(event);
    }
    bool HandleCommandKey(REvent* event) override {
        log_->push_back(name_ + ".HandleCommandKey");
        return RBehavior::HandleCommandKey(event);
    }
    bool HandleMenuCommand(int32_t number) override {
        log_->push_back(name_ + ".HandleMenuCommand");
        return RBehavior::HandleMenuCommand(number);
    }
    void HandlePrepareMenus() override {
        log_->push_back(name_ + ".HandlePrepareMenus");
        RBehavior::HandlePrepareMenus();
    }
    bool HandleMouseDown(const LongPoint& point, REvent* event, void* data) override {
        log_->push_back(name_ + ".HandleMouseDown");
        // With takesMouse set, the || stops here, and behaviours further along do not see the
        // press.
        return takesMouse || RBehavior::HandleMouseDown(point, event, data);
    }
    bool DoIdle(int32_t phase) override {
        log_->push_back(name_ + ".DoIdle " + std::to_string(phase));
        return false;
    }

    bool takesMouse = false;

private:
    Log* log_;
    std::string name_;
};

// One kind of event: how to offer it to a handler, and the step names expected in the log from a
// behaviour and from the owner.
struct Family {
    const char* name;
    void (*offer)(REventHandler& handler);
    const char* behaviorStep;
    const char* ownStep;
};

// Lambdas without captures convert to the plain function pointer in Family. Key events are offered
// as null, since the route is tested and not their content. The owner's entry for an event carries
// the number 7, because LoggingHandler logs it with the name.
const Family kFamilies[] = {
    {"event", [](REventHandler& h) { h.HandleEvent(7, &h, nullptr); }, "HandleEvent", "DoEvent 7"},
    {"key", [](REventHandler& h) { h.HandleKeyEvent(nullptr); }, "HandleKeyEvent", "DoKeyEvent"},
    {"key up", [](REventHandler& h) { h.HandleKeyUp(nullptr); }, "HandleKeyUp", "DoKeyUp"},
    {"command key", [](REventHandler& h) { h.HandleCommandKey(nullptr); }, "HandleCommandKey",
     "DoCommandKey"},
    {"menu command", [](REventHandler& h) { h.HandleMenuCommand(3); }, "HandleMenuCommand",
     "DoMenuCommand"},
    {"menu set-up", [](REventHandler& h) { h.HandlePrepareMenus(); }, "HandlePrepareMenus",
     "PrepareMenus"},
};

TEST(HandlerChain, EveryFamilyPassesEnabledBehavioursThenTheOwnerOnce) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        Log log;
        LoggingHandler handler(&log, "h");
        auto* first = new LoggingBehavior(&log, "a");
        auto* middle = new LoggingBehavior(&log, "b");
        auto* last = new LoggingBehavior(&log, "c");
        handler.AddBehavior(first);
        handler.AddBehavior(middle);
        handler.AddBehavior(last);
        // Disabled after it was added, so it is still linked between the other two and has to be
        // stepped over.
        middle->SetEnabled(false);

        family.offer(handler);
        std::string step = family.behaviorStep;
        // A second entry for "h" would mean that the last behaviour and the handler had both run
        // the owner's operation.
        EXPECT_EQ(log, (Log{"a." + step, "c." + step, std::string("h.") + family.ownStep}));

        log.clear();
        first->SetEnabled(false);
        last->SetEnabled(false);
        family.offer(handler);
        // With no enabled behaviour left, the handler goes straight to its own operation.
        EXPECT_EQ(log, (Log{std::string("h.") + family.ownStep}));
    }
}

TEST(HandlerChain, DefaultsPassAlongTheChainToItsEnd) {
    RecordingApplication app;
    Log log;
    LoggingHandler view(&log, "view");
    LoggingHandler window(&log, "window");
    view.SetNextHandler(&window);
    window.SetNextHandler(&app.application);

    // The answer of the application, at the end of the chain, comes back unchanged through window
    // and view.
    EXPECT_EQ(view.HandleEvent(40, nullptr, nullptr), &app.application);
    EXPECT_EQ(log, (Log{"view.DoEvent 40", "window.DoEvent 40"}));
    // A null source stands for the application.
    EXPECT_EQ(view.lastSource, &app.application);
    ASSERT_EQ(app.application.events.size(), 1u);
    EXPECT_EQ(app.application.events[0].second, &app.application);

    log.clear();
    EXPECT_FALSE(view.HandleMenuCommand(5));  // nobody took it
    EXPECT_EQ(log, (Log{"view.DoMenuCommand", "window.DoMenuCommand"}));
    // Keys that nobody handles are answered with true, unlike the menu command above.
    EXPECT_TRUE(view.HandleKeyEvent(nullptr));
    EXPECT_TRUE(view.HandleCommandKey(nullptr));
    EXPECT_EQ(view.HandleKeyUp(nullptr), nullptr);
    EXPECT_TRUE(view.AskNext(1, nullptr));
    // Each handler is asked in turn, and with no refusal the command counts as allowed.
    EXPECT_TRUE(view.IsCommandAllowed(36));
}

TEST(HandlerChain, AnyHandlerOfTheChainCanRefuseACommand) {
    class Refusing : public REventHandler {
    public:
        bool IsCommandAllowed(int32_t number) override {
            // For 36 the && ends the question here with false; other numbers go on to the next
            // handler through the base version.
            return number != 36 && REventHandler::IsCommandAllowed(number);
        }
    };
    REventHandler target;
    Refusing document;
    REventHandler end;
    target.SetNextHandler(&document);
    document.SetNextHandler(&end);
    // The target itself has no objection; the refusal comes from the second of the three handlers.
    EXPECT_FALSE(target.IsCommandAllowed(36));
    EXPECT_TRUE(target.IsCommandAllowed(35));
}

TEST(HandlerChain, UnlinkLetsThePredecessorTakeOverTheNext) {
    REventHandler a, b, c;
    a.SetNextHandler(&b);
    b.SetNextHandler(&c);
    // The caller supplies the predecessor, which takes over c as its next, while b is left with no
    // next of its own.
    b.UnlinkFromChain(&a);
    EXPECT_EQ(a.GetNextHandler(), &c);
    EXPECT_EQ(b.GetNextHandler(), nullptr);

    // The first of the chain has no predecessor; it only loses its next.
    a.UnlinkFromChain(&a);
    EXPECT_EQ(a.GetNextHandler(), nullptr);
}

TEST(HandlerChain, QueueingWithoutTheApplicationFreesOrLeavesTheCommand) {
    struct Counted : RCommandBase {
        Counted(bool* gone) : RCommandBase(9, nullptr, nullptr), gone(gone) {}
        ~Counted() override { *gone = true; }
        // Decides what becomes of a command that cannot be queued: true has it deleted, false
        // leaves it to its creator.
        bool FreeOnCompletion() override { return free; }
        bool* gone;
        bool free = true;
    };
    REventHandler view, window;
    view.SetNextHandler(&window);

    bool freed = false;
    // The chain ends at window and there is no application, so the command has nowhere to wait and
    // is freed.
    view.PostCommand(new Counted(&freed));
    EXPECT_TRUE(freed);

    bool kept = false;
    // A stack object, so the answer below has to be false before it is posted.
    Counted keptCommand(&kept);
    keptCommand.free = false;
    view.PostCommand(&keptCommand);
    EXPECT_FALSE(kept);

    RecordingApplication app;
    // Now the chain leads from view through window to an application that can queue.
    window.SetNextHandler(&app.application);
    bool queued = false;
    auto* command = new Counted(&queued);
    view.PostCommand(command);
    EXPECT_FALSE(queued);
    EXPECT_EQ(app.application.queue, (std::vector<RCommandBase*>{command}));
}

TEST(HandlerIdle, FrequencyAndAnswerDecideWhenTheHandlerIdlesAgain) {
    ScriptedInput input;
    Log log;
    LoggingHandler handler(&log, "h");
    handler.SetIdleFrequency(10);

    input.ticks = 1000;
    handler.HandleIdle(kIdleContinue);  // never idled: due at once
    // The number logged is the phase: 1 for continue here, 0 for begin and 2 for end further down.
    EXPECT_EQ(log, (Log{"h.DoIdle 1"}));
    EXPECT_EQ(handler.GetLastIdleTick(), 1000u);

    log.clear();
    input.ticks = 1005;
    // Only 5 of the 10 ticks have passed since 1000, so DoIdle is not called.
    handler.HandleIdle(kIdleContinue);
    EXPECT_TRUE(log.empty());
    // 1010 is exactly 10 ticks after 1000, and reaching the frequency is enough.
    input.ticks = 1010;
    handler.HandleIdle(kIdleContinue);
    EXPECT_EQ(log, (Log{"h.DoIdle 1"}));

    // An answer of true leaves the last tick, so the handler is due again at once.
    log.clear();
    handler.idleAgain = true;
    input.ticks = 1020;
    handler.HandleIdle(kIdleContinue);
    input.ticks = 1021;
    handler.HandleIdle(kIdleContinue);
    EXPECT_EQ(log, (Log{"h.DoIdle 1", "h.DoIdle 1"}));
    // 1020 and 1021 are both at least 10 ticks past 1010, the last tick recorded, so both calls
    // reached DoIdle.
    EXPECT_EQ(handler.GetLastIdleTick(), 1010u);

    // Begin and end ignore the frequency and leave the last tick alone.
    log.clear();
    handler.idleAgain = false;
    handler.HandleIdle(kIdleBegin);
    handler.HandleIdle(kIdleEnd);
    EXPECT_EQ(log, (Log{"h.DoIdle 0", "h.DoIdle 2"}));
    // The ticks had moved on to 1021; a begin or end that recorded them would shift the next
    // regular idle.
    EXPECT_EQ(handler.GetLastIdleTick(), 1010u);
}

TEST(HandlerIdle, NeverIdlingAndDisabledHandlersStillPassIdleToBehaviours) {
    ScriptedInput input;
    Log log;
    LoggingHandler handler(&log, "h");
    auto* disabled = new LoggingBehavior(&log, "a");
    auto* idling = new LoggingBehavior(&log, "b");
    disabled->SetIdleFrequency(1);
    disabled->SetEnabled(false);
    idling->SetIdleFrequency(1);
    handler.AddBehavior(disabled);
    handler.AddBehavior(idling);

    handler.HandleIdle(kIdleBegin);  // frequency never
    handler.SetIdleFrequency(1);
    // The second round tests the other reason to skip the handler: it now has a frequency but is
    // disabled.
    handler.SetEnabled(false);
    handler.HandleIdle(kIdleBegin);
    // One entry from "b" for each round. The handler is missing for a different reason each time,
    // and "a" because it is disabled.
    EXPECT_EQ(log, (Log{"b.DoIdle 0", "b.DoIdle 0"}));
}

TEST(HandlerIdle, NextIdleTimeIsTheEarliestOfHandlerAndBehaviours) {
    ScriptedInput input;
    input.ticks = 5000;
    REventHandler handler;
    // With no frequency set and no behaviours, no idle time is due at all.
    EXPECT_EQ(handler.GetNextIdleTime(), kNeverIdleTime);

    auto* slow = new RBehavior;
    auto* fresh = new RBehavior;
    handler.AddBehavior(slow);
    handler.AddBehavior(fresh);
    slow->SetIdleFrequency(60);
    // Called on the behaviour directly, so it records a tick of its own.
    slow->HandleIdle(kIdleContinue);  // last tick 5000
    // A handler that never idles does not hide its behaviours' times.
    EXPECT_EQ(handler.GetNextIdleTime(), 5060u);

    fresh->SetIdleFrequency(20);  // never idled: due now
    // The earlier of 5060 for slow and the current tick, 5000, for fresh.
    EXPECT_EQ(handler.GetNextIdleTime(), 5000u);
    fresh->SetEnabled(false);
    handler.SetIdleFrequency(30);
    input.ticks = 5010;
    // The disabled behaviour no longer counts. The handler has a frequency but has never idled, so
    // it is due at the current tick, 5010, ahead of 5060.
    EXPECT_EQ(handler.GetNextIdleTime(), 5010u);
    handler.HandleIdle(kIdleContinue);
    // The handler idled at 5010 and is due 30 ticks later, at 5040, still before slow at 5060.
    EXPECT_EQ(handler.GetNextIdleTime(), 5040u);
}

TEST(HandlerTarget, TargetEventsGoToTheHandlerItself) {
    Log log;
    LoggingHandler handler(&log, "h");
    handler.BecomeTarget();
    handler.ResignTarget();
    handler.SendTargetLost();
    // Becoming the target sends event 26, resigning 27 and losing the target 25, in the order of
    // the three calls.
    EXPECT_EQ(log, (Log{"h.DoEvent 26", "h.DoEvent 27", "h.DoEvent 25"}));
    EXPECT_EQ(handler.lastSource, &handler);
}

TEST(HandlerTarget, AnInvalidTargetReportsAndKeepsTheTarget) {
    RecordingApplication app;
    Log log;
    LoggingHandler current(&log, "current");
    LoggingHandler next(&log, "next");
    // Set directly, which makes current the target without a validation or a notice in the log.
    app.target = &current;

    current.problem = 5;
    // The handler that would have to give up the target is the one validated, not the one asking
    // for it.
    EXPECT_FALSE(next.MakeTarget());
    EXPECT_EQ(app.target, &current);
    // No Resigned entry, because the old target is told only once the change goes through.
    EXPECT_EQ(log, (Log{"current.Report 5"}));

    log.clear();
    current.problem = 0;
    EXPECT_TRUE(next.MakeTarget());
    EXPECT_TRUE(next.IsTarget());
    EXPECT_EQ(log, (Log{"current.Resigned"}));

    // Already the target: nothing is asked.
    log.clear();
    EXPECT_TRUE(next.MakeTarget());
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(next.ResignCurrentTarget());
    // Giving up the target leaves it with the application rather than with no handler.
    EXPECT_EQ(app.target, &app.application);
}

TEST(HandlerTarget, WithoutAnApplicationNoHandlerBecomesTheTarget) {
    REventHandler handler;
    EXPECT_FALSE(handler.MakeTarget());
    // With no application there is no current target to compare with, and the answer is false.
    EXPECT_FALSE(handler.IsTarget());
}

TEST(HandlerBehaviours, MouseDownsEndAtTheLastBehaviourWithoutTheOwner) {
    Log log;
    LoggingHandler handler(&log, "h");
    auto* first = new LoggingBehavior(&log, "a");
    auto* second = new LoggingBehavior(&log, "b");
    handler.AddBehavior(first);
    handler.AddBehavior(second);

    // Starts at the first behaviour, and the false comes from running off the end of the chain
    // without a taker.
    EXPECT_FALSE(handler.GetFirstEnabledBehavior()->HandleMouseDown({}, nullptr, nullptr));
    EXPECT_EQ(log, (Log{"a.HandleMouseDown", "b.HandleMouseDown"}));
    second->takesMouse = true;
    // The first behaviour does not take the press itself; its base call brings back the true from
    // the second.
    EXPECT_TRUE(first->HandleMouseDown({}, nullptr, nullptr));
    // The defaults for cursor, raw events and queries also answer false when no behaviour takes
    // them.
    EXPECT_FALSE(first->HandleSetCursor({}));
    EXPECT_FALSE(first->HandleRawEvent(nullptr));
    EXPECT_FALSE(first->HandleBehaviorQuery(1, nullptr, nullptr));
}

TEST(HandlerBehaviours, ABehaviourWithoutOwnerAnswersForTheEndOfTheChain) {
    RBehavior loose;
    // With no owner to hand on to, key, command key and menu calls answer true, while event and
    // key-up calls give null.
    EXPECT_TRUE(loose.HandleKeyEvent(nullptr));
    EXPECT_TRUE(loose.HandleCommandKey(nullptr));
    EXPECT_TRUE(loose.HandleMenuCommand(1));
    EXPECT_EQ(loose.HandleEvent(1, nullptr, nullptr), nullptr);
    EXPECT_EQ(loose.HandleKeyUp(nullptr), nullptr);
}

}  // namespace
