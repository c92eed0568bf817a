/*
 * Runs the program's real Save and Delete dialogs on scripted keys and mouse clicks and checks
 * which workspaces remain. A test first queues its input steps with ScriptInput and then calls
 * DoMenuCommand, which runs the dialog while the steps are played in order. The steps find the
 * open dialog through Dialog(), and the names left in the manager show the result. The dialogs
 * come from the program's data file, so SetUp registers the control classes and opens that file
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditText.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/WindowList.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "framework/workspaces/WorkspaceViewDialogs.h"
#include "platform/PlatformHooks.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/dialogs/DialogDrivingTest.h"

namespace framework_test {
namespace {

// The program's own Save and Delete dialogs, run by the dialog behaviour of their templates
// on scripted keys and clicks.
class WorkspaceDialogsInputTest : public DialogDrivingTest {
protected:
    void SetUp() override {
        DialogDrivingTest::SetUp();
        // Dropping the classes first lets them be registered anew, whatever an earlier test left
        // registered.
        UnregisterControlClasses();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        InitScrollViewUnit();
        InitFieldUnit();
        GetUISettings().controlsTakeFocus = 1;
        // The list's rows are as high as the platform measures its text lines.
        saved_ = GetFoundationHooks();
        // Installing the platform hooks replaces the whole table. The line measurement is picked
        // out, the saved table put back, and that one function set in it, so the other hooks stay
        // as the base fixture left them.
        InstallPlatformHooks();
        const auto measure = GetFoundationHooks().textStyles.measureLineHeight;
        GetFoundationHooks() = saved_;
        GetFoundationHooks().textStyles.measureLineHeight = measure;
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
    }
    void TearDown() override {
        // Checked before anything is torn down, while a leftover dialog would still be in the
        // list.
        EXPECT_EQ(GetWindowList().Count(), 0) << "a dialog window was left";
        CloseResourceFile(program_);
        InitUISettings();
        // The hooks go back before the base class tears down, so it finds the table it had set up.
        GetFoundationHooks() = saved_;
        DialogDrivingTest::TearDown();
        UnregisterControlClasses();
    }

    // The dialog that waits for input: the front window of the list.
    RWindow* Dialog() {
        // The list counts from 1 and its first entry is the front window; an empty list gives
        // null. The call also sets the application's watched window, so a step that uses Dialog()
        // keeps that up to date.
        RWindow* dialog =
            GetWindowList().Count() > 0 ? static_cast<RWindow*>(GetWindowList().At(1)) : nullptr;
        dialogApplication_->watched = dialog;
        return dialog;
    }
    std::string NameField() {
        // Needs an open dialog, since the result of Dialog() is used at once. The cast gives null
        // both for a missing view and for one that is not an edit field.
        auto* field = dynamic_cast<REditText*>(Dialog()->FindSubview(WorkspaceDialogs::kNameView));
        EXPECT_NE(field, nullptr);
        if (field == nullptr) return {};
        RHeapString text;
        field->GetText(&text);
        return text.GetBuffer();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int32_t n = 1; n <= manager_.GetUserList().Count(); ++n)
            names.emplace_back(
                static_cast<RWorkspaceDock*>(manager_.GetUserList().At(n))->name.GetBuffer());
        return names;
    }
    // Edits the focused field by keys: End, as many backspaces as asked, then the letters
    // (typed unshifted, so they come in small).
    static void Retype(size_t erase, const char* text) {
        // End drops any selection and puts the caret last, so each backspace removes exactly one
        // character.
        Type(VK_END);
        for (size_t n = 0; n < erase; ++n) Type(VK_BACK);
        // Virtual key codes of letters equal their capitals, so 'p' (112) is sent as 80. Sent
        // unchanged, 112 would be the F1 key.
        for (const char* c = text; *c != '\0'; ++c) Type(*c >= 'a' ? *c - 32 : *c);
    }

    FoundationHooks saved_;
    RResourceFile* program_ = nullptr;
    // A temporary manager leaves the application's menu alone, so no menu bar has to be built
    // here.
    RWorkspaceManager manager_{RWorkspaceManager::kTemporaryMenu};
};

TEST_F(WorkspaceDialogsInputTest, TheSaveDialogTakesTypedNamesAndEndsOnReturnOrEscape) {
    std::vector<std::string> shown;
    // Queued before the command, because DoMenuCommand does not return until the dialog has ended.
    ScriptInput([&] {
        ASSERT_NE(Dialog(), nullptr);
        SavePng(Dialog(), "workspace-save-open");
        shown.push_back(NameField());
        // "Workspace 1" takes 11 backspaces, which leaves the field empty for the Return that
        // follows.
        Retype(shown.back().size(), "");
        Type(VK_RETURN);
    });
    ScriptInput([&] {
        // This step can read the field only if the Return on the empty name left the dialog open.
        shown.push_back(NameField());
        Retype(0, "plan");
        Type(VK_RETURN);
    });
    EXPECT_TRUE(manager_.DoMenuCommand(RWorkspaceManager::kSaveCommand));
    EXPECT_EQ(shown, (std::vector<std::string>{"Workspace 1", ""}))
        << "an empty name keeps the dialog open";
    EXPECT_EQ(Names(), std::vector<std::string>{"plan"});

    ScriptInput([&] {
        ASSERT_NE(Dialog(), nullptr);
        Type(VK_ESCAPE);
    });
    manager_.DoMenuCommand(RWorkspaceManager::kSaveCommand);
    EXPECT_EQ(Names(), std::vector<std::string>{"plan"}) << "a cancelled dialog saves nothing";
}

TEST_F(WorkspaceDialogsInputTest, TheDeleteDialogDeletesTheRowClickedWhenOKIsClicked) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        manager_.CreateWorkspace(RString31(name), 2);
    const auto click = [this](uint32_t identifier) {
        // The step runs after click has returned, so the identifier is captured by value.
        ScriptInput([this, identifier] {
            RWindow* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            RView* view = dialog->FindSubview(identifier);
            ASSERT_NE(view, nullptr);
            Press(dialog, view);
        });
        // Press and release are separate steps, so the dialog can handle the press before the
        // button comes up.
        ScriptInput(Release);
    };
    // A click 24 pixels down the list, on its second row of 16 pixels.
    ScriptInput([this] {
        RWindow* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        SavePng(dialog, "workspace-delete-open");
        RView* list = dialog->FindSubview(WorkspaceDialogs::kListView);
        ASSERT_NE(list, nullptr);
        // The vertical part comes first: 24 down and 20 across. With rows of 16 pixels, 24 lies
        // between 16 and 32, which is the second row, "Beta".
        LongPoint at{24, 20};
        // Each location is relative to the superview, so adding them up to the dialog turns the
        // point into the dialog's own coordinates.
        for (RView* view = list; view != nullptr && view != dialog; view = view->GetSuperview()) {
            at.v += view->GetLocation().v;
            at.h += view->GetLocation().h;
        }
        // POINT wants x first, so the two parts change places; the injected mouse then needs
        // screen coordinates.
        POINT point{at.h, at.v};
        ClientToScreen(HandleOf(dialog), &point);
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
    });
    ScriptInput(Release);
    click(MakeCode("ok  "));
    EXPECT_TRUE(manager_.DoMenuCommand(RWorkspaceManager::kManageCommand));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));

    click(MakeCode("cncl"));
    manager_.DoMenuCommand(RWorkspaceManager::kManageCommand);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"})) << "Cancel deletes nothing";
    // Steps left over would mean that a dialog ended before its script was played to the end.
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
}  // namespace framework_test
