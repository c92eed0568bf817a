#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/application/StandardCommands.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "platform/controls/ControlWindows.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windows/RNativeWindow.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace test_support {

// A frame window with its document client, which dialog windows need as their owner.
class ScriptedDialogFrame {
public:
    ScriptedDialogFrame() {
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = FrameProc;
        frameClass.lpszClassName = "ScriptedFrame";
        RegisterClassA(&frameClass);
        frame_ = CreateWindowExA(0, "ScriptedFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        CLIENTCREATESTRUCT create{nullptr, 100};
        HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 780,
                                      540, frame_, nullptr, nullptr, &create);
        SetShellWindows(frame_, client);
        // The program's frame notes this from the activation messages; only an active
        // program takes the keyboard back from a parked field.
        SetApplicationActive(true);
    }
    ~ScriptedDialogFrame() {
        SetApplicationActive(false);
        SetShellWindows(nullptr, nullptr);
        DestroyWindow(frame_);
    }
    ScriptedDialogFrame(const ScriptedDialogFrame&) = delete;
    ScriptedDialogFrame& operator=(const ScriptedDialogFrame&) = delete;

private:
    static LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefFrameProcA(window, GetMDIClientWindow(), message, wParam, lParam);
    }

    HWND frame_ = nullptr;
};

// An application under the platform's own event source, so that dialogs run modally on
// scripted input; it becomes the current application. A dialog that does not end within
// the turns a test allows is cancelled.
class ScriptedDialogApplication final : public RApplication {
public:
    static constexpr int kTurnLimit = 2000;

    ScriptedDialogApplication() : RApplication(new RWinPlatformShell(nullptr)) {
        SetApplication(this);
        // The tab order, tooltips and toolbars, as the program's start-up gives them.
        AddStartupBehaviors();
        // The items the program draws in its alerts, registered at start-up.
        RegisterColoredStaticClass();
        RegisterPictureItemClass();
        poll_ = new RPollEventsCommand(this);
        QueueCommand(poll_);
    }
    ~ScriptedDialogApplication() override {
        RemoveQueuedItemsFor(nullptr);
        delete poll_;
        SetApplication(nullptr);
    }
    void SetupMenus() override {}
    // The program's menu bar would outlive the test and enable others' commands.
    void RebuildMenuBar() override {}
    void ProcessOneEvent() override {
        if (++turns_ > kTurnLimit && watched != nullptr && !watched->IsDismissed()) {
            ADD_FAILURE() << "the dialog did not end";
            watched->CancelDialog();
            return;
        }
        RApplication::ProcessOneEvent();
    }

    static HWND HandleOf(RWindow* window) {
        auto* native = dynamic_cast<RWinNativeWindow*>(window->GetNativeWindow());
        return native != nullptr ? native->GetHandle() : nullptr;
    }
    static void Type(int key) {
        InjectKey(key, true);
        InjectKey(key, false);
    }
    // A press in the middle of the view, placed by the frames of the views up to the
    // window (none of them scrolls); the control's tracking loop takes the next step, which
    // releases.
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

    RWindow* watched = nullptr;

private:
    RPollEventsCommand* poll_ = nullptr;
    int turns_ = 0;
};

// Everything a scripted dialog needs of the window system and the UI, set up afresh and
// torn down again: the screen, fonts, drawers, control classes and dialog items, the frame
// and the application.
class ScriptedDialogHost {
public:
    ScriptedDialogHost() {
        ResetWinsys();
        UseVirtualClock(1000);
        InitScreenGraphics();
        CreateUIFonts();
        InitDrawerUnit();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        InitScrollViewUnit();
        frame_ = std::make_unique<ScriptedDialogFrame>();
        application = std::make_unique<ScriptedDialogApplication>();
        // The shell's settings, as at start-up: the erase colour, the button rows, and
        // fields that a click makes the keyboard target.
        application->GetShell()->FillUISettings(GetUISettings());
    }
    ~ScriptedDialogHost() {
        InitUISettings();
        application.reset();
        frame_.reset();
        RView::ClearFocus();
        FreeViewGlobals();
        UnregisterWindowClasses();
        UnregisterControlClasses();
        FreeIconCache();
        FreePortGlobals();
        FreeScreenGraphics();
        ResetWinsys();
    }
    ScriptedDialogHost(const ScriptedDialogHost&) = delete;
    ScriptedDialogHost& operator=(const ScriptedDialogHost&) = delete;

    std::unique_ptr<ScriptedDialogApplication> application;

private:
    std::unique_ptr<ScriptedDialogFrame> frame_;
};

}  // namespace test_support
