#pragma once
#include <vector>

#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "winsys/api/Windows.h"

namespace framework_test {

// The frame window with its document client, and the window templates of windows.r.
class WindowTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window built from a template of windows.r; deleted at the end unless gone before.
    RWindow* FromTemplate(int16_t id);
    // A window made in code of the kind, at the location with the size.
    RWindow* MakeNative(int16_t kind, LongPoint location, LongPoint size);
    // The window goes away during the test (closed and freed).
    void Forget(RWindow* window);
    static HWND HandleOf(RWindow* window);
    // The colour of a client pixel of a shown window, as the screen shows it.
    static uint32_t PixelAt(RWindow* window, int x, int y);

    HWND frame = nullptr;
    HWND client = nullptr;
    RResourceFile* windowResources = nullptr;
    std::vector<RWindow*> windows;
};

}  // namespace framework_test
