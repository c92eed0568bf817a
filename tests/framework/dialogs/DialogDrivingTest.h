#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/menus/MenuSet.h"
#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "platform/shell/RWinPlatformShell.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {

// The application under the platform's own event source, so that dialogs run on scripted
// input. A dialog that does not end within the turns a test allows is cancelled.
class DialogApplication final : public RApplication {
public:
    static constexpr int kTurnLimit = 2000;

    DialogApplication() : RApplication(new RWinPlatformShell(nullptr)) {}
    ~DialogApplication() override {
        RemoveQueuedItemsFor(nullptr);
        delete GetShell();
    }
    void SetupMenus() override {}
    void ProcessOneEvent() override {
        if (++turns > kTurnLimit && watched != nullptr && !watched->IsDismissed()) {
            ADD_FAILURE() << "the dialog did not end";
            watched->CancelDialog();
            return;
        }
        RApplication::ProcessOneEvent();
    }

    RWindow* watched = nullptr;
    int turns = 0;
};

// Windows under a dialog application, driven by scripted keys and clicks.
class DialogDrivingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dialogApplication_ = new DialogApplication;
        poll_ = new RPollEventsCommand(dialogApplication_);
        dialogApplication_->QueueCommand(poll_);
    }
    void TearDown() override {
        dialogApplication_->RemoveQueuedItemsFor(dialogApplication_);
        delete poll_;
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
    static void Type(int key) {
        InjectKey(key, true);
        InjectKey(key, false);
    }
    static void TypeWithControl(int key) {
        InjectKey(VK_CONTROL, true);
        Type(key);
        InjectKey(VK_CONTROL, false);
    }
    // A press in the middle of the view, placed by the frames of the views up to the
    // window (none of them scrolls). The control tracks it in a loop of its own, which
    // takes the next step: that one releases.
    static void Press(RWindow* dialog, RView* view) {
        LongPoint middle = {view->GetSize().v / 2, view->GetSize().h / 2};
        for (RView* at = view; at != nullptr && at != dialog; at = at->GetSuperview()) {
            middle.v += at->GetLocation().v;
            middle.h += at->GetLocation().h;
        }
        POINT point{middle.h, middle.v};
        ClientToScreen(HandleOf(dialog), &point);
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
    }
    static void Release() { InjectMouseButton(MouseButton::Left, false); }

    DialogApplication* dialogApplication_ = nullptr;
    RPollEventsCommand* poll_ = nullptr;
};

}  // namespace framework_test
