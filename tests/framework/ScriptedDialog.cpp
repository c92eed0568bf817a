/*
 * Drives modal dialogs from a queue of actions in place of live input. A test fills the shared
 * deque before the dialog runs; a turn of the modal loop takes the front action and runs it on the
 * owner window, and a button event such an action sends comes back through HandleEvent, which ends
 * the loop.
 */
#include "tests/framework/ScriptedDialog.h"

#include <gtest/gtest.h>

#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/RButton.h"
#include "framework/windows/RWindow.h"

namespace {

constexpr uint32_t kOK = 0x6F6B2020;      // 'ok  '
constexpr uint32_t kCancel = 0x636E636C;  // 'cncl'
constexpr int32_t kDefaultItemEvent = 34;

class TestScriptedDialog : public RDialogBehavior {
public:
    void ModalStep() override {
        auto& steps = framework_test::ScriptedDialogSteps();
        if (steps.empty()) {
            ADD_FAILURE() << "the dialog asked for more input than the script holds";
            Dismiss(kCancel, false);
            return;
        }
        // Taken off the queue before it runs, so an action that opens another dialog or adds steps
        // finds the next step at the front.
        framework_test::DialogStep step = std::move(steps.front());
        steps.pop_front();
        step(dynamic_cast<RWindow*>(GetOwner()));
    }
    void* HandleEvent(int32_t number, RObject* source, void* data) override {
        auto* view = dynamic_cast<RView*>(source);
        if (number == RButton::kHitEvent && view != nullptr) {
            Dismiss(view->GetViewIdentifier(), false);
            return nullptr;
        }
        if (number == kDefaultItemEvent) {
            Dismiss(kOK, false);
            return nullptr;
        }
        return RDialogBehavior::HandleEvent(number, source, data);
    }
};

}  // namespace

REGISTER_CLASS(TestScriptedDialog)

namespace framework_test {

std::deque<DialogStep>& ScriptedDialogSteps() {
    static std::deque<DialogStep> steps;
    return steps;
}

void PressButton(RWindow* window, uint32_t identifier) {
    RView* button = window->FindSubview(identifier);
    ASSERT_NE(button, nullptr);
    button->DoEvent(RButton::kHitEvent, button, nullptr);
}

}  // namespace framework_test
