/*
 * Builds the shell that the tests run against and points the foundation hooks at a
 * RecordingApplication. The hooks reach it through the static application_, so it must exist from
 * before Initialize until after Quit.
 */
#include "tests/platform/shell/ShellFixture.h"

#include "foundation/failure/Failure.h"

RecordingApplication* ShellTest::application_ = nullptr;

RecordingApplication::~RecordingApplication() {
    for (RCommandBase* command : queued) delete command;
}

void ShellTest::SetUp() {
    WinsysTest::SetUp();
    InitUISettings();
    application_ = new RecordingApplication;
    FoundationHooks& hooks = GetFoundationHooks();
    hooks.application.getApplication = [] { return static_cast<RCommandContext*>(application_); };
    // The hook owns the event: it notes kind and point, runs the test's callback while the event
    // still exists, then deletes it.
    hooks.application.handleEventObject = [](REvent* event) {
        application_->handled.push_back({event->kind, event->globalPoint});
        if (application_->duringEvent != nullptr) application_->duringEvent();
        delete event;
    };
    hooks.shell.openResourceFiles = [] { ++application_->resourceOpenings; };
    hooks.shell.getApplicationName = [] { return std::string("Velmora"); };
    hooks.shell.setQuitting = [](bool quitting) { application_->quitting = quitting; };
    hooks.shell.quit = [] {
        if (application_->refusesToQuit) RaiseFailure(-128);
    };
    shell_ = new RWinPlatformShell(application_);
    ASSERT_EQ(shell_->Initialize(), 1);
}

void ShellTest::TearDown() {
    // Quit comes first because the hooks for quitting read application_.
    shell_->Quit();
    delete shell_;
    delete application_;
    application_ = nullptr;
    WinsysTest::TearDown();
}
