/*
 * Checks the workspace commands from the menu inward: saving the current arrangement, deleting a
 * workspace, applying one by its menu item, and rebuilding and enabling the menu. ScriptedDialogs
 * stands between the manager and the user, so a test sets the answer first, sends a command
 * through DoMenuCommand and then looks at the user list, the window frames or the menu. The
 * fixture makes the data file current and hands the dialogs to its manager before a test body
 * runs; any further manager that has to show a dialog needs its own SetDialogs call.
 */
#include <memory>
#include <string>

#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "tests/framework/workspaces/WorkspaceFixture.h"

namespace workspace_test {
namespace {

// The dialogs' answers, scripted; the save dialog ends only where its behaviour allows.
class ScriptedDialogs : public WorkspaceDialogs {
public:
    uint32_t RunSaveDialog(RString& name) override {
        // Taken before the typing overwrites the name, so it records what the manager proposed.
        proposals.emplace_back(name.GetBuffer());
        // Entries are tried until one lets the dialog end. With {"", "Mine"} the empty name is
        // refused and "Mine" is kept; with nothing to type, the proposed name stands.
        for (const std::string& typed : typing) {
            name.AssignBytes(typed.data(), static_cast<int32_t>(typed.size()));
            if (TWSSaveDlgBehavior::AllowsEnd(item, name)) break;
        }
        // A dialog that still may not end with the scripted item is answered as cancelled, because
        // a real one would stay open for good.
        return TWSSaveDlgBehavior::AllowsEnd(item, name) ? item : kCancelItem;
    }
    uint32_t RunManageDialog(const PointerList& workspaces, int32_t* selectedRow) override {
        // The count is taken as the dialog opens, before the manager frees the selected row.
        shownRows = workspaces.Count();
        *selectedRow = row;
        return item;
    }

    static constexpr uint32_t kCancelItem = 0x636E636C;  // 'cncl'
    uint32_t item = kOKItem;
    std::vector<std::string> typing;  // what the user types, tried in order
    std::vector<std::string> proposals;
    int32_t row = 0;
    int32_t shownRows = 0;
};

class WorkspaceCommandsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        UseDataFile();
        manager.SetDialogs(&dialogs);
    }
    // Relies on dialogs.item still being kOKItem; after a test has scripted a cancel, nothing
    // would be saved.
    void Save(const std::string& name) {
        dialogs.typing = {name};
        EXPECT_TRUE(manager.DoMenuCommand(RWorkspaceManager::kSaveCommand));
    }
    std::string LastName() {
        auto* last = manager.GetUserList().LastObject<RWorkspaceDock>();
        return last != nullptr ? last->name.GetBuffer() : "(none)";
    }
    // Reading adds to the user list and does not replace it, so a second call would append its
    // names after the first ones.
    void Names(std::initializer_list<const char*> names) {
        std::string text = "{ wlst { ";
        for (const char* name : names) text += std::string("work { name \"") + name + "\" } ";
        ReadUserSection(manager, text + "} }");
    }

    ScriptedDialogs dialogs;
};

TEST_F(WorkspaceCommandsTest, ProposedNamesFollowTheHighestNumber) {
    // The number follows the highest one in use, not the count or the last entry: 3 and 12 give
    // 13. Extra spaces before the digits are accepted, so 7 gives 8, while "x9" is no number. "My
    // Workspace 5" does not begin with the word and "Workspace" has no number, so counting starts
    // at 1.
    const struct {
        std::initializer_list<const char*> names;
        const char* proposal;
    } cases[] = {
        {{}, "Workspace 1"},
        {{"Workspace 3", "Workspace 12"}, "Workspace 13"},
        {{"Workspace   7", "Workspace x9"}, "Workspace 8"},
        {{"My Workspace 5", "Workspace"}, "Workspace 1"},
    };
    for (const auto& c : cases) {
        // A new manager for each case keeps the names of the previous case from raising the
        // number.
        RWorkspaceManager fresh;
        fresh.SetDialogs(&dialogs);
        std::string text = "{ wlst { ";
        for (const char* name : c.names) text += std::string("work { name \"") + name + "\" } ";
        ReadUserSection(fresh, text + "} }");
        dialogs.proposals.clear();
        // Cancelling is enough here, since the proposal is recorded before the answer.
        dialogs.item = ScriptedDialogs::kCancelItem;
        fresh.SaveCurrentArrangement();
        ASSERT_EQ(dialogs.proposals.size(), 1u);
        EXPECT_EQ(dialogs.proposals[0], c.proposal);
    }
}

TEST_F(WorkspaceCommandsTest, SavingAgainMakesTheNameUnique) {
    // Twelve saves: the first keeps "N" and the other eleven get ":1" to ":11", so the list
    // position is one more than the suffix.
    for (int i = 0; i <= 11; ++i) Save("N");
    EXPECT_EQ(std::string(manager.GetUserList().FirstObject<RWorkspaceDock>()->name.GetBuffer()),
              "N");
    // List positions count from 1, so index 2 is the second workspace saved.
    auto name = [&](int32_t index) {
        return std::string(
            static_cast<RWorkspaceDock*>(manager.GetUserList().At(index))->name.GetBuffer());
    };
    EXPECT_EQ(name(2), "N:1");
    EXPECT_EQ(name(11), "N:10");
    EXPECT_EQ(name(12), "N:11");

    // A name at the full length keeps room for its number.
    const std::string longest(31, 'L');
    Save(longest);
    Save(longest);
    // The suffix ":1" takes two of the 31 characters, so 29 letters of the name remain. Appending
    // without shortening would lose the number and leave two equal names.
    EXPECT_EQ(LastName(), std::string(29, 'L') + ":1");
    Save("-");
    // A lone hyphen is stored as the single byte 0x96, the en dash of Windows-1252.
    EXPECT_EQ(LastName(), "\x96");
}

TEST_F(WorkspaceCommandsTest, TheSaveDialogNeedsANameAndCapturesEverything) {
    WorkspaceDocument* document = AddDocument();
    app.front = AddWindow("docw", document, ShortRect{0, 0, 10, 10});
    AddWindow("pal1", nullptr, ShortRect{0, 0, 10, 10});

    // OK with an empty name never ends the dialog, so the script falls back to cancel; the next
    // save cancels outright. Neither may leave a workspace behind.
    dialogs.typing = {""};
    manager.SaveCurrentArrangement();
    dialogs.item = ScriptedDialogs::kCancelItem;
    dialogs.typing = {"Cancelled"};
    manager.SaveCurrentArrangement();
    EXPECT_EQ(manager.GetUserList().Count(), 0);

    dialogs.item = WorkspaceDialogs::kOKItem;
    dialogs.typing = {"", "Mine"};
    manager.SaveCurrentArrangement();
    ASSERT_EQ(manager.GetUserList().Count(), 1);
    EXPECT_EQ(LastName(), "Mine");
    // Both the document window and the palette are recorded, whichever of them is in front.
    EXPECT_EQ(manager.GetUserList().FirstObject<RWorkspaceDock>()->CountWindowRecords(), 2);
    // The test loads no factory workspaces, so this entry comes from the save itself.
    EXPECT_NE(manager.FindBuiltIn("Default Document"), nullptr);
}

TEST_F(WorkspaceCommandsTest, TheManageDialogFreesTheSelectedWorkspace) {
    Names({"A", "B", "C"});
    // Rows count from 1 and the cases share one list. Cancel ignores row 2, and OK with row 0
    // means no selection, so three remain. OK with row 2 frees "B"; row 9 lies past the end and
    // frees nothing.
    const struct {
        uint32_t item;
        int32_t row;
        int32_t left;
    } cases[] = {
        {ScriptedDialogs::kCancelItem, 2, 3},
        {WorkspaceDialogs::kOKItem, 0, 3},
        {WorkspaceDialogs::kOKItem, 2, 2},
        {WorkspaceDialogs::kOKItem, 9, 2},
    };
    for (const auto& c : cases) {
        dialogs.item = c.item;
        dialogs.row = c.row;
        // The command counts as handled even when the dialog is cancelled or no row fits.
        EXPECT_TRUE(manager.DoMenuCommand(RWorkspaceManager::kManageCommand));
        EXPECT_EQ(manager.GetUserList().Count(), c.left);
    }
    // The last dialog opened after "B" was freed, so it listed two rows.
    EXPECT_EQ(dialogs.shownRows, 2);
    EXPECT_EQ(LastName(), "C");
}

TEST_F(WorkspaceCommandsTest, MenuItemsApplyTheirWorkspace) {
    WorkspaceDocument* document = AddDocument();
    ScriptedWindow* documentWindow = AddWindow("docw", document, ShortRect{0, 0, 10, 10});
    ScriptedWindow* palette = AddWindow("pal1", nullptr, ShortRect{0, 0, 10, 10});
    app.front = documentWindow;
    manager.CreateWorkspace(RString31("First"), kWorkspaceAllWindows);
    // Moving both windows between the two captures gives the workspaces different frames, so the
    // test can tell which one was applied.
    documentWindow->frame = palette->frame = ShortRect{5, 5, 50, 50};
    manager.CreateWorkspace(RString31("Second"), kWorkspaceAllWindows);

    // The document's answer to kWorkspaceCommand decides for its own window. When it refuses, that
    // window stays at {7, 7, 70, 70} while the palette still goes back to {0, 0, 10, 10}.
    const struct {
        bool allows;
        ShortRect documentFrame;
    } cases[] = {{false, {7, 7, 70, 70}}, {true, {0, 0, 10, 10}}};
    for (const auto& c : cases) {
        document->allowsWorkspace = c.allows;
        documentWindow->frame = palette->frame = ShortRect{7, 7, 70, 70};
        // The menu has three fixed items, so item 4 is the first workspace, item 5 the second, and
        // item 6 has none and is not handled.
        EXPECT_TRUE(manager.DoMenuCommand(MenuItemToCommand(RWorkspaceManager::kMenuID, 4)));
        EXPECT_EQ(palette->frame, (ShortRect{0, 0, 10, 10}));
        EXPECT_EQ(documentWindow->frame, c.documentFrame);
    }
    EXPECT_TRUE(manager.DoMenuCommand(MenuItemToCommand(RWorkspaceManager::kMenuID, 5)));
    EXPECT_EQ(palette->frame, (ShortRect{5, 5, 50, 50}));
    EXPECT_FALSE(manager.DoMenuCommand(MenuItemToCommand(RWorkspaceManager::kMenuID, 6)));
    EXPECT_FALSE(manager.DoMenuCommand(104));
}

TEST_F(WorkspaceCommandsTest, OnlyTheApplicationsManagerRebuildsTheMenu) {
    InitMenus();
    std::unique_ptr<RResourceStream> menu(
        NewResourceStream(GetResource(Code("CMNU"), RWorkspaceManager::kMenuID)));
    GetMainMenuBar()->AddMenuFromStream(*menu, 0, false);
    // The count before any workspace is listed; later counts are these three plus one item per
    // user workspace.
    ASSERT_EQ(CountMenuItems(RWorkspaceManager::kMenuID), 3);

    Names({"A", "B"});
    EXPECT_EQ(CountMenuItems(RWorkspaceManager::kMenuID), 5);
    // A manager made with kTemporaryMenu reads its workspaces without touching the menu, so the
    // count stays 5.
    RWorkspaceManager scene(RWorkspaceManager::kTemporaryMenu);
    ReadUserSection(scene, "{ wlst { work { name \"S\" } } }");
    EXPECT_EQ(CountMenuItems(RWorkspaceManager::kMenuID), 5);
    manager.DoMenuCommand(RWorkspaceManager::kManageCommand);  // row 0: nothing freed
    // Row 1 frees "A", and the menu shrinks from 5 items to 4 without a separate call to rebuild
    // it.
    dialogs.row = 1;
    manager.DoMenuCommand(RWorkspaceManager::kManageCommand);
    EXPECT_EQ(CountMenuItems(RWorkspaceManager::kMenuID), 4);
    FreeMenus();
}

TEST_F(WorkspaceCommandsTest, MenusAreEnabledForASavedFrontWindow) {
    InitMenus();
    std::unique_ptr<RResourceStream> menu(
        NewResourceStream(GetResource(Code("CMNU"), RWorkspaceManager::kMenuID)));
    GetMainMenuBar()->AddMenuFromStream(*menu, 0, false);
    Names({"A"});
    ScriptedWindow* saved = AddWindow("pal1", nullptr, ShortRect{0, 0, 10, 10});
    ScriptedWindow* unsaved = AddWindow("pal2", nullptr, ShortRect{0, 0, 10, 10}, true, false);
    const int32_t workspaceItem = MenuItemToCommand(RWorkspaceManager::kMenuID, 4);
    // The front window is in turn missing, one not saved with workspaces, and one that is. Only
    // the last may enable the items.
    for (RWindow* front : {static_cast<RWindow*>(nullptr), static_cast<RWindow*>(unsaved),
                           static_cast<RWindow*>(saved)}) {
        // Cleared on each pass, so an item found enabled was enabled by this call of PrepareMenus.
        DisableAllMenuItems();
        app.front = front;
        manager.PrepareMenus();
        EXPECT_EQ(IsCommandEnabled(RWorkspaceManager::kManageCommand), front == saved);
        EXPECT_EQ(IsCommandEnabled(workspaceItem), front == saved);
    }
    FreeMenus();
}

}  // namespace
}  // namespace workspace_test
