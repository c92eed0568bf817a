/*
 * Switches a context's last command between done and undone, choosing by its done flag and
 * notifying only after success.
 */
#include "foundation/events/RUndoCommand.h"

#include "foundation/events/RCommandContext.h"
#include "foundation/failure/Failure.h"

RUndoCommand::RUndoCommand(RCommandContext* context)
    : RCommand(kCommandUndo, context, false, false, nullptr) {}

void RUndoCommand::DoIt() {
    RCommandContext* context = GetCommandHandler();
    RCommand* last = context != nullptr ? context->GetLastCommand() : nullptr;
    if (last == nullptr) return;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            if (last->IsDone())
                context->UndoCommand(last);
            else
                context->RedoCommand(last);
        })) {
        // The flag is cleared before the commit, so the commit finds the command not done; the
        // failure is raised again only after both.
        last->SetDone(false);
        context->CommitLastCommand();
        RaiseFailure(failure->code, failure->message);
        return;
    }
    last->SetDone(!last->IsDone());
    last->DoNotification();
}
