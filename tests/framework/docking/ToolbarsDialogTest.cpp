/*
 * Runs the Toolbars dialog end to end. Clicks and key presses are queued as script steps first;
 * the menu command then opens the dialog, which uses them up while it waits for input, and the
 * windows are checked once the command has returned. The fixture opens the main toolbar and then
 * the status bar, since its accessors find them by position. Window states carry over between
 * dialog runs within a test, so later expectations build on earlier runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/docking/RToolbarListView.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/status/StatusUnit.h"
#include "framework/tables/TableUnit.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/WindowList.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/dialogs/DialogDrivingTest.h"

namespace framework_test {
namespace {

// The program's Toolbars dialog, run by the application's command over the program's main
// toolbar window and status bar, on scripted clicks.
class ToolbarsDialogTest : public DialogDrivingTest {
protected:
    void SetUp() override {
        DialogDrivingTest::SetUp();
        UnregisterControlClasses();
        RegisterControlClasses();
        InitControlUnit();
        InitDialogItemUnit();
        InitScrollViewUnit();
        InitTableUnit();
        InitStatusUnit();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
        manager_ = InitDockingUnit();
        dialogApplication_->SetFrameClientSize(780, 540);
        GetUISettings().showStatusBar = 1;
        // The order fixes the positions: the toolbar becomes window 1 and the status bar window 2,
        // as Toolbar() and StatusBar() expect.
        dialogApplication_->OpenMainToolbar();
        dialogApplication_->OpenStatusBar();
        ASSERT_EQ(manager_->GetWindows().Count(), 2);
    }
    void TearDown() override {
        // Deleting a window takes it off the manager's list, so the next one moves to position 1
        // and the loop ends at a count of 0. The null test covers a SetUp that stopped before the
        // manager was made, since TearDown runs then too.
        while (manager_ != nullptr && manager_->GetWindows().Count() > 0)
            delete manager_->WindowAt(1);
        FreeDockManager();
        EXPECT_EQ(GetWindowList().Count(), 0) << "a dialog window was left";
        CloseResourceFile(program_);
        // SetUp switched showStatusBar on in the shared settings; setting them up again keeps that
        // from reaching the next test.
        InitUISettings();
        DialogDrivingTest::TearDown();
        UnregisterControlClasses();
    }

    RDockableWindow* Toolbar() const { return manager_->WindowAt(1); }
    RDockableWindow* StatusBar() const { return manager_->WindowAt(2); }
    // The dialog that waits for input: the listed window with the toolbar list (the
    // status bar is listed too).
    RWindow* Dialog() {
        RWindow* dialog = nullptr;
        for (int32_t i = 1; i <= GetWindowList().Count() && dialog == nullptr; ++i) {
            auto* window = static_cast<RWindow*>(GetWindowList().At(i));
            if (window->FindSubview(RToolbarListView::kIdentifier) != nullptr) dialog = window;
        }
        dialogApplication_->watched = dialog;
        return dialog;
    }
    // A press in the middle of the dialog's view, and its release on the next turn.
    void Click(uint32_t identifier) {
        // The step runs later, while the dialog is open, so the identifier is captured by value
        // and the dialog is looked up only then.
        ScriptInput([this, identifier] {
            RWindow* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            RView* view = dialog->FindSubview(identifier);
            ASSERT_NE(view, nullptr);
            Press(dialog, view);
        });
        ScriptInput(Release);
    }
    // A click on the list's row (1-based), 10 pixels in.
    void ClickRow(int16_t row, std::vector<bool>* checksBefore = nullptr) {
        ScriptInput([this, row, checksBefore] {
            RWindow* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            auto* list =
                dynamic_cast<RToolbarListView*>(dialog->FindSubview(RToolbarListView::kIdentifier));
            ASSERT_NE(list, nullptr);
            // Taken before the press, so the vector holds the checks as they stood before this
            // click. Only an empty vector is filled, and it must live until the dialog has run.
            if (checksBefore != nullptr && checksBefore->empty())
                for (const RToolbarListView::Row& entry : list->GetRows())
                    checksBefore->push_back(entry.checked);
            // The point starts in the list's own coordinates, vertical first. The first row's
            // height serves for all rows: at a height of 20, row 2 gives 1 * 20 + 8 = 28. Adding
            // the locations of the list and its superviews, up to but not including the dialog,
            // gives the dialog's client coordinates.
            LongPoint at{static_cast<int32_t>((row - 1) * list->GetRowHeight(1) + 8), 10};
            for (RView* view = list; view != nullptr && view != dialog;
                 view = view->GetSuperview()) {
                at.v += view->GetLocation().v;
                at.h += view->GetLocation().h;
            }
            POINT point{at.h, at.v};
            ClientToScreen(HandleOf(dialog), &point);
            InjectMouseMove(point.x, point.y);
            InjectMouseButton(MouseButton::Left, true);
        });
        ScriptInput(Release);
    }

    RResourceFile* program_ = nullptr;
    DockManager* manager_ = nullptr;
};

// The main toolbar is only laid out unless palettes are shown; then it opens as it is made.
TEST_F(ToolbarsDialogTest, TheMainToolbarOpensOnlyWhenPalettesAreShown) {
    EXPECT_FALSE(Toolbar()->IsShown());
    delete Toolbar();
    SetPalettesShown(true);
    dialogApplication_->OpenMainToolbar();
    SetPalettesShown(false);
    ASSERT_EQ(manager_->GetWindows().Count(), 2);
    // Deleting the old toolbar moved the status bar to position 1, so the new toolbar is window 2
    // and Toolbar() would return the status bar.
    EXPECT_TRUE(manager_->WindowAt(2)->IsShown());
}

TEST_F(ToolbarsDialogTest, ChecksShowAndHideTheWindowsOnOKAndCancelChangesNothing) {
    EXPECT_FALSE(Toolbar()->IsShown()) << "start-up lays the toolbar out without showing it";
    EXPECT_TRUE(StatusBar()->IsShown());

    // Both rows toggled, then OK.
    std::vector<bool> shownChecks;
    ClickRow(1, &shownChecks);
    ClickRow(2);
    ScriptInput([this] { SavePng(Dialog(), "toolbars-dialog-checked"); });
    Click(MakeCode("ok  "));
    EXPECT_TRUE(dialogApplication_->DoMenuCommand(kToolbarsCommand));
    // Row 1 is the toolbar, hidden at first, and row 2 the status bar, shown; one click on each
    // swaps both.
    EXPECT_EQ(shownChecks, (std::vector<bool>{false, true})) << "rows start from the windows";
    EXPECT_TRUE(Toolbar()->IsShown());
    EXPECT_FALSE(StatusBar()->IsShown());
    EXPECT_EQ(Toolbar()->GetDockSide(), kDockTop);

    // A toggled row, then Cancel: nothing changes.
    shownChecks.clear();
    // The vector was cleared because ClickRow records only into an empty one.
    ClickRow(1, &shownChecks);
    Click(MakeCode("cncl"));
    dialogApplication_->DoMenuCommand(kToolbarsCommand);
    EXPECT_EQ(shownChecks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Toolbar()->IsShown());
    EXPECT_FALSE(StatusBar()->IsShown());

    // Return presses the default item.
    ClickRow(2);
    // The first run left row 2 unchecked, so its click checks the status bar again.
    ScriptInput([] { Type(VK_RETURN); });
    dialogApplication_->DoMenuCommand(kToolbarsCommand);
    EXPECT_TRUE(StatusBar()->IsShown());
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
}  // namespace framework_test
