/*
 * Answers the missing component question with scripted input and checks the policy that comes
 * back. AskMissingComponent does not return until its dialog ends, so each case queues its steps
 * first; they run inside the dialog's loop, find the window in the window list and press a button
 * or type a key.
 */
#include <gtest/gtest.h>

#include <memory>

#include "components/ComponentRegistry.h"
#include "components/MissingComponentDialog.h"
#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/ParameterTexts.h"
#include "framework/windows/WindowList.h"
#include "tests/support/framework/ScriptedDialog.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

constexpr uint32_t kCamera = 0x43616D31;  // 'Cam1'

class MissingComponentDialogTest : public testing::Test {
protected:
    // The program's data file is made current so that the dialog can be built from its resources.
    void SetUp() override {
        host_ = std::make_unique<ScriptedDialogHost>();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
    }
    void TearDown() override {
        host_.reset();
        CloseResourceFile(program_);
    }
    // The dialog that the question has up while its loop runs.
    static RWindow* Dialog() {
        // The list counts from 1 to Count(). A null result means that the dialog is not open,
        // which the test also uses to see that it has closed.
        PointerList& windows = GetWindowList();
        for (int32_t i = 1; i <= windows.Count(); ++i) {
            auto* window = static_cast<RWindow*>(windows.At(i));
            if (window->GetTemplateID() == kMissingComponentView) return window;
        }
        return nullptr;
    }

    std::unique_ptr<ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
};

// Each button ends the dialog with the policy it stands for; Return presses the default
// button and Escape the cancel one.
TEST_F(MissingComponentDialogTest, TheEndingItemGivesTheAnswer) {
    // A case sets either a button or a key and leaves the other 0. Return has to give the same
    // policy as REPL, and Escape the same as ABRT.
    const struct {
        uint32_t button;
        int key;
        int16_t policy;
    } cases[] = {
        {FourCharCode("REPL"), 0, kMissingAsk},
        {FourCharCode("REPA"), 0, kMissingDefaultForAll},
        {FourCharCode("SKIP"), 0, kMissingSkipThis},
        {FourCharCode("SKPA"), 0, kMissingSkipAll},
        {FourCharCode("ABRT"), 0, kMissingAbort},
        {0, VK_RETURN, kMissingAsk},
        {0, VK_ESCAPE, kMissingAbort},
    };
    for (const auto& c : cases) {
        // The step holds references to the case and the fixture, which is fine because it runs
        // before this round of the loop ends. A failed ASSERT inside leaves only the step, not the
        // test.
        ScriptInput([&] {
            RWindow* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            host_->application->watched = dialog;
            EXPECT_EQ(GetAlertParameterText(0), "Cameras");
            EXPECT_EQ(GetAlertParameterText(1), "Cam1");
            EXPECT_EQ(GetAlertParameterText(2), "");
            if (c.key != 0) {
                ScriptedDialogApplication::Type(c.key);
                return;
            }
            RView* view = dialog->FindSubview(c.button);
            ASSERT_NE(view, nullptr) << c.button;
            ScriptedDialogApplication::Press(dialog, view);
        });
        // A mouse press needs a release as a second step to count as a click; a typed key is
        // complete in one.
        if (c.key == 0) ScriptInput(ScriptedDialogApplication::Release);
        EXPECT_EQ(AskMissingComponent("Cameras", kCamera), c.policy) << c.button << " " << c.key;
        // A step left over would run in the dialog of the next case and answer it wrongly.
        EXPECT_EQ(PendingScriptSteps(), 0u) << c.button;
        EXPECT_EQ(Dialog(), nullptr) << "the dialog is closed";
    }
}

}  // namespace
