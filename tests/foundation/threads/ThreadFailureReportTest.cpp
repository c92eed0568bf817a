/*
 * Checks that a failure raised inside a worker thread arrives at the application as a posted alert
 * command with the same code and message, by giving the hooks an application that stores commands
 * for the test to inspect.
 */
#include <vector>

#include "foundation/events/RCommandContext.h"
#include "foundation/events/RFailureAlertCommand.h"
#include "foundation/hooks/FoundationHooks.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

// An application that keeps what is posted to it instead of queueing it.
class RecordingApplication : public RCommandContext {
public:
    void PostCommand(RCommandBase* command) override { posted.push_back(command); }
    std::vector<RCommandBase*> posted;
};

RecordingApplication* gApplication = nullptr;

using ThreadFailureReport = CoThreadTest;

TEST_F(ThreadFailureReport, AWorkersFailureReachesTheApplicationAsAFailureAlertCommand) {
    RecordingApplication* application = new RecordingApplication;
    gApplication = application;
    GetFoundationHooks().application.getApplication = [] {
        return static_cast<RCommandContext*>(gApplication);
    };

    Spawn([](int32_t) { RaiseFailure(-43, 0x00800003); });
    LetWorkersRun();

    ASSERT_EQ(application->posted.size(), 1u);
    auto* alert = dynamic_cast<RFailureAlertCommand*>(application->posted[0]);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetFailureCode(), -43);
    EXPECT_EQ(alert->GetFailureMessage(), 0x00800003);
    // The recording application stores bare pointers and frees nothing, so the test has to delete
    // the posted command itself.
    delete alert;
    delete application;
}

}  // namespace
