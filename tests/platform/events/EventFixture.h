#pragma once
#include <memory>
#include <vector>

#include "foundation/events/RCommandContext.h"
#include "foundation/events/REvent.h"
#include "platform/events/RWinEvent.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windows/RWinNativeWindow.h"
#include "tests/support/winsys/WinsysFixture.h"

namespace events_test {

// The application's queue: queued items stay here until the test ends.
class QueueingApplication : public RCommandContext {
public:
    void QueueCommand(RCommandBase* command) override { queued.emplace_back(command); }
    std::vector<std::unique_ptr<RCommandBase>> queued;
};

// Stands in for the framework window that owns a native window.
class FakeOwner final : public RNativeWindowOwner {
public:
    bool IsShown() override { return true; }
    void GetWindowTitle(RString*) override {}
    void GetFrameInScreen16(ShortRect*) override {}
    void CloseForSwitch() override {}
    void NativeMovedTo(const ShortPoint&) override {}
    void ReplaceNativeWindow(const NativeWindowSpec&) override {}
    void OpenAgain() override {}
    int16_t GetIconPictureID() override { return 0; }
    bool TakesCaptionPresses() override { return takesCaptionPresses; }

    bool takesCaptionPresses = false;
};

// Each program window of a test has a window object that only stands for it: the platform
// never looks inside one.
class WindowObjects : public RToolboxClient {
public:
    RWindow* FindWindowObject(HWND window) override;
    REventHandler* GetWindowTarget(RWindow* window) override;
    int16_t GetWindowContextMenuID(RWindow*) override { return contextMenuID; }
    bool GetWindowSizeLimits(RWindow*, ShortRect* limits) override;
    bool GetWindowGrowBox(RWindow*, ShortRect* rect) override;
    void ClearFocus() override { ++focusClears; }

    std::vector<HWND> handles;
    std::vector<std::unique_ptr<REventHandler>> targets;
    int16_t contextMenuID = -1;
    // Limits and grow box of every window; none while zero.
    ShortRect sizeLimits;
    ShortRect growBox;
    int focusClears = 0;
};

// A frame window with its document client, the application's hooks recorded: copies of the
// events handed to the application at once (which frees them), its queue, its menu set-ups, a
// switch for quit being blocked. Every test starts with the platform's input state cleared.
class EventTest : public WinsysTest {
public:
    static std::vector<std::unique_ptr<REvent>> handled;
    static std::vector<UINT> passedOn;
    static int menuSetups;
    static bool quitBlocked;

protected:
    void SetUp() override;
    void TearDown() override;

    // A program window of the kind (NativeWindowSpec), shown unless asked otherwise.
    HWND MakeProgramWindow(int16_t kind, bool shown = true);
    RWindow* ObjectOf(HWND window) const { return objects_.FindWindowObject(window); }
    WindowObjects& Objects() { return objects_; }
    RWinNativeWindow* NativeOf(HWND window) const { return RWinNativeWindow::FromHandle(window); }

    // The next message of the queue through the translation, as the shell takes it; null
    // when the translation kept no event or the queue is empty. Messages the translation
    // passes on are dispatched on the way.
    std::unique_ptr<RWinEvent> TakeEvent();
    // Every event the queue gives until it is empty; paints leave their window valid.
    std::vector<std::unique_ptr<RWinEvent>> TakeEvents();
    // A message through the translation as a window procedure gets it.
    void SendThrough(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // From now on the window's procedure records each message it gets in `passedOn`.
    static void RecordPassedOn(HWND window);

    QueueingApplication application;
    HWND frame = nullptr;
    HWND client = nullptr;

private:
    mutable WindowObjects objects_;
    std::vector<std::unique_ptr<FakeOwner>> owners_;
    std::vector<std::unique_ptr<RNativeWindow>> natives_;
};

}  // namespace events_test
