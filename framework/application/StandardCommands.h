#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"

class RApplication;

// The application's own commands. Each is performed by the application, cannot be undone
// and changes nothing that Undo would restore.
class RApplicationCommand : public RCommand {
public:
    RApplicationCommand(int32_t number, RApplication* application);

protected:
    RApplication* application_;
};

// About: the About box.
class RAboutCommand final : public RApplicationCommand {
public:
    explicit RAboutCommand(RApplication* application) : RApplicationCommand(1, application) {}
    void DoIt() override;
};

// New (10 to 19, 41): an untitled document of the command's kind.
class RNewDocumentCommand final : public RApplicationCommand {
public:
    using RApplicationCommand::RApplicationCommand;
    void DoIt() override;
};

// Quit (36): unless quitting is blocked, the quitting flag is set and the application quits;
// a failure clears the flag again.
class RQuitCommand final : public RApplicationCommand {
public:
    explicit RQuitCommand(RApplication* application) : RApplicationCommand(36, application) {}
    void DoIt() override;
};

// Cascade (61), tile (62), arrange icons (65) and 66, which does nothing.
class RArrangeWindowsCommand final : public RApplicationCommand {
public:
    using RApplicationCommand::RApplicationCommand;
    void DoIt() override;
};

// The repeating item that asks the shell for the next message; exactly one is queued.
class RPollEventsCommand final : public RApplicationCommand {
public:
    static constexpr int32_t kPriority = 95;
    explicit RPollEventsCommand(RApplication* application);
    // Runs at every turn of the loop: it cannot undo, changes nothing and notifies no one,
    // so it skips the command handler's bookkeeping.
    void Process() override { DoIt(); }
    void DoIt() override;
};

// Closes the start-up dialog once everything queued before it has run.
class RCloseStartupDialogCommand final : public RApplicationCommand {
public:
    explicit RCloseStartupDialogCommand(RApplication* application)
        : RApplicationCommand(0, application) {}
    void DoIt() override;
};
