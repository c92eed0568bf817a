#pragma once
#include <cstdint>

#include "foundation/events/REventHandler.h"

class RBehavior;
class RCommand;

// The handler that performs undoable commands and keeps the last one for Undo and Redo.
//
// The last command goes from performed (done) to undone (not done) and back to redone
// (done) until it is committed: Commit when it is done, then Completed, then it is freed
// unless its creator keeps it. Performing a command that can undo or causes a change
// commits the last command first. A command that fails in DoIt never stays the last
// command; a failing undo or redo ends the cycle, the command counting as not done.
class RCommandContext : public REventHandler {
public:
    RCommandContext() = default;
    // Drops the queued items that this context would receive (unless it is the
    // application) and frees its last command.
    ~RCommandContext() override;

    // Undo (101): posts an undo command for this context when the last command is this
    // context's own; everything else goes on along the chain.
    bool DoMenuCommand(int32_t number) override;
    // The chain's menus first, then this context's Undo item, so the handler nearest the
    // target decides the item last.
    void HandlePrepareMenus() override;

    virtual RCommandContext* GetCommandContext() { return this; }

    // Null is ignored. A failure of DoIt is raised again after the command completed and,
    // unless kept by its creator, was freed; a failure without a message gets the command
    // number as its message, so the report can name the command.
    void PerformCommand(RCommand* command);
    void UndoCommand(RCommand* command);
    void RedoCommand(RCommand* command);
    void CommitLastCommand();
    RCommand* GetLastCommand() const { return lastCommand_; }
    // Forgets the last command without freeing it.
    void ClearLastCommand() { lastCommand_ = nullptr; }
    RCommand* GetCommandUnderUndo() const { return commandUnderUndo_; }

private:
    void SetUpUndoMenuItem();

    RCommand* lastCommand_ = nullptr;
    RCommand* commandUnderUndo_ = nullptr;
};

// The common base of views and documents. The print behaviour calls the two hooks on its
// owner: A with itself between the start and the end of a print job (a view that prints
// itself draws its pages there), B with itself after its print set-up was confirmed.
class RViewDocumentBase : public RCommandContext {
public:
    virtual void ReservedHookA(RBehavior*) {}
    virtual void ReservedHookB(RBehavior*) {}
};
