/*
 * Sends scripted mouse paths, double clicks and an arrow key to tables and lists in a 200 by 200
 * window, then checks selection, scrolling, queued items and pixels. A drag goes through the base
 * fixture's Drag, which sets the path, dispatches the press and runs the queue, so the result can
 * be checked as soon as it returns. The double-click test dispatches its presses itself, because
 * it looks at the queue before anything runs. The drawing tests read colours back from the native
 * window that the fixture picks up in SetUp.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/containers/ElementArray.h"
#include "foundation/events/REvent.h"
#include "foundation/utilities/UISettings.h"
#include "framework/tables/RCellTracker.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/RDialogBehavior.h"
#include "tests/framework/tables/TableTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// The cell size shared by At and the tables it aims at. A table built with other sizes, or with
// gaps, would be hit in other cells than the test names.
constexpr int16_t kRow = 12;
constexpr int16_t kColumn = 30;

// The middle of a cell of a table at the window's origin.
ShortPoint At(int16_t column, int16_t row) {
    // A ShortPoint lists the horizontal part first: At(2, 2) is {30 + 15, 12 + 6}, so h 45 and v
    // 18. DispatchMouseDown takes v first, which is why callers swap the two.
    return {static_cast<int16_t>((column - 1) * kColumn + kColumn / 2),
            static_cast<int16_t>((row - 1) * kRow + kRow / 2)};
}

// Notes the events handed to its owner.
class EventNotes : public RBehavior {
public:
    void* HandleEvent(int32_t number, RObject* source, void* data) override {
        // Noted before the base class runs, and the base's result is handed back, so noting an
        // event does not stop it.
        numbers.push_back(number);
        return RBehavior::HandleEvent(number, source, data);
    }
    std::vector<int32_t> numbers;
};

// A stand-in for a scroll view: it scrolls its content vertically by 10 for every turn
// the mouse spends below or above it, within the content's height.
class TestScroller : public RView, public RScrollerInterface {
public:
    explicit TestScroller(int32_t contentHeight) : contentHeight_(contentHeight) {}

    // Returns itself whatever the flag says, which is how the table inside it finds something to
    // scroll.
    RView* GetScroller(bool) override { return this; }
    bool Focus(bool clip) override { return RView::Focus(clip); }
    void GetLocalExtent(LongRect* extent) override { RView::GetLocalExtent(extent); }
    bool ContainsPoint(const LongPoint& point) override { return RView::ContainsPoint(point); }
    void ScreenToLocal(const ShortPoint& screen, LongPoint* point) override {
        RView::ScreenToLocal(screen, point);
    }
    void LocalToRoot(LongPoint* point) override { RView::LocalToRoot(point); }
    void RootToLocal(LongPoint* point) override { RView::RootToLocal(point); }
    void UpdateNow() override { RView::UpdateNow(); }
    RGDPort* GetPort() override { return RView::GetPort(); }

    // Compares with the view's own extent. A point exactly on the top or bottom edge asks for no
    // scrolling, and the horizontal part stays 0.
    void GetAutoScrollDelta(const LongPoint& point, LongPoint* delta) override {
        LongRect extent;
        RView::GetLocalExtent(&extent);
        *delta = {point.v > extent.bottom ? 10 : point.v < extent.top ? -10 : 0, 0};
    }
    void GetTranslation(LongPoint* translation) override { *translation = {scrolled, 0}; }
    void GetTranslationLimit(LongPoint* limit) override {
        *limit = {contentHeight_ - GetSize().v, 0};
    }
    void CollectLinkedScrolls(const LongPoint& delta, ElementArray* scrolls) override {
        // The entry asks this view to move by the whole delta. It goes after the last one, as the
        // array counts from 1.
        const LinkedScroll entry = {this, delta};
        scrolls->InsertAt(scrolls->Count() + 1, &entry);
    }
    void ScrollWithBars(const LongPoint& delta, bool, bool, bool) override {
        // The offset stays between 0 and the height that does not fit: 240 of content in a view of
        // 60 gives at most 180. The content must be at least as high as the view, because
        // std::clamp needs a lower bound that is not above the upper one.
        scrolled = std::clamp(scrolled + delta.v, 0, contentHeight_ - GetSize().v);
        // The offset grows as the view scrolls down, so the content moves by its negative.
        SetTranslation({-scrolled, 0}, false);
    }

    int32_t scrolled = 0;

private:
    int32_t contentHeight_;
};

class TableMouseTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        window = MakeWindow(200, 200);
        window->SetActive(true);
        // The last entry is the window just made, so this must be read before another window is
        // added.
        native = nativeWindows.back();
    }
    void TearDown() override {
        // One test overwrites colours in the shared settings. Setting them up again keeps that
        // change from reaching the next test.
        InitUISettings();
        TableTest::TearDown();
    }
    std::string Selection(RTableView* table) { return CellsOf(table->GetSelection()); }
    // Saves what the window shows where VELMORA_FRAMEWORK_PNG names a folder.
    void KeepPicture(const char* name) {
        const std::string path = testing::TempDir() + name + ".png";
        // Only this picture must succeed. The result of the extra copy is ignored, so a folder
        // that cannot be written to does not fail the test.
        EXPECT_TRUE(native->WritePng(path));
        if (const char* folder = std::getenv("VELMORA_FRAMEWORK_PNG"))
            native->WritePng(std::string(folder) + "/" + name + ".png");
    }

    TestWindow* window = nullptr;
    MemoryNativeWindow* native = nullptr;
};

TEST_F(TableMouseTest, ClicksShiftClicksAndCommandClicksShapeTheSelection) {
    WordTable* table = MakeTable(window, 6, 3, kRow, kColumn);
    struct Step {
        const char* name;
        std::vector<ShortPoint> path;
        bool shift, command;
        const char* selection;
    };
    // Each step starts from the selection the step before it left, so their order matters. The
    // shift-click on 1,1 finds 2,2 to 3,4 selected, holds on to the far corner 3,4 and spans 1,1
    // to 3,4. The drag that turns back settles on removing at its first cell, so passing 1,2 a
    // second time does not bring it back.
    const Step steps[] = {
        {"click", {At(2, 2)}, false, false, "2,2"},
        {"shift-click below", {At(3, 4)}, true, false, "2,2 3,2 2,3 3,3 2,4 3,4"},
        {"shift-click above extends from the far corner",
         {At(1, 1)},
         true,
         false,
         "1,1 2,1 3,1 1,2 2,2 3,2 1,3 2,3 3,3 1,4 2,4 3,4"},
        {"command-click removes a selected cell",
         {At(2, 2)},
         false,
         true,
         "1,1 2,1 3,1 1,2 3,2 1,3 2,3 3,3 1,4 2,4 3,4"},
        {"command-click adds an unselected one",
         {At(1, 6)},
         false,
         true,
         "1,1 2,1 3,1 1,2 3,2 1,3 2,3 3,3 1,4 2,4 3,4 1,6"},
        {"command-drag from a selected cell removes what it passes, also when it turns back",
         {At(1, 1), At(1, 2), At(1, 3), At(1, 2)},
         false,
         true,
         "2,1 3,1 3,2 2,3 3,3 1,4 2,4 3,4 1,6"},
        {"command-drag from an unselected cell adds",
         {At(1, 5), At(2, 5), At(3, 5)},
         false,
         true,
         "2,1 3,1 3,2 2,3 3,3 1,4 2,4 3,4 1,5 2,5 3,5 1,6"},
        {"a plain drag replaces", {At(3, 6), At(2, 6), At(2, 5)}, false, false, "2,5"},
        {"a shift-drag spans from the anchor",
         {At(2, 5), At(3, 3)},
         true,
         false,
         "2,3 3,3 2,4 3,4 2,5 3,5"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Drag(window, step.path, step.shift, step.command);
        EXPECT_EQ(Selection(table), step.selection);
        // The table reports the shown cells apart from the selected ones, and after a drag the two
        // must agree.
        EXPECT_EQ(CellsOf(table->GetShownSelection()), step.selection);
    }
}

TEST_F(TableMouseTest, ShiftClicksAboveAndBelowASelectionExtendFromItsFarCorner) {
    WordTable* table = MakeTable(window, 8, 1, kRow, kColumn);
    for (auto [row, expected] :
         {std::pair{1, "1,1 1,2 1,3 1,4 1,5"}, std::pair{7, "1,3 1,4 1,5 1,6 1,7"}}) {
        SCOPED_TRACE(row);
        // Selects rows 3 to 5 anew for each case; this range lists top, left, bottom, right. A
        // click on row 1 then holds on to row 5, and a click on row 7 holds on to row 3.
        table->SelectCellRange({3, 1, 5, 1}, false, false, true);
        Drag(window, {At(1, static_cast<int16_t>(row))}, true, false);
        EXPECT_EQ(Selection(table), expected);
    }
}

TEST_F(TableMouseTest, ASingleCellTableKeepsTheLastValidCell) {
    WordTable* table = MakeTable(window, 4, 2, kRow, kColumn, 0, 0, true);
    // The last point has h 200 while the two columns end at 60, so it names no cell and 2,3 stays
    // selected. Shift and command are both down, yet the result is still one cell.
    Drag(window, {At(1, 1), At(2, 2), At(2, 3), {200, 5}}, true, true);
    EXPECT_EQ(Selection(table), "2,3");
}

TEST_F(TableMouseTest, ADragPastTheEdgeScrollsTheScrollerAndSelectsOn) {
    auto* scroller = new TestScroller(20 * kRow);
    // The size lists the height first: 60 pixels show five of the 20 rows.
    RView::InitFromValues(scroller, nullptr, window, {0, 0}, {60, 90}, RView::kStoredLength,
                          RView::kStoredLength);
    WordTable* table = MakeTable(scroller, 20, 2, kRow, kColumn);
    ASSERT_EQ(table->GetScroller(false), scroller);
    // Three turns below the scroller, then the release there.
    const ShortPoint below = {15, 75};
    Drag(window, {At(1, 2), At(1, 4), below, below, below});
    // Each turn below adds 10, well within the limit of 240 - 60 = 180.
    EXPECT_EQ(scroller->scrolled, 30);
    // The mouse ends 75 - 60 + 30 = 45 pixels below the visible rows' top... in row 9.
    ShortPoint last;
    table->GetLastSelectedCell(&last);
    // With 30 scrolled away, v 75 in the window is 105 in the table, and row 9 covers 96 to 107.
    EXPECT_EQ(last, (ShortPoint{1, 9}));
    ShortPoint first;
    table->GetFirstSelectedCell(&first);
    EXPECT_EQ(first, (ShortPoint{1, 9}));  // a plain drag keeps the cell under the mouse
}

TEST_F(TableMouseTest, ADoubleClickOnTheSelectedCellPressesTheDefaultItem) {
    WordTable* table = MakeTable(window, 3, 3, kRow, kColumn);
    RView* okay = MakeView(window, {150, 150}, {20, 40});
    okay->SetIdentifier(MakeCode("OKAY"));
    auto* dialog = new RDialogBehavior(false, MakeCode("OKAY"), MakeCode("CNCL"));
    window->AddBehavior(dialog);
    // The cell has to be selected beforehand, or the double click would be tracked as a click.
    table->SelectCell({2, 2}, false, false, true);
    REvent event(nullptr);
    event.clickCount = 2;
    // Dispatched directly, because Drag would run the queue and leave nothing to inspect.
    window->DispatchMouseDown({At(2, 2).v, At(2, 2).h}, &event, nullptr);
    ASSERT_EQ(application.queue.size(), 1u);
    EXPECT_EQ(application.queue.front()->GetNumber(), RTableView::kPressDefaultItemCommand);
    EXPECT_EQ(application.queue.front()->GetSource(), okay);
    EXPECT_EQ(application.queue.front()->GetContext(), window);
    application.RemoveQueuedItemsFor(nullptr);
    // On another cell a double click tracks as a click does.
    window->DispatchMouseDown({At(3, 3).v, At(3, 3).h}, &event, nullptr);
    ASSERT_EQ(application.queue.size(), 1u);
    EXPECT_NE(dynamic_cast<RCellTracker*>(application.queue.front()), nullptr);
    // The tracker is dropped before it has run, so 2,2 is still the selected cell for the next
    // press.
    application.RemoveQueuedItemsFor(nullptr);
    // Without dismissing, the table hands itself the double click.
    auto* notes = new EventNotes;
    table->AddBehavior(notes);
    table->SetDoubleClickDismisses(false);
    window->DispatchMouseDown({At(2, 2).v, At(2, 2).h}, &event, nullptr);
    EXPECT_TRUE(application.queue.empty());
    EXPECT_EQ(notes->numbers, std::vector<int32_t>{RTableView::kDoubleClickSelectedEvent});
}

TEST_F(TableMouseTest, TheTableOutlinesItsSelectionAndPutsThePixelsBack) {
    MakeTable(window, 3, 3, 20, 40)->SelectCell({2, 2}, false, false, true);
    window->DrawAll({0, 0, 200, 200});
    // Pixels on the slot's edge, just inside it, and in the middle of the far sides.
    struct Pixel {
        int x, y;
        bool outlined;
    };
    // Slot 2,2 covers x 40 to 79 and y 20 to 39. On the right the outline takes x 77 and 78, and
    // at the bottom y 37 and 38, which leaves the slot's outermost pixel untouched.
    const Pixel pixels[] = {{78, 30, true}, {77, 30, true},  {76, 30, false}, {79, 30, false},
                            {60, 37, true}, {60, 38, true},  {60, 36, false}, {60, 39, false},
                            {60, 21, true}, {60, 20, false}, {39, 30, false}, {81, 30, false}};
    auto state = [&] {
        std::vector<uint32_t> colors;
        for (const Pixel& p : pixels) colors.push_back(native->At(p.x, p.y));
        return colors;
    };
    // Subviews count from 1, and the table is the only view this test puts into the window.
    auto* table = static_cast<RTableView*>(window->GetSubviewAt(1));
    table->DeselectAll(true);
    // Read after the window was drawn and the selection removed, so these are the colours without
    // an outline that the later checks compare with.
    const std::vector<uint32_t> plain = state();
    table->SelectCell({2, 2}, false, true, true);
    KeepPicture("TableOutline");
    const std::vector<uint32_t> outlined = state();
    for (size_t i = 0; i < std::size(pixels); ++i) {
        SCOPED_TRACE(testing::Message() << pixels[i].x << "," << pixels[i].y);
        // An outlined pixel has all its colour bits flipped, so white would turn black.
        EXPECT_EQ(outlined[i], pixels[i].outlined ? plain[i] ^ 0xFFFFFF : plain[i]);
    }
    table->DeselectAll(true);
    EXPECT_EQ(state(), plain);  // inverting twice puts every pixel back
}

TEST_F(TableMouseTest, AListPaintsItsSelectionInTheSelectionColours) {
    // These channels have 16 bits and the window's pixels 8, so 0x8080 is counted below as
    // 0x000080. Entry 6 fills the selected row and entry 7 colours its text.
    GetUISettings().colors[6] = {0, 0, 0x8080};
    GetUISettings().colors[7] = {0xFFFF, 0xFFFF, 0xFFFF};
    WordList* list = MakeList(window, {"alpha", "beta", "gamma"}, 120);
    window->DrawAll({0, 0, 200, 200});
    // Asked of the list, since MakeList gives no row height and the text style decides it.
    const int16_t height = list->GetItemHeight(1);
    const ShortRect second = {height, 0, static_cast<int16_t>(2 * height), 120};
    const ShortRect first = {0, 0, height, 120};
    // Two pixels below the end of the first row, so the click lands on item 2.
    Drag(window, {{10, static_cast<int16_t>(height + 2)}});
    KeepPicture("ListSelection");
    EXPECT_EQ(list->GetFirstSelectedItem(), 2);
    const int area = 120 * height;
    const int painted = native->CountPixels(0x000080, second);
    // How many pixels the text covers depends on the font, so the fill is checked against bounds
    // instead of an exact count.
    EXPECT_GT(painted, area / 2);
    EXPECT_LT(painted, area);  // the white text is drawn over it
    EXPECT_GT(native->CountPixels(0xFFFFFF, second), 0);
    EXPECT_EQ(native->CountPixels(0x000080, first), 0);
    Key(list, 30);  // up: the first item takes the colours, the second gives them back
    EXPECT_EQ(native->CountPixels(0x000080, second), 0);
    EXPECT_GT(native->CountPixels(0x000080, first), area / 2);
    EXPECT_GT(native->CountPixels(0x000000, second), 0);  // its text black again
}

}  // namespace
}  // namespace framework_test
