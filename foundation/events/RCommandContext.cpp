/*
 * Performs commands and keeps at most one of them for Undo and Redo. PerformCommand commits the
 * previous last command, runs the new one, notifies its object and then either stores or finishes
 * it. Undo arrives as a menu command and is posted as a command of its own instead of running on
 * the spot. The mark in commandUnderUndo_ keeps a command from being committed and freed while its
 * own UndoIt or RedoIt is still running.
 */
#include "foundation/events/RCommandContext.h"

#include "foundation/events/RCommand.h"
#include "foundation/events/RUndoCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"

namespace {

// Marks a command as the one whose UndoIt or RedoIt runs, for as long as it runs.
class UnderUndo {
public:
    UnderUndo(RCommand*& slot, RCommand* command) : slot_(slot) { slot_ = command; }
    // Runs on every way out of the scope, an exception included, so no mark is left behind.
    ~UnderUndo() { slot_ = nullptr; }
    UnderUndo(const UnderUndo&) = delete;
    UnderUndo& operator=(const UnderUndo&) = delete;

private:
    RCommand*& slot_;
};

void FinishCommand(RCommand* command) {
    command->Completed();
    if (command->FreeOnCompletion()) delete command;
}

}  // namespace

RCommandContext::~RCommandContext() {
    ApplicationHooks& services = GetFoundationHooks().application;
    if (services.getApplication() != this) services.removeQueuedItemsFor(this);
    RCommand* last = lastCommand_;
    // Emptied before the delete, because the command's destructor asks this handler for its last
    // command and must not find itself there.
    lastCommand_ = nullptr;
    if (last == nullptr) return;
    // A command its creator keeps outlives this context: it must not call back into it.
    if (last->FreeOnCompletion())
        delete last;
    else
        last->DetachHandler();
}

bool RCommandContext::DoMenuCommand(int32_t number) {
    if (number != kCommandUndo || lastCommand_ == nullptr ||
        lastCommand_->GetCommandHandler() != this)
        return REventHandler::DoMenuCommand(number);
    PostCommand(new RUndoCommand(this));
    return true;
}

void RCommandContext::HandlePrepareMenus() {
    REventHandler::HandlePrepareMenus();
    SetUpUndoMenuItem();
}

void RCommandContext::SetUpUndoMenuItem() {
    if (lastCommand_ == nullptr || !lastCommand_->CanUndo()) return;
    ApplicationHooks& services = GetFoundationHooks().application;
    services.enableCommand(kCommandUndo);
    services.setUndoMenuText(lastCommand_->IsDone(), lastCommand_->GetCommandNumber());
}

void RCommandContext::PerformCommand(RCommand* command) {
    if (command == nullptr) return;
    // A command that neither changes anything nor can be undone leaves the last command in place,
    // so that one can still be undone.
    if (command->CausesChange() || command->CanUndo()) CommitLastCommand();
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            command->DoIt();
            command->SetDone(true);
        })) {
        // Read now, because FinishCommand may delete the command.
        int32_t number = command->GetCommandNumber();
        // A kept command that is performed again can still be the last command, since
        // CommitLastCommand does not clear the pointer for it.
        if (lastCommand_ == command) lastCommand_ = nullptr;
        FinishCommand(command);
        RaiseFailure(failure->code, failure->message != 0 ? failure->message : number);
        return;
    }
    command->DoNotification();
    if (command->CanUndo()) {
        lastCommand_ = command;
        command->BecomeLastCommand();
    } else {
        FinishCommand(command);
    }
}

void RCommandContext::UndoCommand(RCommand* command) {
    UnderUndo marker(commandUnderUndo_, command);
    command->UndoIt();
}

void RCommandContext::RedoCommand(RCommand* command) {
    UnderUndo marker(commandUnderUndo_, command);
    command->RedoIt();
}

void RCommandContext::CommitLastCommand() {
    RCommand* last = lastCommand_;
    if (last == nullptr || last == commandUnderUndo_) return;
    if (last->IsDone()) last->Commit();
    last->Completed();
    if (!last->FreeOnCompletion()) return;
    lastCommand_ = nullptr;
    delete last;
}
