/*
 * Turns a failure into a command that the application runs later, handing code and message to the
 * reporting hook.
 */
#include "foundation/events/RFailureAlertCommand.h"

#include "foundation/events/RCommandContext.h"
#include "foundation/hooks/FoundationHooks.h"

RFailureAlertCommand::RFailureAlertCommand(int32_t code, int32_t message)
    : RCommand(kNumber, nullptr, false, false, nullptr), code_(code), message_(message) {}

void RFailureAlertCommand::DoIt() {
    // The cast keeps 16 bits, so only codes from -32768 to 32767 arrive unchanged.
    GetFoundationHooks().application.reportFailure(static_cast<int16_t>(code_), message_);
}

void PostFailureAlertCommand(int32_t code, int32_t message) {
    RCommandContext* application = GetFoundationHooks().application.getApplication();
    if (application == nullptr) return;
    application->PostCommand(new RFailureAlertCommand(code, message));
}
