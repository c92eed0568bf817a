/*
 * Checks the application's event loop turn by turn: queue order, polling, idle phases, menu setup
 * and failure reports. A scripted shell stands in for the platform and hands out prepared events,
 * while the application subclass records what the loop calls on it. Tests queue commands, which
 * note their names in a journal as they run, and advance the loop with ProcessOneEvent or
 * RunQueued. Shell events reach the application through the poll command, so a test that uses them
 * has to queue the poll first.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "platform/shell/RPlatformShell.h"

namespace {

// A shell that hands out the events a test put in, and answers the memory check.
class ScriptedShell final : public RPlatformShell {
public:
    explicit ScriptedShell(RCommandContext* application) : RPlatformShell(application) {}

    // An empty script returns null, which the loop takes as "no event" and answers with an idle
    // phase. The wait flag is noted before that check, so polls that find nothing are recorded
    // too. The event leaves the queue here, and the shell does not free it.
    REvent* GetNextEvent(bool wait) override {
        waits.push_back(wait);
        if (events.empty()) return nullptr;
        REvent* event = events.front();
        events.pop_front();
        return event;
    }
    uint16_t CheckMemory(bool) override { return memoryAnswer; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }

    std::deque<REvent*> events;
    std::vector<bool> waits;
    uint16_t memoryAnswer = 0;
};

// The application under test; it notes the idle phases and the failures it reports.
class LoopApplication final : public RApplication {
public:
    // The shell never calls back into the application here.
    LoopApplication() : RApplication(new ScriptedShell(nullptr)) {
        idleState_ = 0;  // as the loop starts
    }

    void RunIdle(int32_t phase) override {
        idlePhases.push_back(phase);
        RApplication::RunIdle(phase);
    }
    void ReportFailure(int16_t code, int32_t message) override {
        // Silent cancels are left out, so the list holds just the failures that would be shown.
        if (message == kSilentCancelMessage) return;
        reported.emplace_back(code, message);
    }
    void SetupMenus() override { ++menuSetups; }
    // The three handlers fail with different messages, so a report shows which one the event
    // reached.
    void HandleKeyDown(REvent*) override { RaiseFailure(-1, 31); }
    void HandleMouseDown(REvent*) override { RaiseFailure(-1, 32); }
    void HandlePaintEvent(REvent*) override { RaiseFailure(-1, 33); }

    // The cast holds because the constructor passes a ScriptedShell to the base class.
    ScriptedShell* Shell() { return static_cast<ScriptedShell*>(GetShell()); }

    std::vector<int32_t> idlePhases;
    std::vector<std::pair<int16_t, int32_t>> reported;
    int menuSetups = 0;
};

// An event that counts how often it was freed.
class CountedEvent final : public REvent {
public:
    // The counter belongs to the test and must outlive the event, since the destructor writes to
    // it.
    CountedEvent(RApplication* application, int32_t eventKind, int* freed)
        : REvent(application), freed_(freed) {
        kind = eventKind;
    }
    ~CountedEvent() override { ++*freed_; }

private:
    int* freed_;
};

// A command that notes its name when it runs, and can fail.
class NoteCommand final : public RCommand {
public:
    NoteCommand(RApplication* application, std::vector<std::string>* journal, std::string name,
                int32_t priority, int16_t failure = 0, int32_t message = 0)
        : RCommand(500, application, false, false, nullptr),
          journal_(journal),
          name_(std::move(name)),
          failure_(failure),
          message_(message) {
        SetPriority(priority);
    }
    void DoIt() override {
        // The name is noted before the failure is raised, so a command that fails still appears in
        // the journal. With code and message both 0 it simply succeeds.
        journal_->push_back(name_);
        if (failure_ != 0 || message_ != 0) RaiseFailure(failure_, message_);
    }

private:
    std::vector<std::string>* journal_;
    std::string name_;
    int16_t failure_;
    int32_t message_;
};

class ApplicationLoopTest : public ::testing::Test {
protected:
    void SetUp() override { application = new LoopApplication; }
    void TearDown() override {
        // The queue is emptied first, so it holds no pointer to the poll command when that is
        // deleted. The application goes last because the commands were made with a pointer to it.
        // Poll is null in tests that never queued it, which delete accepts.
        application->RemoveQueuedItemsFor(application);
        delete poll;
        delete application;
    }

    // The poll command is kept by its creator, as the application's start-up keeps it.
    void QueuePoll() {
        poll = new RPollEventsCommand(application);
        application->QueueCommand(poll);
    }

    // Runs turns until the queue holds only the poll command (or nothing).
    void RunQueued() {
        // The limit of 100 turns keeps a command that queues itself again from hanging the test.
        // Positions in the queue count from 1.
        for (int turn = 0; turn < 100 && application->CountQueuedItems() > 0; ++turn) {
            if (application->CountQueuedItems() == 1 && application->GetQueuedItemAt(1) == poll)
                return;
            application->ProcessOneEvent();
        }
    }

    REvent* NewEvent(int32_t kind) {
        auto* event = new REvent(application);
        event->kind = kind;
        return event;
    }

    LoopApplication* application = nullptr;
    RPollEventsCommand* poll = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ApplicationLoopTest, QueueRunsLowerPrioritiesFirstAndEqualOnesInOrder) {
    application->QueueCommand(new NoteCommand(application, &journal, "first 64", 64));
    application->QueueCommand(new NoteCommand(application, &journal, "second 64", 64));
    application->QueueCommand(new NoteCommand(application, &journal, "10", 10));
    application->QueueCommand(new NoteCommand(application, &journal, "95", 95));
    application->QueueCommand(new NoteCommand(application, &journal, "third 64", 64));
    RunQueued();
    // The command with 10 was queued third but runs first, and the three with 64 keep the order in
    // which they were queued.
    EXPECT_EQ(journal, (std::vector<std::string>{"10", "first 64", "second 64", "third 64", "95"}));
}

TEST_F(ApplicationLoopTest, PollCommandRepeatsBehindItsPriority) {
    QueuePoll();
    auto* note = new NoteCommand(application, &journal, "95 later", 95);
    // With the flag off the note asks for no menu setup, which leaves exactly poll, note, poll for
    // the three turns.
    note->SetMenusChanged(false);
    application->QueueCommand(note);
    application->ProcessOneEvent();  // the poll: no event, so idle begins
    application->ProcessOneEvent();  // the note queued behind it
    application->ProcessOneEvent();  // the poll again: idle goes on
    EXPECT_EQ(journal, std::vector<std::string>{"95 later"});
    EXPECT_EQ(application->idlePhases, (std::vector<int32_t>{kIdleBegin, kIdleContinue}));
    // The poll has put itself back in the queue after its second run, as the same object and not a
    // copy. Had it gone ahead of the waiting note, the note would not have run in the second turn.
    ASSERT_EQ(application->CountQueuedItems(), 1);
    EXPECT_EQ(application->GetQueuedItemAt(1), poll);
}

TEST_F(ApplicationLoopTest, AnEventAfterIdleEndsTheIdleFirst) {
    QueuePoll();
    application->ProcessOneEvent();
    application->ProcessOneEvent();
    application->Shell()->events.push_back(NewEvent(kMenuSetupEvent));
    // A single turn both closes the idle period and handles the event: the end phase is noted, the
    // menus are set up, and the idle state is back at 0.
    application->ProcessOneEvent();
    EXPECT_EQ(application->idlePhases, (std::vector<int32_t>{kIdleBegin, kIdleContinue, kIdleEnd}));
    EXPECT_EQ(application->menuSetups, 1);
    EXPECT_EQ(application->GetIdleState(), 0);
}

TEST_F(ApplicationLoopTest, MenuSetupRunsOnceAfterTheQueuedEvents) {
    for (int i = 0; i < 3; ++i) {
        REvent* event = NewEvent(kNullEvent);
        // Three events ask for new menus, yet the requests are merged into a single setup.
        event->SetMenusChanged(true);
        application->QueueCommand(event);
    }
    RunQueued();
    EXPECT_EQ(application->menuSetups, 1);
    EXPECT_EQ(application->CountQueuedItems(), 0);
}

TEST_F(ApplicationLoopTest, FailuresAreReportedOnceAndTheLoopGoesOn) {
    struct Case {
        int16_t code;
        int32_t message;
        std::vector<std::pair<int16_t, int32_t>> reported;
    };
    // A message of 0 is replaced by the command's number, here the 500 that NoteCommand passes to
    // its base class; a message that is set, such as 7, is kept.
    const Case cases[] = {
        // A failure without a message names the command that failed.
        {-1, 0, {{-1, 500}}},
        {-108, 7, {{-108, 7}}},
        // The silent failure and code 0 show nothing.
        {0, kSilentCancelMessage, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        application->reported.clear();
        journal.clear();
        application->QueueCommand(
            new NoteCommand(application, &journal, "fails", 64, c.code, c.message));
        application->QueueCommand(new NoteCommand(application, &journal, "next", 64));
        RunQueued();
        EXPECT_EQ(application->reported, c.reported) << c.code << " " << c.message;
        // The second command runs although the first failed, so one failure does not stop the
        // loop.
        EXPECT_EQ(journal, (std::vector<std::string>{"fails", "next"}));
        // A failure leaves the dispatch by an early exit, and the depth has to be counted down on
        // that path as well.
        EXPECT_EQ(application->GetDispatchDepth(), 0);
    }
}

// A command that runs a nested turn of the loop, as a modal dialog does.
class NestedTurnCommand final : public RCommand {
public:
    explicit NestedTurnCommand(RApplication* application)
        : RCommand(501, application, false, false, nullptr), application_(application) {}
    // Takes the next item from the queue while the outer turn is still running this command.
    void DoIt() override { application_->ProcessOneEvent(); }

private:
    RApplication* application_;
};

TEST_F(ApplicationLoopTest, EventsWhoseHandlingFailsAreFreedToo) {
    const struct {
        int32_t kind;
        int32_t message;
    } cases[] = {{kKeyDownEvent, 31}, {kMouseDownEvent, 32}, {kUpdateEvent, 33}};
    // Queued once for the three cases, so the poll must also put itself back after a turn that
    // failed.
    QueuePoll();
    for (const auto& c : cases) {
        int freed = 0;
        application->reported.clear();
        application->Shell()->events.push_back(new CountedEvent(application, c.kind, &freed));
        application->ProcessOneEvent();
        EXPECT_EQ(application->reported,
                  (std::vector<std::pair<int16_t, int32_t>>{{-1, c.message}}))
            << c.kind;
        // A count of 0 would be a leak and 2 a double delete.
        EXPECT_EQ(freed, 1) << c.kind;
    }
}

TEST_F(ApplicationLoopTest, AFailureInANestedTurnReachesTheOuterTurn) {
    application->QueueCommand(new NestedTurnCommand(application));
    application->QueueCommand(new NoteCommand(application, &journal, "fails", 64, -1, 9));
    // One outer turn runs both commands: the nested command comes first, and its inner turn takes
    // the failing one. The failure must be reported once, with its own message 9, and not a second
    // time by the outer turn under the number 501.
    application->ProcessOneEvent();
    EXPECT_EQ(application->reported, (std::vector<std::pair<int16_t, int32_t>>{{-1, 9}}));
    EXPECT_EQ(application->GetDispatchDepth(), 0);
}

TEST_F(ApplicationLoopTest, RemovingItemsForAHandlerFreesThoseNobodyKeeps) {
    auto* kept = new NoteCommand(application, &journal, "kept", 64);
    // The queue deletes what it removes unless this flag is off; then the command stays with
    // whoever created it.
    kept->SetFreeOnCompletion(false);
    application->QueueCommand(kept);
    application->QueueCommand(new NoteCommand(application, &journal, "freed", 64));
    application->RemoveQueuedItemsFor(application);
    EXPECT_EQ(application->CountQueuedItems(), 0);
    delete kept;  // still ours; AddressSanitizer would report the other as leaked
}

TEST_F(ApplicationLoopTest, LowMemorySetsTheWarningIntervalWhileItLasts) {
    application->Shell()->memoryAnswer = '"';
    // RunIdle is called directly, so the test needs no poll command and no events.
    application->RunIdle(kIdleBegin);
    EXPECT_EQ(application->GetWarningInterval(), 1800);
    application->Shell()->memoryAnswer = 0;
    application->RunIdle(kIdleContinue);
    // The interval goes back to -1 as soon as the memory check answers 0 again; the warning does
    // not outlast the shortage.
    EXPECT_EQ(application->GetWarningInterval(), -1);
}

TEST_F(ApplicationLoopTest, WaitsOnlyWhenNoThreadIsReady) {
    QueuePoll();
    application->ProcessOneEvent();
    // One turn asks the shell exactly once, and with no thread ready it may wait for an event.
    EXPECT_EQ(application->Shell()->waits, std::vector<bool>{true});
}

}  // namespace
