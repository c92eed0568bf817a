#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/RHeapString.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditNumber.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/windows/WindowList.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardHistory.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/dialogs/DialogDrivingTest.h"

namespace framework_test {
namespace {

constexpr uint32_t kValueView = 0x56616C75;   // 'Valu'
constexpr uint32_t kFieldFrame = 0x5346726D;  // 'SFrm'

std::vector<int32_t> gValues;
std::vector<std::string> gTexts;

// The answers of the last page.
void RecordValues(intptr_t, const WizardHistory& history, RResourceFile*) {
    gValues.clear();
    gTexts.clear();
    const WizardPage* page = history.GetStep(history.GetDepth());
    for (int32_t n = 1; n <= page->CountValues(); ++n) gValues.push_back(page->GetChoiceValue(n));
    for (int32_t n = 1; n <= page->CountTexts(); ++n) {
        RString63 text;
        page->GetChoiceText(n, &text);
        gTexts.emplace_back(text.GetBuffer());
    }
}

// The test wizard under the program's dialog behaviour, run by scripted keys and clicks.
class WizardInputTest : public DialogDrivingTest {
protected:
    void SetUp() override {
        DialogDrivingTest::SetUp();
        UnregisterControlClasses();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        InitScrollViewUnit();
        InitFieldUnit();
        // As the shell sets it: a click makes a field the keyboard target.
        GetUISettings().controlsTakeFocus = 1;
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
        gValues.clear();
        gTexts.clear();
    }
    void TearDown() override {
        EXPECT_EQ(GetWindowList().Count(), 0) << "a wizard window was left";
        CloseResourceFile(program_);
        DialogDrivingTest::TearDown();
        UnregisterControlClasses();
    }

    RWindow* Wizard() {
        RWindow* wizard =
            GetWindowList().Count() > 0 ? static_cast<RWindow*>(GetWindowList().At(1)) : nullptr;
        dialogApplication_->watched = wizard;
        return wizard;
    }
    // The number field of the page shown: the first field's 'Valu'.
    REditNumber* NumberField() {
        RView* frame = Wizard()->FindSubview(kFieldFrame);
        if (frame == nullptr || frame->CountSubviews() == 0) return nullptr;
        return dynamic_cast<REditNumber*>(frame->GetSubviewAt(1)->FindSubview(kValueView));
    }
    std::string Shown() {
        RHeapString text;
        NumberField()->GetText(&text);
        return text.GetBuffer();
    }
    // Script steps that note what the number field shows, click into it (the field's
    // tracking takes the release as its own step), replace its text by keys and press Return.
    void Retype(std::vector<std::string>& shown, const char* digits) {
        ScriptInput([this, &shown] {
            ASSERT_NE(NumberField(), nullptr);
            shown.push_back(Shown());
            Press(Wizard(), NumberField());
        });
        ScriptInput(Release);
        ScriptInput([digits] {
            Type(VK_END);
            for (int n = 0; n < 4; ++n) Type(VK_BACK);
            for (const char* c = digits; *c != '\0'; ++c) Type(*c);
            Type(VK_RETURN);
        });
    }

    RResourceFile* program_ = nullptr;
};

TEST_F(WizardInputTest, ATypedNumberReachesTheHistoryAndOneOutOfRangeKeepsThePage) {
    std::vector<std::string> shown;
    HWND alert = nullptr;
    Retype(shown, "42");
    // The field's problem alert, over the page that stays.
    ScriptInput([&] {
        alert = GetActiveWindow();
        EXPECT_NE(alert, HandleOf(Wizard()));
        Type(VK_RETURN);
    });
    Retype(shown, "7");
    EXPECT_TRUE(
        RunWizardFromResource(0, 120, ResourcePath("wizard-input.rsrc").c_str(), RecordValues));
    // The rejected number gives way to the field's accepted one.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "5"}));
    EXPECT_NE(alert, nullptr);
    EXPECT_EQ(gValues, std::vector<int32_t>{7 << 16});
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

TEST_F(WizardInputTest, TheFirstTextFieldTakesTheKeysAndItsTextReachesTheHistory) {
    ScriptInput([] {
        // Letters typed unshifted come in small.
        Type(VK_END);
        for (int n = 0; n < 8; ++n) Type(VK_BACK);
        for (char c : std::string("LAMP")) Type(c);
        Type(VK_RETURN);
    });
    EXPECT_TRUE(
        RunWizardFromResource(0, 170, ResourcePath("wizard-input.rsrc").c_str(), RecordValues));
    EXPECT_EQ(gTexts, std::vector<std::string>{"lamp"});
    EXPECT_EQ(gValues, (std::vector<int32_t>{0x18000, 100 << 16, 0x20000}));
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
}  // namespace framework_test
