#pragma once
#include <deque>

#include "foundation/events/RCommandContext.h"
#include "platform/entry/ApplicationFactory.h"

class RCommandBase;
class REvent;
class RResourceFile;
class RWinPlatformShell;

// The application until the framework's own exists: it opens the resource data file
// chain through the shell's start-up, starts the cooperative threads, shows the frame
// window and takes events until the Quit command (36), then ends the threads, closes the
// resource files and quits the shell. It opens no documents: open requests are let go.
class StandInApplication : public RCommandContext, public REntryApplication {
public:
    StandInApplication() = default;
    ~StandInApplication() override;

    void Start() override;
    void Free() override;
    void QueueCommand(RCommandBase* command) override;

    // What the application's dispatch does with an event: Quit ends the loop; the event
    // is freed.
    void Dispatch(REvent* event);
    void OpenResourceFiles();
    void RequestQuit() { quitting_ = true; }
    void SetQuitting(bool quitting) { quitting_ = quitting; }

private:
    void InstallHooks();
    void Run();
    void RunQueuedCommands();
    void Quit();

    RWinPlatformShell* shell_ = nullptr;
    RResourceFile* dataFile_ = nullptr;
    RResourceFile* overrideFile_ = nullptr;
    std::deque<RCommandBase*> queue_;
    bool quitting_ = false;
};

REntryApplication* NewStandInApplication();
