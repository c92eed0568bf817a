/*
 * Turns commands into calls on the application they were created with. Most simply forward the
 * call; quitting also keeps a flag around it, and the polling command stays alive to run again and
 * again.
 */
#include "framework/application/StandardCommands.h"

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"

RApplicationCommand::RApplicationCommand(int32_t number, RApplication* application)
    : RCommand(number, application, false, false, nullptr), application_(application) {}

void RAboutCommand::DoIt() {
    application_->ShowAboutBox();
}

void RNewDocumentCommand::DoIt() {
    application_->NewUntitledDocument(number_);
}

void RQuitCommand::DoIt() {
    if (application_->IsQuitBlocked()) return;
    // Set before the call, so that code running during Quit can already see it.
    application_->SetQuitting(true);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { application_->Quit(); })) {
        // Cleared before the failure is raised again, or the application would carry on still
        // marked as quitting.
        application_->SetQuitting(false);
        RaiseFailure(failure->code, failure->message);
    }
}

void RArrangeWindowsCommand::DoIt() {
    switch (number_) {
        case 61:
            application_->ArrangeWindows('=');
            break;
        case 62:
            application_->ArrangeWindows('>');
            break;
        case 65:
            application_->ArrangeWindows('A');
            break;
        // Any number other than the three above lands here, 66 among them.
        default:
            application_->ArrangeWindows('B');
            break;
    }
}

RPollEventsCommand::RPollEventsCommand(RApplication* application)
    : RApplicationCommand(0, application) {
    SetPriority(kPriority);
    SetRepeating(true);
    // The same object runs again at the next turn, so finishing one run must not free it.
    SetFreeOnCompletion(false);
    SetMenusChanged(false);
}

void RPollEventsCommand::DoIt() {
    application_->WaitNextEvent();
}

void RCloseStartupDialogCommand::DoIt() {
    application_->CloseStartupDialog();
}
