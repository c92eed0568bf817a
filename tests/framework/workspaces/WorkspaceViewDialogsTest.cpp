/*
 * Runs the save and delete dialogs of the workspace manager from their resource templates, with
 * queued steps playing the user. A test pushes one step for each time a dialog waits for input and
 * then issues the menu command; the steps read the window, type or select, and press a button.
 * What they saw is gathered in local vectors and checked once the command has returned, while
 * Names() tells what the manager holds afterwards. Steps have to be queued before the command that
 * uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/RHeapString.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/windows/WindowList.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "framework/workspaces/WorkspaceViewDialogs.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/ScriptedDialog.h"
#include "tests/framework/windows/WindowFixture.h"
#include "tests/framework/workspaces/WorkspaceFixture.h"

namespace framework_test {
namespace {

constexpr uint32_t kOK = 0x6F6B2020;  // 'ok  '

// The window must hold the name view as an RStaticText, since the result of the cast is used
// directly.
std::string NameIn(RWindow* window) {
    RHeapString text;
    dynamic_cast<RStaticText*>(window->FindSubview(WorkspaceDialogs::kNameView))->GetText(&text);
    return text.GetBuffer();
}

void Type(RWindow* window, const char* text) {
    dynamic_cast<RStaticText*>(window->FindSubview(WorkspaceDialogs::kNameView))
        ->SetText(RString63(text), false);
}

// The dialogs of the program's Workspace menu, run from their templates by scripted input.
class WorkspaceViewDialogsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Captures ask the application for the frame.
        SetApplication(&app_);
        // Control classes another suite left registered went with winsys's reset.
        UnregisterControlClasses();
        RegisterControlClasses();
        InitControlUnit();
        InitScrollViewUnit();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        dialogs_ = OpenResourceFile(ResourcePath("workspace-dialogs.rsrc").c_str());
        ASSERT_NE(dialogs_, nullptr);
        // The dialogs' file comes first and the program's file follows it, so a resource that the
        // dialogs' file does not carry can still be found in the program's data.
        dialogs_->SetNextFile(program_);
        SetCurrentResourceFile(dialogs_);
        ScriptedDialogSteps().clear();
    }
    void TearDown() override {
        // A step left over means that a dialog the test counted on did not open or ended early.
        // Clearing the queue keeps that step from running in the next test.
        EXPECT_TRUE(ScriptedDialogSteps().empty());
        ScriptedDialogSteps().clear();
        EXPECT_EQ(GetWindowList().Count(), 0) << "a dialog window was left";
        CloseResourceFile(dialogs_);
        CloseResourceFile(program_);
        WindowTest::TearDown();
        UnregisterControlClasses();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The user list counts from 1, so Count() itself is the last valid position.
        for (int32_t n = 1; n <= manager_.GetUserList().Count(); ++n)
            names.emplace_back(
                static_cast<RWorkspaceDock*>(manager_.GetUserList().At(n))->name.GetBuffer());
        return names;
    }

    workspace_test::ScriptedApplication app_;
    RResourceFile* program_ = nullptr;
    RResourceFile* dialogs_ = nullptr;
    RWorkspaceManager manager_{RWorkspaceManager::kTemporaryMenu};
};

TEST_F(WorkspaceViewDialogsTest, SavingProposesANameAndRefusesAnEmptyOne) {
    std::vector<std::string> shown;
    auto& steps = ScriptedDialogSteps();
    steps.push_back([&](RWindow* window) {
        shown.push_back(NameIn(window));
        Type(window, "");
        PressButton(window, kOK);
    });
    // Still open: the empty name did not end it.
    steps.push_back([&](RWindow* window) {
        shown.push_back(NameIn(window));
        Type(window, "Modeling");
        PressButton(window, kOK);
    });
    EXPECT_TRUE(manager_.DoMenuCommand(RWorkspaceManager::kSaveCommand));
    EXPECT_EQ(shown, (std::vector<std::string>{"Workspace 1", ""}));
    // The same name again is made unique; a cancelled dialog saves nothing.
    steps.push_back([](RWindow* window) {
        Type(window, "Modeling");
        PressButton(window, kOK);
    });
    steps.push_back([&](RWindow* window) {
        shown.push_back(NameIn(window));
        PressButton(window, 0x636E636C);
    });
    // The first command takes the typing step and stores "Modeling:1", because "Modeling" is in
    // use; the second takes the cancelling step and leaves the list at two names.
    manager_.DoMenuCommand(RWorkspaceManager::kSaveCommand);
    manager_.DoMenuCommand(RWorkspaceManager::kSaveCommand);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Modeling", "Modeling:1"}));
    // With two workspaces stored the proposal is still number 1, so the number does not come from
    // how many there are.
    EXPECT_EQ(shown.back(), "Workspace 1");
}

TEST_F(WorkspaceViewDialogsTest, TheDeleteDialogListsTheWorkspacesAndFreesTheOnePicked) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        manager_.CreateWorkspace(RString31(name), 2);
    std::vector<std::string> rows;
    ScriptedDialogSteps().push_back([&](RWindow* window) {
        auto* list = dynamic_cast<TWSListView*>(window->FindSubview(WorkspaceDialogs::kListView));
        // Inside the lambda a failed assertion leaves only this step, not the whole test.
        ASSERT_NE(list, nullptr);
        for (int16_t row = 1; row <= list->GetRowCount(); ++row) {
            RString63 text;
            list->GetItemText(row, text);
            rows.emplace_back(text.GetBuffer());
        }
        // The cell is given column first: {1, 2} is the second row, "Beta", the one name missing
        // from the list afterwards.
        list->SelectCell({1, 2}, false, false, true);
        PressButton(window, kOK);
    });
    EXPECT_TRUE(manager_.DoMenuCommand(RWorkspaceManager::kManageCommand));
    EXPECT_EQ(rows, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));
    // Ended without a row picked, nothing goes.
    ScriptedDialogSteps().push_back([](RWindow* window) { PressButton(window, kOK); });
    manager_.DoMenuCommand(RWorkspaceManager::kManageCommand);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));
}

}  // namespace
}  // namespace framework_test
