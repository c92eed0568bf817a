#pragma once
#include <string>
#include <vector>

#include "foundation/resources/ResourceFile.h"
#include "framework/dialogitems/RStaticText.h"
#include "tests/framework/windows/WindowFixture.h"

namespace framework_test {

// The test application with the framework's own status bar: command 68 shows and hides
// it, and the failures it would report are noted instead.
class StatusBarApplication : public TestApplication {
public:
    RWindow* GetStatusBar() override { return RApplication::GetStatusBar(); }
    bool DoMenuCommand(int32_t number) override;
    RWindow* GetActiveWindow() override { return activeWindow; }
    void ReportFailure(int16_t code, int32_t) override { reported.push_back(code); }

    RWindow* activeWindow = nullptr;
    std::vector<int16_t> reported;
};

// Windows on the frame, the program's own data file for the status bar and progress
// templates, and the application above in place of the plain test application.
class StatusBarTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and opens the status bar window as start-up does.
    RWindow* OpenStatusBar();
    // The text of a static text of the window, "" when it has none.
    static std::string TextOf(RView* root, const char* identifier);
    static void Advance(int ticks);
    // Saves what the window shows where VELMORA_FRAMEWORK_PNG names a folder.
    static void KeepPicture(RWindow* window, const char* name);

    StatusBarApplication statusApplication;
    RResourceFile* data = nullptr;
};

}  // namespace framework_test
