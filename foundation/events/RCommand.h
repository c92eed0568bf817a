#pragma once
#include <cstdint>

#include "foundation/events/EventNumbers.h"
#include "foundation/objects/RObject.h"

class RCommandContext;
class REventHandler;

// Everything that waits in the application's queue: a command number, a source handed to
// HandleEvent, a context that receives the item (null: the application) and a priority
// (lower numbers run first). A set menus-changed flag makes the application set the menus
// up again after the item ran.
class RCommandBase : public RObject {
public:
    RCommandBase(int32_t number, RObject* source, REventHandler* context);

    virtual bool FreeOnCompletion() { return true; }
    virtual bool ShouldQueue() { return true; }
    virtual bool IsRepeating() { return false; }
    // The context, or the application when there is none.
    virtual REventHandler* GetContext();
    // Delivers the item to its context as HandleEvent (number, source, this item).
    virtual void Process();
    virtual RCommandContext* GetCommandHandler() { return nullptr; }
    virtual bool IsMouseAction() { return false; }

    int32_t GetNumber() const { return number_; }
    RObject* GetSource() const { return source_; }
    void SetSource(RObject* source) { source_ = source; }
    bool HaveMenusChanged() const { return menusChanged_; }
    void SetMenusChanged(bool changed) { menusChanged_ = changed; }
    int32_t GetPriority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }

protected:
    int32_t number_;
    RObject* source_;
    REventHandler* context_;
    bool menusChanged_ = false;
    int32_t priority_ = kDefaultPriority;
};

// An undoable action, performed through its command handler (an RCommandContext, which
// keeps the last undoable command for Undo and Redo). The command notifies its object of
// the change: with its command number when done, with 101 when undone. A command that its
// creator keeps answers false to FreeOnCompletion; all others are freed once completed.
class RCommand : public RCommandBase {
public:
    // The command handler is the context, or the application when there is none.
    RCommand(int32_t number, RCommandContext* context, bool canUndo, bool causesChange,
             RObject* objectToNotify);
    // Clears the handler's last command when it is this command.
    ~RCommand() override;

    bool FreeOnCompletion() override { return freeOnCompletion_; }
    bool IsRepeating() override { return repeating_; }
    RCommandContext* GetCommandHandler() override { return handler_; }
    // Performs the command through its handler; nothing without one.
    void Process() override;

    virtual bool GetCommandFlag() { return true; }
    virtual void Commit() {}
    virtual void DoIt() {}
    virtual void RedoIt() { DoIt(); }
    virtual void UndoIt() {}
    virtual void DoNotification();
    virtual void BecomeLastCommand();
    virtual void Completed() {}
    virtual bool CanUndo() { return canUndo_; }
    virtual bool CausesChange() { return causesChange_; }
    virtual int32_t GetCommandNumber() { return number_; }

    bool IsDone() const { return done_; }
    void SetDone(bool done) { done_ = done; }
    void SetFreeOnCompletion(bool free) { freeOnCompletion_ = free; }
    void SetRepeating(bool repeating) { repeating_ = repeating; }
    RObject* GetObjectToNotify() const { return objectToNotify_; }
    // Forgets the handler; its context calls it when it goes away first.
    void DetachHandler() { handler_ = nullptr; }

protected:
    bool done_ = false;
    bool canUndo_;
    bool causesChange_;
    RObject* objectToNotify_;
    RCommandContext* handler_;
    bool freeOnCompletion_ = true;
    bool repeating_ = false;
};
