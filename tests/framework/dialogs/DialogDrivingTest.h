#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/menus/MenuSet.h"
#include "framework/application/RApplication.h"
#include "platform/windowprocs/CommonMessages.h"
#include "tests/framework/windows/WindowFixture.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {

using DialogApplication = test_support::ScriptedDialogApplication;

// Windows under a dialog application, driven by scripted keys and clicks.
class DialogDrivingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dialogApplication_ = new DialogApplication;
        // The program's frame notes this from the activation messages; only an active
        // program takes the keyboard back from a parked field.
        SetApplicationActive(true);
    }
    void TearDown() override {
        SetApplicationActive(false);
        delete dialogApplication_;
        SetApplication(&application);
        // Menu set-up during a modal run enables commands in the shared menus.
        DisableAllMenuItems();
        WindowTest::TearDown();
    }

    // Each step runs when the dialog waits for input: the picture of the dialog as the
    // input before left it is saved under the step's name, then the step looks and acts.
    static void Script(RWindow* dialog,
                       std::vector<std::pair<std::string, std::function<void()>>> steps) {
        for (auto& [name, act] : steps)
            ScriptInput([dialog, name = name, act = act] {
                SavePng(dialog, name);
                act();
            });
    }
    // The dialog is painted afresh through its paint message first, so that the picture
    // shows what its views draw now.
    static void SavePng(RWindow* dialog, const std::string& name) {
        InvalidateRect(HandleOf(dialog), nullptr, TRUE);
        UpdateWindow(HandleOf(dialog));
        const WindowSurface* surface = GetWindowSurface(GetAncestor(HandleOf(dialog), GA_ROOT));
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + name + ".png").c_str(), *surface));
    }
    static void Type(int key) { DialogApplication::Type(key); }
    static void TypeWithControl(int key) {
        InjectKey(VK_CONTROL, true);
        Type(key);
        InjectKey(VK_CONTROL, false);
    }
    static void Press(RWindow* dialog, RView* view) { DialogApplication::Press(dialog, view); }
    static void Release() { DialogApplication::Release(); }

    DialogApplication* dialogApplication_ = nullptr;
};

}  // namespace framework_test
