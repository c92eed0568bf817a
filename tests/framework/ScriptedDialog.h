#pragma once
#include <deque>
#include <functional>

#include "framework/windows/RDialogBehavior.h"

class RWindow;

namespace framework_test {

// The dialog behaviour "TestScriptedDialog" of the tests' dialog templates: every step of
// the modal loop runs the next scripted action on the window, and a pressed button ends
// the loop with its identifier, as a dialog's buttons do; event 34 (the default item)
// ends it with 'ok  '. Running out of actions fails the test and cancels with 'cncl'.
using DialogStep = std::function<void(RWindow*)>;
std::deque<DialogStep>& ScriptedDialogSteps();

// Sends the button's hit event from the button itself, as a click on it does.
void PressButton(RWindow* window, uint32_t identifier);

}  // namespace framework_test
