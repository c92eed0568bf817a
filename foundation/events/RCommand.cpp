/*
 * Implements the items that wait in the queue and the undoable commands among them. A plain item
 * runs by handing its number, its source and itself to the HandleEvent of its context, whereas a
 * command runs through PerformCommand of the handler fixed at construction.
 */
#include "foundation/events/RCommand.h"

#include "foundation/events/RCommandContext.h"
#include "foundation/hooks/FoundationHooks.h"

RCommandBase::RCommandBase(int32_t number, RObject* source, REventHandler* context)
    : number_(number), source_(source), context_(context) {}

REventHandler* RCommandBase::GetContext() {
    if (context_ != nullptr) return context_;
    return GetFoundationHooks().application.getApplication();
}

void RCommandBase::Process() {
    if (REventHandler* context = GetContext()) context->HandleEvent(number_, source_, this);
}

RCommand::RCommand(int32_t number, RCommandContext* context, bool canUndo, bool causesChange,
                   RObject* objectToNotify)
    : RCommandBase(number, nullptr, context),
      canUndo_(canUndo),
      causesChange_(causesChange),
      objectToNotify_(objectToNotify),
      handler_(context != nullptr ? context : GetFoundationHooks().application.getApplication()) {
    menusChanged_ = true;
}

RCommand::~RCommand() {
    // A newer command may hold the place by now, and that one must stay.
    if (handler_ != nullptr && handler_->GetLastCommand() == this) handler_->ClearLastCommand();
}

void RCommand::Process() {
    if (handler_ != nullptr) handler_->PerformCommand(this);
}

void RCommand::DoNotification() {
    if (!CausesChange() || objectToNotify_ == nullptr) return;
    // The done flag must be up to date before this runs: a command numbered 300 reports 300 while
    // done and 101 once undone.
    objectToNotify_->Changed(done_ ? GetCommandNumber() : kCommandUndo, this);
}

void RCommand::BecomeLastCommand() {
    if (CanUndo() && objectToNotify_ != nullptr) objectToNotify_->RegisterDependent(this);
}
