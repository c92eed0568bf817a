/*
 * Runs the program's event loop and start-up on top of the platform shell. InstallHooks points the
 * foundation and shell hooks at one object, so the shell can call back into it while Start is
 * still running. Each turn of Run takes an event from the shell, lets Dispatch act on it and free
 * it, then runs the queued commands. RequestQuit, SetQuitting and the quit command share one flag
 * that Run tests between turns. Quit undoes what Start set up, and Free afterwards destroys the
 * shell and the object.
 */
#include "app/StandInApplication.h"

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/utilities/UISettings.h"
#include "platform/entry/WinMain.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/ToolboxMessages.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int32_t kQuitCommand = 36;
constexpr int16_t kApplicationNameString = 128;

// Set by InstallHooks and cleared by the destructor. The hook lambdas capture nothing, so this is
// how they reach the object; those that call a method need it non-null.
StandInApplication* gApplication = nullptr;

void ReportFailure(int16_t code, int32_t message) {
    std::fprintf(stderr, "velmora: failure %d (message %d)\n", code, message);
}

}  // namespace

StandInApplication::~StandInApplication() {
    // Commands that never ran follow the same rule as finished ones: FreeOnCompletion decides
    // whether the queue deletes them or leaves them alone.
    for (RCommandBase* command : queue_)
        if (command->FreeOnCompletion()) delete command;
    // The test leaves the pointer alone when another application has installed its hooks since.
    if (gApplication == this) gApplication = nullptr;
}

REntryApplication* NewStandInApplication() {
    return new StandInApplication;
}

void StandInApplication::InstallHooks() {
    gApplication = this;
    FoundationHooks& hooks = GetFoundationHooks();
    // The class has two bases, so the cast selects the RCommandContext part; a null pointer stays
    // null.
    hooks.application.getApplication = [] { return static_cast<RCommandContext*>(gApplication); };
    hooks.application.handleEventObject = [](REvent* event) { gApplication->Dispatch(event); };
    hooks.application.reportFailure = ReportFailure;
    hooks.shell.openResourceFiles = [] { gApplication->OpenResourceFiles(); };
    hooks.shell.getApplicationName = [] {
        RString255 name;
        ReadSingleStringResource(name, kApplicationNameString);
        return std::string(name.GetBuffer());
    };
    hooks.shell.setQuitting = [](bool quitting) { gApplication->SetQuitting(quitting); };
    hooks.shell.quit = [] { gApplication->RequestQuit(); };
}

namespace {

// The resource file of the file specification, opened through its POSIX path; raises -43
// when it is missing.
RResourceFile* OpenResourceFileAt(const RFileSpec& file) {
    RString1023 path;
    file.GetFullPath(path);
    std::string posix;
    // An unresolvable path and a file that does not open raise the same code, so a caller gets
    // either an open file or a failure.
    if (ResolveWin32Path(path.GetBuffer(), posix) != ERROR_SUCCESS) RaiseFailure(kFailFileNotFound);
    RResourceFile* opened = OpenResourceFile(posix.c_str());
    if (opened == nullptr) RaiseFailure(kFailFileNotFound);
    return opened;
}

}  // namespace

// The data file is the program file's name with the extension "DTA"; an "OVR" file of
// the same name, when there is one, comes in front of it.
void StandInApplication::OpenResourceFiles() {
    std::unique_ptr<RFileSpec> file(NewFileSpec());
    file->CopyFrom(*shell_->GetProgramFile());
    file->SetExtension("DTA");
    // The failure is caught just long enough to show the path that was tried, then raised again
    // with its own code and message so that the caller stops too.
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { dataFile_ = OpenResourceFileAt(*file); })) {
        RString1023 path;
        file->GetFullPath(path);
        ShowDataFileMissingMessage(path.GetBuffer());
        RaiseFailure(failure->code, failure->message);
    }
    RResourceFile* head = dataFile_;
    file->SetExtension("OVR");
    // A missing override is normal, so it is tested for first; opening it blindly would raise.
    // Without one the data file stays the head of the chain.
    if (file->Exists()) {
        overrideFile_ = OpenResourceFileAt(*file);
        overrideFile_->SetNextFile(dataFile_);
        head = overrideFile_;
    }
    SetCurrentResourceFile(head);
}

void StandInApplication::Start() {
    // The hooks come first, and shell_ is assigned before Initialize is called, because the hook
    // that opens the resource files reads the program file from shell_.
    InstallHooks();
    shell_ = new RWinPlatformShell(this);
    // The threads have not been started yet, so this path skips Quit; Free still deletes the
    // shell.
    if (shell_->Initialize() == 0) return;
    shell_->FillUISettings(GetUISettings());
    InitCoThreads();
    // Taking the file hands it over to this code, which drops it; delete accepts null when none
    // was given.
    delete TakeCommandLineFile();
    shell_->ShowFrameWindow();
    Run();
    Quit();
}

void StandInApplication::Run() {
    while (!quitting_) {
        // A failure ends the turn, not the loop. If fetching the event raises, the queued commands
        // are kept for the next turn.
        if (std::optional<CaughtFailure> failure = CatchFailure([&] {
                if (REvent* event = shell_->GetNextEvent(true)) Dispatch(event);
                RunQueuedCommands();
            }))
            ReportFailure(failure->code, failure->message);
    }
}

// Takes ownership: the event must not be null and is gone on return.
void StandInApplication::Dispatch(REvent* event) {
    if (event->kind == kMenuCommandEvent && event->menuCommand == kQuitCommand) quitting_ = true;
    delete event;
}

void StandInApplication::QueueCommand(RCommandBase* command) {
    if (command != nullptr) queue_.push_back(command);
}

// Items queued while these run wait for the next turn.
void StandInApplication::RunQueuedCommands() {
    // The swap empties queue_ before the first command runs, so a command that queues another
    // neither disturbs this iteration nor keeps it going forever.
    std::deque<RCommandBase*> due;
    due.swap(queue_);
    for (RCommandBase* command : due) {
        // An event in the queue goes to Dispatch, which frees it; the continue keeps it from being
        // processed and deleted a second time.
        if (auto* event = dynamic_cast<REvent*>(command)) {
            Dispatch(event);
            continue;
        }
        command->Process();
        if (command->FreeOnCompletion()) delete command;
    }
}

// The order matters: threads end while resources are still open, the current file is cleared
// before it is closed, and the override goes before the data file it links to.
void StandInApplication::Quit() {
    ShutdownCoThreads();
    SetCurrentResourceFile(nullptr);
    CloseResourceFile(overrideFile_);
    CloseResourceFile(dataFile_);
    overrideFile_ = nullptr;
    dataFile_ = nullptr;
    shell_->Quit();
}

// The hooks are reset while the object still exists, since they call into it. Deleting itself must
// come last and requires an object made with new.
void StandInApplication::Free() {
    delete shell_;
    shell_ = nullptr;
    ResetFoundationHooks();
    delete this;
}
