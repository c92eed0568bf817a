/*
 * Exercises how a command context performs, keeps, undoes, commits and frees commands, and how
 * command objects and events reach a handler or the application. StepCommand logs its steps and
 * its deletion while Document collects the change numbers it is told of, so the tests compare
 * whole sequences. Undo from the menu takes two stages: the menu call queues an item at the
 * recording application, and running the queue carries it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/events/RFailureAlertCommand.h"
#include "foundation/events/RUndoCommand.h"
#include "tests/support/foundation/HandlerTestSupport.h"

using namespace events_test;

namespace {

using Log = std::vector<std::string>;

// The object a command changes; it records each change it is told of.
class Document : public RObject {
public:
    void Changed(int32_t change, RObject*) override { changes.push_back(change); }
    std::vector<int32_t> changes;
};

// A command that records its steps; a step can be made to fail.
class StepCommand : public RCommand {
public:
    // The command number is 500 plus the length of the name, so "a" is 501 and "bb" is 502; the
    // numbers in the expectations below come from this.
    StepCommand(Log* log, std::string name, RCommandContext* context, bool canUndo = true,
                bool causesChange = true, RObject* notify = nullptr)
        : RCommand(static_cast<int32_t>(500 + name.size()), context, canUndo, causesChange, notify),
          log_(log),
          name_(std::move(name)) {}
    ~StepCommand() override { log_->push_back(name_ + " freed"); }

    void DoIt() override { Step("DoIt"); }
    void UndoIt() override { Step("UndoIt"); }
    void RedoIt() override { Step("RedoIt"); }
    void Commit() override { Step("Commit"); }
    void Completed() override { Step("Completed"); }

    // Name of the step that fails, spelled as Step receives it, such as DoIt.
    std::string failIn;
    // Message raised with the failure. With 0, the failure arrives carrying the number of the
    // command that was being performed.
    int32_t failMessage = 0;
    // Context that is told to commit its last command in the middle of each step, to provoke
    // re-entry.
    RCommandContext* commitDuring = nullptr;

private:
    void Step(const std::string& step) {
        // Logged before anything can fail, so a failing step still shows up in the log.
        log_->push_back(name_ + " " + step);
        if (commitDuring != nullptr) commitDuring->CommitLastCommand();
        if (step == failIn) RaiseFailure(-43, failMessage);
    }

    Log* log_;
    std::string name_;
};

class CommandContext : public ::testing::Test {
protected:
    // Declared before the context, which frees its last command when it goes.
    Log log_;
    Document document_;
    // End of the handler chain: undo items that context_ posts land in its queue and wait there
    // for RunQueue.
    RecordingApplication app_;
    RCommandContext context_;

    void SetUp() override { context_.SetNextHandler(&app_.application); }

    // Makes a heap command tied to context_ that reports to document_. The context frees it on
    // completion, so the pointer must not be used after that.
    StepCommand* Make(const std::string& name, bool canUndo = true, bool causesChange = true) {
        return new StepCommand(&log_, name, &context_, canUndo, causesChange, &document_);
    }
};

TEST_F(CommandContext, PerformingAnUndoableCommandCommitsTheLastOne) {
    StepCommand* first = Make("a");
    context_.PerformCommand(first);
    EXPECT_EQ(context_.GetLastCommand(), first);
    EXPECT_TRUE(first->IsDone());

    log_.clear();
    StepCommand* second = Make("bb");
    context_.PerformCommand(second);
    // The old command is committed, completed and freed before the new one does its work.
    EXPECT_EQ(log_, (Log{"a Commit", "a Completed", "a freed", "bb DoIt"}));
    EXPECT_EQ(context_.GetLastCommand(), second);
    // One report for each DoIt, 501 for "a" and 502 for "bb"; committing "a" adds none.
    EXPECT_EQ(document_.changes, (std::vector<int32_t>{501, 502}));

    // An undone last command completes without Commit.
    second->SetDone(false);
    log_.clear();
    context_.PerformCommand(Make("c"));
    EXPECT_EQ(log_, (Log{"bb Completed", "bb freed", "c DoIt"}));
}

TEST_F(CommandContext, ACommandThatNeitherUndoesNorChangesLeavesTheLastOne) {
    StepCommand* last = Make("a");
    context_.PerformCommand(last);
    log_.clear();
    context_.PerformCommand(Make("view", false, false));
    EXPECT_EQ(log_, (Log{"view DoIt", "view Completed", "view freed"}));
    // The kept command stays undoable, because looking at something does not touch what it
    // changed.
    EXPECT_EQ(context_.GetLastCommand(), last);

    // One that changes without undo commits the last command and does not replace it.
    log_.clear();
    context_.PerformCommand(Make("x", false, true));
    EXPECT_EQ(log_,
              (Log{"a Commit", "a Completed", "a freed", "x DoIt", "x Completed", "x freed"}));
    // The change made by "x" cannot be undone, so there is nothing left to offer for undo.
    EXPECT_EQ(context_.GetLastCommand(), nullptr);
    // A null command is accepted and does nothing.
    context_.PerformCommand(nullptr);
}

TEST_F(CommandContext, UndoRedoUndoThroughTheMenuFlipsAndReportsEachChange) {
    StepCommand* command = Make("a");
    context_.PerformCommand(command);
    document_.changes.clear();
    log_.clear();

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(context_.HandleMenuCommand(kCommandUndo));
        // The menu call has only queued the undo item; the command changes state here.
        app_.RunQueue();
        // After passes 0, 1 and 2 the command is undone, done again and undone; i % 2 == 1 holds
        // for the redo alone.
        EXPECT_EQ(command->IsDone(), i % 2 == 1);
    }
    EXPECT_EQ(log_, (Log{"a UndoIt", "a RedoIt", "a UndoIt"}));
    // An undo is reported with the undo command's number, 101, and a redo with the command's own,
    // 501.
    EXPECT_EQ(document_.changes, (std::vector<int32_t>{101, 501, 101}));
    EXPECT_EQ(context_.GetLastCommand(), command);
    EXPECT_EQ(context_.GetCommandUnderUndo(), nullptr);
}

TEST_F(CommandContext, UndoOfAnotherContextsCommandGoesOnAlongTheChain) {
    class Counting : public REventHandler {
    public:
        bool DoMenuCommand(int32_t number) override {
            asked.push_back(number);
            return true;
        }
        std::vector<int32_t> asked;
    } next;
    // Replaces app_ as the next handler, so what context_ does not handle itself shows up in
    // next.asked.
    context_.SetNextHandler(&next);

    EXPECT_TRUE(context_.HandleMenuCommand(kCommandUndo));  // no last command
    RCommandContext owner;
    // Tied to owner but performed by context_, which then keeps a last command that is not its
    // own.
    auto* foreign = new StepCommand(&log_, "f", &owner);
    context_.PerformCommand(foreign);
    ASSERT_EQ(context_.GetLastCommand(), foreign);
    EXPECT_TRUE(context_.HandleMenuCommand(kCommandUndo));
    // The first 101 was passed on for lack of a last command, the second because the last command
    // belongs to owner.
    EXPECT_EQ(next.asked, (std::vector<int32_t>{101, 101}));
    EXPECT_TRUE(app_.application.queue.empty());
    // Frees the foreign command while owner, the context it is tied to, still exists.
    context_.CommitLastCommand();
}

TEST_F(CommandContext, AFailingDoItIsRaisedWithTheCommandNumberAndNeverKept) {
    StepCommand* command = Make("abc");
    command->failIn = "DoIt";
    Raised raised = RaisedBy([&] { context_.PerformCommand(command); });
    EXPECT_TRUE(raised.raised);
    EXPECT_EQ(raised.code, -43);
    // 503 is 500 plus the three letters of "abc", filled in because failMessage is 0.
    EXPECT_EQ(raised.message, 503);
    // A failed command was never done, so there is no Commit, but it is still completed and freed.
    EXPECT_EQ(log_, (Log{"abc DoIt", "abc Completed", "abc freed"}));
    EXPECT_EQ(context_.GetLastCommand(), nullptr);
    EXPECT_TRUE(document_.changes.empty());

    // A message of its own is kept, and a command its creator keeps is not freed.
    log_.clear();
    // Lives on the stack, so freeing on completion has to be switched off before it is performed.
    StepCommand kept(&log_, "k", &context_);
    kept.SetFreeOnCompletion(false);
    kept.failIn = "DoIt";
    kept.failMessage = 77;
    raised = RaisedBy([&] { context_.PerformCommand(&kept); });
    EXPECT_EQ(raised.message, 77);
    EXPECT_EQ(log_, (Log{"k DoIt", "k Completed"}));
    EXPECT_FALSE(kept.IsDone());
}

TEST_F(CommandContext, AFailingUndoEndsTheCycleAndClearsTheCommandUnderUndo) {
    StepCommand* command = Make("a");
    context_.PerformCommand(command);
    command->failIn = "UndoIt";
    log_.clear();

    context_.HandleMenuCommand(kCommandUndo);
    // The failure leaves through RunQueue, since the menu call above did no more than queue the
    // undo.
    Raised raised = RaisedBy([&] { app_.RunQueue(); });
    EXPECT_EQ(raised.code, -43);
    EXPECT_EQ(raised.message, kCommandUndo);  // the undo command's number names it
    // Not done, so no Commit; completed and freed.
    EXPECT_EQ(log_, (Log{"a UndoIt", "a Completed", "a freed"}));
    EXPECT_EQ(context_.GetLastCommand(), nullptr);
    EXPECT_EQ(context_.GetCommandUnderUndo(), nullptr);
}

TEST_F(CommandContext, TheCommandUnderUndoIsNotCommittedByItsOwnUndo) {
    StepCommand* command = Make("a");
    context_.PerformCommand(command);
    // From now on each step asks the context to commit its last command, which is the very command
    // being undone.
    command->commitDuring = &context_;
    log_.clear();
    context_.UndoCommand(command);
    // No Commit, Completed or freed entry: the request made inside UndoIt was turned down while
    // the undo was running.
    EXPECT_EQ(log_, (Log{"a UndoIt"}));
    EXPECT_EQ(context_.GetLastCommand(), command);
    // Switched off before teardown, where a further step would call back into the context being
    // destroyed.
    command->commitDuring = nullptr;
}

TEST_F(CommandContext, TheHandlerNearestTheTargetSetsTheUndoItemLast) {
    RCommandContext& application = app_.application;
    context_.PerformCommand(Make("a"));
    // The name has three letters, so the application's own last command has number 503.
    application.PerformCommand(new StepCommand(&log_, "app", &application));
    context_.GetLastCommand()->SetDone(false);

    context_.HandlePrepareMenus();
    // The application sets the item first and context_ overwrites it, so the handler nearest the
    // target wins. The flags follow the done state: 503 is still done, and 501 was marked undone
    // above.
    EXPECT_EQ(app_.undoTexts, (std::vector<std::pair<bool, int32_t>>{{true, 503}, {false, 501}}));
    EXPECT_EQ(app_.enabled, (std::vector<int32_t>{101, 101}));
}

TEST_F(CommandContext, DeletingAContextDropsItsQueuedItemsAndItsLastCommand) {
    auto* doomed = new RCommandContext;
    auto* command = new StepCommand(&log_, "a", doomed);
    doomed->PerformCommand(command);
    delete doomed;
    // The context was never linked to app_, yet the application is told of its end. Only the
    // pointer value is compared, as the object is gone.
    EXPECT_EQ(app_.removedFor, (std::vector<REventHandler*>{doomed}));
    EXPECT_EQ(log_.back(), "a freed");

    // A command its creator keeps survives, no longer tied to the context.
    auto* other = new RCommandContext;
    StepCommand kept(&log_, "k", other);
    kept.SetFreeOnCompletion(false);
    other->PerformCommand(&kept);
    delete other;
    // The command outlives its context, so a handler pointer left in it would dangle.
    EXPECT_EQ(kept.GetCommandHandler(), nullptr);
}

TEST_F(CommandContext, DeletingTheLastCommandClearsItInItsHandler) {
    StepCommand* command = Make("a");
    context_.PerformCommand(command);
    delete command;
    // If the pointer stayed, the context would free the same command again at teardown.
    EXPECT_EQ(context_.GetLastCommand(), nullptr);
}

TEST(Commands, ItemsReachTheirContextOrTheApplication) {
    RecordingApplication app;
    class Receiver : public REventHandler {
    public:
        void* DoEvent(int32_t number, RObject* source, void* data) override {
            got = {number, source, data};
            return nullptr;
        }
        struct {
            int32_t number;
            RObject* source;
            void* data;
        } got{};
    } receiver;
    RCommandBase item(31, &receiver, &receiver);
    EXPECT_EQ(item.GetPriority(), 64);
    EXPECT_FALSE(item.HaveMenusChanged());
    item.Process();
    EXPECT_EQ(receiver.got.number, 31);
    EXPECT_EQ(receiver.got.source, &receiver);
    // The item passes itself as the data, which lets the receiver get at the whole command object.
    EXPECT_EQ(receiver.got.data, &item);

    RCommandBase toApplication(32, nullptr, nullptr);
    // A null context is replaced by the current application at construction, before the item is
    // processed.
    EXPECT_EQ(toApplication.GetContext(), &app.application);
    toApplication.Process();
    ASSERT_EQ(app.application.events.size(), 1u);
    EXPECT_EQ(app.application.events[0].first, 32);

    // Commands go to their handler's PerformCommand; without a context, the application's.
    Document document;
    // On the heap because the application keeps it: it is undoable and so becomes the last
    // command.
    auto* command = new RCommand(60, nullptr, true, true, &document);
    EXPECT_TRUE(command->HaveMenusChanged());
    EXPECT_EQ(command->GetCommandHandler(), &app.application);
    command->Process();
    EXPECT_EQ(app.application.GetLastCommand(), command);
    EXPECT_EQ(document.changes, (std::vector<int32_t>{60}));
}

TEST(Commands, EventsGoToTheApplicationsDispatch) {
    RecordingApplication app;
    REvent event(nullptr);
    EXPECT_EQ(event.GetNumber(), 200);
    EXPECT_FALSE(event.IsDependencyManaged());
    EXPECT_EQ(event.tabletValue, 0xFFFF);
    event.shiftKeyDown = true;
    EXPECT_TRUE(event.IsShiftKeyDown());
    EXPECT_FALSE(event.IsCommandKeyDown());
    event.Process();
    // The event arrives by address and is not copied on the way.
    EXPECT_EQ(app.handledEvents, (std::vector<REvent*>{&event}));
}

TEST(Commands, AFailureAlertIsReportedByTheApplication) {
    RecordingApplication app;
    app.application.PerformCommand(new RFailureAlertCommand(-108, 0x12345));
    EXPECT_EQ(app.reported, (std::vector<std::pair<int16_t, int32_t>>{{-108, 0x12345}}));
    // The alert is not kept as last command, so there is nothing to undo after it.
    EXPECT_EQ(app.application.GetLastCommand(), nullptr);
}

}  // namespace
