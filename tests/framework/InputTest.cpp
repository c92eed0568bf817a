/*
 * Checks which view in a tree receives a mouse press, a context menu request, a key or the cursor.
 * Presses are dispatched straight to views, and PressView writes each one to a journal along with
 * the target at that moment, so both order and target changes can be compared. Context menus go
 * through a replaced hook that records position and button state and answers with a fixed command
 * number. Since a right click only queues a command, the tests look at the queue first and then
 * run it by hand.
 */
#include <gtest/gtest.h>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/views/RMouseDownCommand.h"
#include "platform/toolbox/ToolboxInput.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "winsys/control/WinsysControl.h"

using namespace framework_test;

namespace {

// A view that notes the presses it takes, with the application's target at that time.
class PressView : public RView {
public:
    PressView(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    void MouseDown(const LongPoint& point, REvent*, void*) override {
        REventHandler* target = GetApplication()->GetTarget();
        // The cast yields null when the target is the application, which is then written as "app".
        // The point is written v first, in the view's own coordinates.
        auto* view = dynamic_cast<PressView*>(target);
        journal_->push_back(name_ + " at " + std::to_string(point.v) + "," +
                            std::to_string(point.h) + " target " +
                            (view != nullptr ? view->name_ : "app"));
    }
    // Zero lets the view give up the target; a nonzero code makes it refuse and is handed to
    // ReportValidationProblem.
    int32_t CheckValue() override { return problem; }
    void ReportValidationProblem(int32_t code) override {
        journal_->push_back(name_ + " reports " + std::to_string(code));
    }

    int32_t problem = 0;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Holds h before v, the reverse of LongPoint, and the right button's state when the menu opened.
struct PopUp {
    int16_t h, v;
    bool buttonHeld;
};
// The hook is a lambda without captures, so it reaches the running test's list through this
// pointer.
std::vector<PopUp>* gPopUps = nullptr;

class InputTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        window = MakeWindow(100, 100);
        // The hooks are global, so the old set is kept before one is replaced and put back in
        // TearDown.
        saved = GetFoundationHooks().menus;
        gPopUps = &popUps;
        GetFoundationHooks().menus.popUpMenu = [](RMenuBar&, RNativeWindow*, int16_t h, int16_t v) {
            gPopUps->push_back({h, v, IsRightButtonDown()});
            // Stands for the chosen menu item; it should turn up in the application's
            // menuCommands.
            return int32_t{4242};
        };
    }
    void TearDown() override {
        // The hook is put back before gPopUps becomes null, so it can't be called with no list
        // behind it.
        GetFoundationHooks().menus = saved;
        gPopUps = nullptr;
        SetRightButtonDown(false);
        FrameworkTest::TearDown();
    }
    PressView* AddPressView(RView* superview, const char* name, LongPoint location,
                            LongPoint size) {
        auto* view = new PressView(name, &journal);
        RView::InitFromValues(view, nullptr, superview, location, size, 4, 4);
        return view;
    }

    TestWindow* window = nullptr;
    MenuHooks saved;
    std::vector<std::string> journal;
    std::vector<PopUp> popUps;
};

TEST_F(InputTest, TheFirstOfOverlappingSubviewsTakesThePress) {
    AddPressView(window, "first", {10, 10}, {20, 20});
    AddPressView(window, "second", {20, 20}, {20, 20});
    REvent event(nullptr);
    // The point lies in both views, first covering 10 to 30 and second 20 to 40, and the earlier
    // one wins with 25 - 10 = 15. The next point, 35, is only in second and gives 35 - 20 = 15.
    EXPECT_TRUE(window->DispatchMouseDown({25, 25}, &event, nullptr));
    EXPECT_TRUE(window->DispatchMouseDown({35, 35}, &event, nullptr));
    EXPECT_EQ(journal, (std::vector<std::string>{"first at 15,15 target app",
                                                 "second at 15,15 target app"}));
}

TEST_F(InputTest, ViewsWantingTheTargetTakeItBeforeOrAfterTheirSubviews) {
    for (bool after : {false, true}) {
        journal.clear();
        // The first round leaves the target on outer, which is then deleted, so the target returns
        // to the application before the next round.
        application.SetTarget(nullptr);
        PressView* outer = AddPressView(window, after ? "outer-after" : "outer", {0, 0}, {50, 50});
        outer->SetWantsTarget(true);
        outer->SetTargetAfterSubviews(after);
        AddPressView(outer, "inner", {10, 10}, {10, 10});
        REvent event(nullptr);
        EXPECT_TRUE(window->DispatchMouseDown({15, 15}, &event, nullptr));
        // When outer takes the target first, inner already sees it during the press. In the other
        // round inner handles the press, and outer never becomes the target.
        EXPECT_EQ(journal.at(0), after ? "inner at 5,5 target app" : "inner at 5,5 target outer");
        // The two pointer types have no common type of their own, so one is cast to the shared
        // base.
        EXPECT_EQ(application.GetTarget(),
                  after ? static_cast<REventHandler*>(&application) : outer);
        // Left in place, this view would take the next round's press, as the first of two
        // overlapping subviews.
        delete outer;
    }
}

TEST_F(InputTest, ATargetThatRefusesToResignRefusesThePress) {
    PressView* current = AddPressView(window, "current", {60, 60}, {10, 10});
    current->problem = 7;
    application.SetTarget(current);
    PressView* wanting = AddPressView(window, "wanting", {0, 0}, {20, 20});
    wanting->SetWantsTarget(true);
    REvent event(nullptr);
    EXPECT_FALSE(wanting->DispatchMouseDown({5, 5}, &event, nullptr));
    // The journal holds only the report, which shows that wanting never got its MouseDown.
    EXPECT_EQ(journal, (std::vector<std::string>{"current reports 7"}));
    EXPECT_EQ(application.GetTarget(), current);
}

TEST_F(InputTest, ARightClickOpensTheContextMenuAfterTheRelease) {
    // Only the window has a menu; the pressed view has none, so the request must travel up from
    // it.
    window->SetContextMenuID(300);
    PressView* view = AddPressView(window, "view", {20, 30}, {10, 10});
    REvent event(nullptr);
    event.rightButtonDown = true;
    EXPECT_TRUE(window->DispatchMouseDown({25, 35}, &event, nullptr));
    EXPECT_EQ(journal, (std::vector<std::string>{"view at 5,5 target app"}));
    ASSERT_EQ(application.queue.size(), 1u);
    EXPECT_NE(dynamic_cast<RMouseDownCommand*>(application.queue[0]), nullptr);

    // The button is still down; it comes up on the next turn of the message loop.
    SetRightButtonDown(true);
    // The release is a scripted step that takes effect while the command runs. If the menu opened
    // without waiting for it, buttonHeld would be true.
    ScriptInput([] { SetRightButtonDown(false); });
    // The press was at h 35, v 25, so a menu at h 27, v 38 must have taken the mouse position when
    // the command ran.
    InjectMouseMove(27, 38);
    application.RunQueue();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_FALSE(popUps[0].buttonHeld);
    EXPECT_EQ(popUps[0].h, 27);  // the menu of the superview, where the mouse is
    EXPECT_EQ(popUps[0].v, 38);
    EXPECT_EQ(application.menuCommands, (std::vector<int32_t>{4242}));
    EXPECT_EQ(PendingScriptSteps(), 0u);

    // A view destroyed before its command ran takes the command out of the queue.
    EXPECT_TRUE(window->DispatchMouseDown({25, 35}, &event, nullptr));
    EXPECT_EQ(application.queue.size(), 1u);
    // Otherwise a later RunQueue would process a command whose view no longer exists.
    delete view;
    EXPECT_TRUE(application.queue.empty());
}

TEST_F(InputTest, ContextMenuRequestsPassUpToTheFirstViewWithAMenu) {
    window->SetContextMenuID(300);
    RView* middle = MakeView(window, {10, 10}, {50, 50});
    RView* leaf = MakeView(middle, {5, 5}, {5, 5});
    // The point is h first here: {1, 2} arrives at the hook as h 1 and v 2.
    leaf->ShowContextMenu({1, 2}, nullptr, nullptr);
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0].h, 1);
    EXPECT_EQ(popUps[0].v, 2);

    // An identifier of -1 means no menu, so nobody in the chain answers and the count stays at 1.
    window->SetContextMenuID(-1);
    leaf->ShowContextMenu({1, 2}, nullptr, nullptr);  // dropped at the top
    EXPECT_EQ(popUps.size(), 1u);
}

TEST_F(InputTest, HelpAndContextMenuKeys) {
    RView* view = MakeView(window, {10, 20}, {5, 5});
    REvent key(nullptr);
    // Character 5 acts as the help key in this test, and 17 further down as the context menu key.
    key.character = 5;
    // Without a topic in the chain the key reaches the application: the help contents.
    view->HandleKeyEvent(&key);
    ASSERT_EQ(RecordedHelpCalls().size(), 1u);
    EXPECT_EQ(RecordedHelpCalls()[0].command, HELP_FINDER);
    view->SetHelpID(77);
    EXPECT_TRUE(view->HandleKeyEvent(&key));
    ASSERT_EQ(RecordedHelpCalls().size(), 2u);
    EXPECT_EQ(RecordedHelpCalls()[1].data, 77u);
    // A new subview without a topic finds its superview's 77.
    EXPECT_EQ(MakeView(view, {0, 0}, {1, 1})->FindHelpID(), 77);

    window->SetContextMenuID(300);
    key.character = 17;
    EXPECT_TRUE(view->HandleKeyEvent(&key));
    ASSERT_EQ(popUps.size(), 1u);
    // The view's visible corner in port coordinates, where its origin puts the view.
    EXPECT_EQ(popUps[0].h, 0);
    EXPECT_EQ(popUps[0].v, 0);
}

// A behaviour that sets no cursor but notes that it was asked.
class CursorBehavior : public RBehavior {
public:
    explicit CursorBehavior(bool takes) : takes_(takes) {}
    // Answering true claims the request although no cursor is set, so the previous one remains.
    bool HandleSetCursor(const LongPoint&) override { return takes_; }

private:
    bool takes_;
};

TEST_F(InputTest, TheDeepestSubviewUnderTheMouseSetsTheCursor) {
    // An inactive window's subviews take no mouse.
    window->SetActive(true);
    RView* outer = MakeView(window, {10, 10}, {50, 50});
    RView* inner = MakeView(outer, {5, 5}, {10, 10});
    inner->SetCursorID(3);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
    // In window coordinates inner covers 15 to 25 and outer 10 to 60, so 20 falls in inner and 40
    // only in outer, which has no cursor of its own.
    window->SetCursorAt({20, 20});
    EXPECT_EQ(GetCursor(), beam);
    window->SetCursorAt({40, 40});
    EXPECT_EQ(GetCursor(), arrow);

    // A behaviour of the deepest view that takes the request keeps its cursor.
    inner->AddBehavior(new CursorBehavior(true));
    window->SetCursorAt({20, 20});
    // The arrow is left from the request at {40, 40}; had inner's own cursor been applied, it
    // would be the beam.
    EXPECT_EQ(GetCursor(), arrow);
    // A view that takes no mouse is passed over.
    inner->SetEnabled(false, false);
    // With inner's cursor removed and outer's set, the beam can only come from outer.
    inner->SetCursorID(-1);
    outer->SetCursorID(3);
    window->SetCursorAt({20, 20});
    EXPECT_EQ(GetCursor(), beam);
}

TEST_F(InputTest, KeysAreDistributedToShownSubviewsUntilOneTakesThem) {
    struct KeyView : RView {
        uint16_t key;
        // All views share one counter, which shows how many were asked before a key was taken.
        int* asked;
        bool DistributeKey(uint16_t character) override {
            ++*asked;
            return character == key;
        }
    };
    int asked = 0;
    for (uint16_t key : {'a', 'b', 'c'}) {
        auto* view = new KeyView;
        view->key = key;
        view->asked = &asked;
        RView::InitFromValues(view, nullptr, window, {0, 0}, {1, 1}, 4, 4);
        // The hidden view is the first one, so asking it would raise the count for 'b' to 2.
        if (key == 'a') view->Show(false, false);
    }
    EXPECT_TRUE(window->DistributeKey('b'));
    EXPECT_EQ(asked, 1);
    // Only the hidden view would take 'a'; the shown ones decline it, and the window reports it as
    // not taken.
    EXPECT_FALSE(window->DistributeKey('a'));
}

}  // namespace
