#pragma once
#include <functional>
#include <memory>

#include "foundation/resources/ResourceFile.h"
#include "framework/windows/RWindow.h"
#include "tests/components/ParamTestSupport.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/api/Windows.h"

// The stand-in components with the program's windows, dialogs and templates, as a user
// meets them: the extension's own resources in front of the program's. The user's input
// is injected into winsys here; a fixture for a display gives it through the display.
class ComponentParametersRoadTest : public ParamInstanceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the display the dialogs show on, before the first window is made.
    virtual void ShowOnDisplay() {}
    // Each runs inside a step; when it returns, winsys has taken the input.
    virtual void MoveMouse(POINT at);
    virtual void PressButton(bool down);
    virtual void TypeKey(int virtualKey);
    virtual void TypeCharacter(char character);
    // Runs first in every step, with the dialog shown.
    virtual void DialogShown(RWindow*) {}

    static uint32_t Code(const char* text);
    static RWindow* Dialog();
    // A point of the view, in its own coordinates, on the screen.
    static POINT OnScreen(RWindow* dialog, RView* view, LongPoint local);
    // Each step runs on the next turn of the dialog's loop, with the dialog and its
    // component view.
    void Step(std::function<void(RWindow*, RView*)> step);
    // A press in the middle of the view; the next step releases.
    void Press(RWindow* dialog, RView* view);
    void Release();
    // A click in the middle of the control with the tag.
    void Click(const char* tag);
    // A click at the right end of the field, then its text replaced by typing.
    void TypeInto(const char* tag, int erase, const char* text);
    // A press at one point of the control and a release at another.
    void Drag(const char* tag, LongPoint from, LongPoint to);
    // A press in the middle of an item of the native pane, and its release; a hand that
    // shakes moves the mouse a pixel and back before each.
    void ClickPaneItem(int16_t item, bool shaking);

    // The user sets a check box, a colour, a number, a text, a slider and the direction
    // sphere of the full stand-in, and confirms; the values are checked in the extension's
    // buffer and in its stored block read back.
    void EditEveryKindAndConfirm();
    // The pane of a library without companion file shows in the generic view and reads the
    // parameters; the user sets its check box, types into its field and confirms.
    void EditTheNativePaneAndConfirm(bool shaking);

    std::unique_ptr<test_support::ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
};
