/*
 * Tests a single toolbar view from its entries to its pixels. Entries come from the resource or
 * are added in code, and become groups of tools, some with variants; layout then gives the tools
 * their frames, and menu set-up their enabled and on states. The later tests cover the texts with
 * keys, the local toolbar that keeps a tool of its own, and the strip that shows a tool's
 * variants. Tests that look at tool records index them by group and then by place in the group.
 */
#include "foundation/strings/FixedStrings.h"
#include "framework/toolbars/RToolMenuView.h"
#include "framework/toolbars/ToolCommandList.h"
#include "framework/toolbars/ToolbarList.h"
#include "platform/tooltips/ToolTipWindow.h"
#include "tests/framework/toolbars/ToolbarTestSupport.h"
#include "winsys/api/Windows.h"

namespace toolbar_test {
namespace {

// Entries handed to a toolbar in code: the same as a resource's.
void Add(TToolbarView* toolbar, std::initializer_list<int16_t> commands, int16_t menuCommand = -1) {
    // The key is 0, and the last -1 names no mode tool to insert behind, so entries are added in
    // the order given. The number is also passed on as the fifth argument.
    for (int16_t command : commands)
        toolbar->AddEntry(command, 0, RString31("tool"), menuCommand, command, nullptr, -1);
}

// Unlike AddToolbar, this sets no identifier and does not call FinishCreate, so a test decides
// itself which tools go in.
TToolbarView* EmptyToolbar(RView* parent) {
    auto* toolbar = new TToolbarView;
    RView::InitFromValues(toolbar, nullptr, parent, {0, 0}, {21, 100}, RView::kStoredLength,
                          RView::kStoredLength);
    return toolbar;
}

using ToolbarViewTest = ToolbarTest;

TEST_F(ToolbarViewTest, TheResourceGivesGroupsToolsVariantsAndTheToolSet) {
    ToolCommandList list;
    TToolbarView* toolbar = EmptyToolbar(window);
    // One call fills both the toolbar and the separate command list, which the checks below
    // compare.
    toolbar->LoadTools(200, &list);
    EXPECT_EQ(toolbar->GetToolbarID(), 200);
    EXPECT_STREQ(toolbar->GetToolSetName().GetBuffer(), "Modeling:Free");
    ASSERT_EQ(toolbar->GetGroups().size(), 2u);
    ASSERT_EQ(toolbar->GetGroups()[0].size(), 3u);
    const ToolRecord& variants = toolbar->GetGroups()[0][0];
    EXPECT_EQ(variants.CountCommands(), 3);
    EXPECT_EQ(variants.data.command, kMove) << "the first variant is current";
    EXPECT_STREQ(variants.GetTitle().GetBuffer(), "Move");
    // Variants count one by one: three for the first tool, then Zoom, Pan and the two buttons make
    // 7.
    EXPECT_EQ(toolbar->CountCommands(), 7);
    EXPECT_EQ(list.GetCommands(), (std::vector<int16_t>{kMove, kRotate, kScale, kZoom, kPan,
                                                        kSaveButton, kUndoButton}));
    EXPECT_EQ(list.GetFirstModeTool(), kMove);
    // Groups are counted from 1 here, so 0 is free to mean that no group has such a mode tool. Pan
    // lies in GetGroups()[0] and gives 1.
    EXPECT_EQ(toolbar->FindGroupOf(kPan), 1);
    EXPECT_EQ(toolbar->FindGroupOf(kSaveButton), 0) << "a button is no mode tool";
    // The flag says whether command buttons count. Save is a button, so it is found with true and
    // not with false.
    EXPECT_TRUE(toolbar->HoldsCommand(kSaveButton, true));
    EXPECT_FALSE(toolbar->HoldsCommand(kSaveButton, false));

    int16_t command = 0;
    int16_t menuCommand = 0;
    // The current variant is kMove, so the search has to look through the variants behind it. The
    // keys 'r' and 'U' also show that either case matches.
    EXPECT_TRUE(toolbar->FindToolByKey('r', &command, &menuCommand)) << "a variant's key";
    EXPECT_EQ(command, kRotate);
    EXPECT_TRUE(toolbar->FindToolByKey('U', &command, &menuCommand));
    EXPECT_EQ(menuCommand, kCommandUndo);

    int16_t code = 0;
    if (auto failure = CatchFailure([&] { toolbar->LoadTools(999, nullptr); }))
        code = failure->code;
    EXPECT_EQ(code, kFailNullObject) << "a missing resource";
}

TEST_F(ToolbarViewTest, SpecialEntriesMakeAndDropToolsAndGroups) {
    TToolbarView* toolbar = EmptyToolbar(window);
    // -2 opens a tool with variants, -3 closes it, and -1 ends a group. Here nothing stands
    // between the opening and the closing.
    Add(toolbar, {-2, -3});
    EXPECT_TRUE(toolbar->GetGroups().empty() || toolbar->GetGroups()[0].empty())
        << "an empty tool with variants is dropped";
    Add(toolbar, {-1, -1});
    EXPECT_TRUE(toolbar->GetGroups().empty()) << "empty groups are dropped";

    // Read in order: 1, 2 and 3 become the variants of one tool, 4 is a plain tool beside it, -1
    // ends the group, and 5 starts the second group.
    Add(toolbar, {-2, 1, 2, 3, -3, 4, -1, 5});
    ASSERT_EQ(toolbar->GetGroups().size(), 2u);
    EXPECT_EQ(toolbar->GetGroups()[0].size(), 2u);
    EXPECT_EQ(toolbar->GetGroups()[0][0].CountCommands(), 3);
    EXPECT_EQ(toolbar->GetGroups()[0][1].data.command, 4);

    // A tool added after a mode tool goes into a new group just behind that tool's group.
    toolbar->AddEntry(-1, 0, RString31(), 0, 0, nullptr, -1);
    // The last argument names mode tool 2, a variant in the first group. The new group therefore
    // goes to index 1, and the group with 5 moves to index 2.
    toolbar->AddEntry(6, 0, RString31("after"), -1, 6, nullptr, 2);
    ASSERT_EQ(toolbar->GetGroups().size(), 3u);
    EXPECT_EQ(toolbar->GetGroups()[1][0].data.command, 6);
}

TEST_F(ToolbarViewTest, GroupsWrapIntoRowsAndAGroupTooWideMakesColumns) {
    // A tool is 23 wide and 21 high, and groups are 5 apart. Two groups of three would need 69 + 5
    // + 69 = 143, more than 100, so the second starts a new row and the height is 21 + 5 + 21 =
    // 47. Five tools in a column are 5 * 21 = 105 high. In the last case the second group starts
    // at 23 + 5 = 28 and the row ends at 28 + 46 = 74.
    struct Case {
        std::vector<std::vector<int16_t>> groups;
        bool vertical;
        ShortPoint size;
        std::vector<ShortPoint> groupCorners;
    } cases[] = {
        // Two groups of 69 pixels in 100: the second row 21 + 5 lower.
        {{{1, 2, 3}, {4, 5, 6}}, false, {69, 47}, {{0, 0}, {0, 26}}},
        // Five tools are 115 pixels: the whole layout runs in columns.
        {{{1, 2, 3, 4, 5}}, true, {23, 105}, {{0, 0}}},
        {{{1}, {2, 3}}, false, {74, 21}, {{0, 0}, {28, 0}}},
    };
    for (const Case& c : cases) {
        TToolbarView* toolbar = EmptyToolbar(window);
        for (const auto& group : c.groups) {
            for (int16_t command : group) Add(toolbar, {command});
            Add(toolbar, {-1});
        }
        // The size goes in as the room available and comes back as the room used. Just the width
        // of 100 limits these layouts; 1000 leaves plenty of height.
        ShortPoint size{100, 1000};
        toolbar->GetPreferredSize(2, &size, true);
        EXPECT_EQ(toolbar->IsVertical(), c.vertical);
        EXPECT_EQ(size.h, c.size.h);
        EXPECT_EQ(size.v, c.size.v);
        EXPECT_EQ(toolbar->GetSize().h, c.size.h) << "the view takes the size";
        for (size_t g = 0; g < c.groupCorners.size(); ++g) {
            // The first tool of a group stands for the group's corner, measured from the toolbar's
            // own top left.
            const ShortRect& frame = toolbar->GetGroups()[g][0].frame;
            EXPECT_EQ(frame.left, c.groupCorners[g].h) << g;
            EXPECT_EQ(frame.top, c.groupCorners[g].v) << g;
            EXPECT_EQ(frame.right - frame.left, 23);
            EXPECT_EQ(frame.bottom - frame.top, 21);
        }
        // A new toolbar for each case keeps the groups and the orientation of one layout out of
        // the next.
        delete toolbar;
    }
    TToolbarView* empty = EmptyToolbar(window);
    ShortPoint size{100, 100};
    empty->GetPreferredSize(2, &size, true);
    EXPECT_EQ(size.h, 0);
    EXPECT_EQ(size.v, 0);
}

TEST_F(ToolbarViewTest, VariantsStepAndWrapAndTheMarkShows) {
    TToolbarView* toolbar = AddToolbar(window, 200, {10, 10});
    ToolRecord& tool = ToolAt(toolbar, 0, 0);
    // The tool starts at kMove. The third step wraps back to it, and the fourth shows that
    // stepping goes on normally after the wrap.
    const int16_t order[] = {kRotate, kScale, kMove, kRotate};
    for (int16_t expected : order) {
        tool.NextVariant();
        EXPECT_EQ(tool.data.command, expected);
    }
    window->DrawAll({0, 0, 120, 320});
    // The mark: a triangle pointing down at the tool's bottom right, in black.
    ShortRect frame;
    // The pixels are counted in the window, so the tool's frame is first converted from the
    // toolbar's coordinates.
    toolbar->LocalToWindowRect(
        {tool.frame.top, tool.frame.left, tool.frame.bottom, tool.frame.right}, &frame);
    // The box is 4 rows by 7 columns, 28 pixels near the corner. More than 5 black ones are
    // enough, so small changes to the triangle do not break the test.
    EXPECT_GT(native->CountPixels(
                  0x000000,
                  {static_cast<int16_t>(frame.bottom - 8), static_cast<int16_t>(frame.right - 9),
                   static_cast<int16_t>(frame.bottom - 4), static_cast<int16_t>(frame.right - 2)}),
              5);
    EXPECT_TRUE(native->WritePng(::testing::TempDir() + "toolbar.png"));
}

TEST_F(ToolbarViewTest, MenuSetUpResetsToolsAndButtonsFollowTheirCommands) {
    TToolbarView* toolbar = AddToolbar(window, 200, {10, 10});
    ToolRecord& move = ToolAt(toolbar, 0, 0);
    ToolRecord& zoom = ToolAt(toolbar, 0, 1);
    ToolRecord& save = ToolAt(toolbar, 1, 0);
    // The tool is switched on first so that the reset by PrepareForMenuSetup can be seen.
    move.SetOn(true);
    toolbar->PrepareForMenuSetup();
    EXPECT_FALSE(move.IsOn());
    EXPECT_FALSE(move.IsEnabled()) << "-1 waits to be told";
    EXPECT_TRUE(zoom.IsEnabled()) << "-2 is always enabled";
    EXPECT_FALSE(save.IsEnabled());
    // Emptied here so that just the areas invalidated by UpdateAfterMenuSetup are counted.
    native->invalid.clear();
    toolbar->UpdateAfterMenuSetup();
    EXPECT_FALSE(save.IsEnabled()) << "no menu enables its command";
    EXPECT_FALSE(native->invalid.empty()) << "changed tools are redrawn";

    // kRotate is not the current variant, so enabling it sets the flag in its variant and leaves
    // the tool as it is. Enabling kMove, the current one, reaches the tool itself.
    EnableToolInToolbars(kRotate, true);
    EXPECT_TRUE((*move.variants)[1].enabled);
    EXPECT_FALSE(move.IsEnabled()) << "only the current variant's tool";
    toolbar->EnableTool(kMove, true);
    EXPECT_TRUE(move.IsEnabled());
    toolbar->SetToolState(kSaveButton, true, true);
    EXPECT_TRUE(save.IsEnabled());
    EXPECT_TRUE(save.IsOn());
}

TEST_F(ToolbarViewTest, TooltipsAndStripsAppendTheKey) {
    // A letter is shown as a capital, a digit as it is, and a key of 0 adds nothing, not even
    // empty brackets.
    struct Case {
        const char* title;
        uint16_t key;
        const char* text;
    } cases[] = {{"Move", 'm', "Move (M)"},
                 {"Pan", 0, "Pan"},
                 {"Zip", 'z', "Zip (Z)"},
                 {"Five", '5', "Five (5)"}};
    for (const Case& c : cases) {
        RString255 text(c.title);
        RToolMenuView::AppendKeyToTitle(text, c.key);
        EXPECT_STREQ(text.GetBuffer(), c.text);
    }
}

TEST_F(ToolbarViewTest, ALocalToolbarKeepsItsOwnToolAndReportsChanges) {
    auto* local = AddToolbar<TLocalToolbarView>(window, 200, {10, 10});
    TToolbarView* global = AddToolbar(window, 201, {40, 10});
    EXPECT_EQ(local->GetSelectedCommand(), kMove) << "the first mode tool it reads";
    EXPECT_EQ(GetToolbarList().IndexOf(local), 0);
    EXPECT_TRUE(local->SelectTool(kZoom));
    EXPECT_EQ(local->GetSelectedCommand(), kZoom);
    EXPECT_EQ(global->GetSelectedCommand(), 0) << "the global toolbar is left alone";
    // The change is reported by a command posted to the application. Nothing here runs the queue,
    // so the command is still its last entry.
    ASSERT_FALSE(application.queue.empty());
    EXPECT_EQ(static_cast<RCommand*>(application.queue.back())->GetCommandNumber(),
              TLocalToolbarView::kToolChangedCommand);
}

}  // namespace
}  // namespace toolbar_test

namespace toolbar_test {
namespace {

TEST_F(ToolbarViewTest, TheStripShowsEachHilitedVariantsTipOnce) {
    // The tip's window class has to exist before the strip can put up a tip.
    RegisterToolTipClass();
    TToolbarView* toolbar = AddToolbar(window, 200, {10, 10});
    ToolRecord& tool = ToolAt(toolbar, 0, 0);
    (*tool.variants)[2].enabled = false;
    RToolMenuView strip(23, 21, 3, true, &tool);
    HDC dc = CreateCompatibleDC(nullptr);
    // Items count from 1, so item 3 covers 46 to 69 across. The tip is taken down after each call,
    // so a window found by the next call was put up by that call.
    auto paint = [&](int16_t item, bool hilited) {
        const RECT rect{(item - 1) * 23, 0, item * 23, 21};
        strip.PaintMenuItem(dc, item, rect, hilited);
        const bool shown = GetToolTipWindow() != nullptr;
        HideToolTip();
        return shown;
    };
    // Painting without the hilite shows no tip and does not count as having shown it: the next
    // call, with the hilite, still gets one.
    EXPECT_FALSE(paint(1, false));
    EXPECT_TRUE(paint(1, true));
    EXPECT_FALSE(paint(1, true)) << "the same item again";
    EXPECT_TRUE(paint(3, true)) << "a disabled variant still has its tip";
    // Item 1 gets its tip again because item 3 came between; just a repeat of the item hilited
    // last is passed over.
    EXPECT_TRUE(paint(1, true));
    DeleteDC(dc);
}

}  // namespace
}  // namespace toolbar_test
