#pragma once
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/RString.h"
#include "foundation/utilities/UISettings.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ScreenCursors.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/tooltips/ToolTipWindow.h"
#include "tests/support/winsys/WinsysFixture.h"

namespace test_support {

// A client that answers what the test sets and counts what it is asked.
class RecordingClient : public RToolboxClient {
public:
    bool IsMouseUpQueued() override { return mouseUpQueued; }
    void RequestCursorUpdate() override { ++cursorUpdates; }
    void GetProgramFolder(RString& folder) override {
        folder.AssignNulTerminated(programFolder.c_str());
    }
    RWindow* FindWindowObject(HWND window) override {
        return window == knownWindow ? knownObject : nullptr;
    }
    void ClearFocus() override { ++focusClears; }

    bool mouseUpQueued = false;
    int cursorUpdates = 0;
    std::string programFolder;
    HWND knownWindow = nullptr;
    RWindow* knownObject = nullptr;
    int focusClears = 0;
};

// Each test starts on the virtual clock with the platform resource file current, the
// client installed and nothing of the toolbox's process state left from an earlier test.
class ToolboxTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        resources_ =
            OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/platform.rsrc").c_str());
        ASSERT_NE(resources_, nullptr);
        SetCurrentResourceFile(resources_);
        SetToolboxClient(&client_);
        InitScreenGraphics();
    }
    void TearDown() override {
        HideToolTip();
        ResetCursor();
        SetCursorById(kFreeCursorPlanes);
        FreeScreenGraphics();
        SetLeftButtonDown(false);
        SetRightButtonDown(false);
        SetShellWindows(nullptr, nullptr);
        SetToolboxClient(nullptr);
        InitUISettings();
        CloseResourceFile(resources_);
        WinsysTest::TearDown();
    }

    // A visible top-level window that stands for the frame window.
    HWND MakeFrame() {
        HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 600, 400);
        SetShellWindows(frame, nullptr);
        return frame;
    }

    RecordingClient client_;
    RResourceFile* resources_ = nullptr;
};

}  // namespace test_support
