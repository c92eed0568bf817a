#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"

// Carries a failure that happened away from the event loop (in a cooperative thread, say)
// to the application, which reports it when the command runs.
class RFailureAlertCommand : public RCommand {
public:
    // The command number of the report; no menu command uses it.
    static constexpr int32_t kNumber = 0;

    RFailureAlertCommand(int32_t code, int32_t message);

    void DoIt() override;

    int32_t GetFailureCode() const { return code_; }
    int32_t GetFailureMessage() const { return message_; }

private:
    int32_t code_;
    int32_t message_;
};

// Posts a failure-alert command to the application; the default way a cooperative
// worker's failure reaches the program thread. Without an application nothing is posted.
void PostFailureAlertCommand(int32_t code, int32_t message);
