#include "foundation/events/RFailureAlertCommand.h"

#include "foundation/events/ApplicationServices.h"

RFailureAlertCommand::RFailureAlertCommand(int32_t code, int32_t message)
    : RCommand(kNumber, nullptr, false, false, nullptr), code_(code), message_(message) {}

void RFailureAlertCommand::DoIt() {
    GetApplicationServices().ReportFailure(static_cast<int16_t>(code_), message_);
}
