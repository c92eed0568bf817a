#pragma once
#include <string>
#include <vector>

#include "foundation/events/RCommandContext.h"
#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/support/winsys/WinsysFixture.h"

// An application that keeps what reaches it: the events handed over at once (their kind
// and global point) and the items queued.
class RecordingApplication : public RCommandContext {
public:
    struct Handled {
        int32_t kind;
        ShortPoint globalPoint;
    };
    ~RecordingApplication() override;
    void QueueCommand(RCommandBase* command) override { queued.push_back(command); }

    std::vector<Handled> handled;
    std::vector<RCommandBase*> queued;
    int resourceOpenings = 0;
    bool quitting = false;
    bool refusesToQuit = false;
    // Runs inside each event handed over.
    void (*duringEvent)() = nullptr;
};

// Each test starts with a shell initialised for the recording application, its frame
// window and MDI client made; the shell quits after the test.
class ShellTest : public WinsysTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Frame() const { return GetFrameWindow(); }

    static RecordingApplication* application_;
    RWinPlatformShell* shell_ = nullptr;
};
