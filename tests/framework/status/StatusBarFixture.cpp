/*
 * Prepares each status test with the program's data file as the current resource file and the
 * status bar application in place of the plain one, then undoes both. Teardown deletes leftover
 * windows while their application and data file are still there, and leaves the rest to the base
 * fixture. The helpers open the bar, read a text by its four-character identifier, move the test
 * clock and save pictures on request.
 */
#include "tests/framework/status/StatusBarFixture.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "platform/controls/ControlWindows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {

bool StatusBarApplication::DoMenuCommand(int32_t number) {
    // The qualified call goes past TestApplication's own handling straight to the framework's.
    if (number == 68) return RApplication::DoMenuCommand(number);
    return TestApplication::DoMenuCommand(number);
}

void StatusBarTest::SetUp() {
    WindowTest::SetUp();
    InitDialogItemUnit();
    data = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(data, nullptr);
    SetCurrentResourceFile(data);
    SetApplication(&statusApplication);
    GetUISettings().showStatusBar = 1;
}

void StatusBarTest::TearDown() {
    RView::ClearFocus();
    // The status bar and the progress windows the test left.
    PointerList& list = GetWindowList();
    // Going from the end keeps the remaining indexes right even if deleting a window takes it off
    // the list. Windows in the fixture's own vector are skipped, or they could be deleted twice.
    for (int32_t i = list.Count(); i >= 1; --i) {
        auto* window = static_cast<RWindow*>(list.At(i));
        if (std::find(windows.begin(), windows.end(), window) == windows.end()) delete window;
    }
    // The current file is switched back first, so it is not left naming a closed one.
    SetCurrentResourceFile(resources);
    CloseResourceFile(data);
    SetApplication(&application);
    InitUISettings();
    WindowTest::TearDown();
    // The Cancel button registered the native control classes on first use.
    UnregisterControlClasses();
}

RWindow* StatusBarTest::OpenStatusBar() {
    statusApplication.OpenStatusBar();
    return statusApplication.GetStatusBar();
}

std::string StatusBarTest::TextOf(RView* root, const char* identifier) {
    uint32_t code = 0;
    // Packs the first character highest: "STTX" becomes 0x53545458. The identifier must have at
    // least four characters.
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(identifier[i]);
    auto* text = dynamic_cast<RStaticText*>(root->FindSubview(code));
    if (text == nullptr) return "";
    RString255 shown;
    text->GetText(&shown);
    return shown.GetBuffer();
}

void StatusBarTest::Advance(int ticks) {
    // A tick counts as 16 on the clock, so 3 ticks advance it by 48.
    AdvanceClock(static_cast<DWORD>(ticks) * 16);
}

void StatusBarTest::KeepPicture(RWindow* window, const char* name) {
    const char* folder = std::getenv("VELMORA_FRAMEWORK_PNG");
    if (folder == nullptr) return;
    // The surface belongs to the top-level window, so the picture shows that whole window.
    const WindowSurface* surface = GetWindowSurface(GetAncestor(HandleOf(window), GA_ROOT));
    if (surface != nullptr)
        WriteSurfacePng((std::string(folder) + "/" + name + ".png").c_str(), *surface);
}

}  // namespace framework_test
