#include "foundation/events/RFailureAlertCommand.h"

#include "foundation/events/ApplicationServices.h"
#include "foundation/events/RCommandContext.h"

RFailureAlertCommand::RFailureAlertCommand(int32_t code, int32_t message)
    : RCommand(kNumber, nullptr, false, false, nullptr), code_(code), message_(message) {}

void RFailureAlertCommand::DoIt() {
    GetApplicationServices().ReportFailure(static_cast<int16_t>(code_), message_);
}

void PostFailureAlertCommand(int32_t code, int32_t message) {
    RCommandContext* application = GetApplicationServices().GetApplication();
    if (application == nullptr) return;
    application->PostCommand(new RFailureAlertCommand(code, message));
}
