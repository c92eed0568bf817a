/*
 * Checks how Tab and Shift+Tab move the target between the views of a window. The fixture gives
 * its window an RViewTabBehavior, and Field creates views and records their names so that results
 * can be compared as text. Tab sends the key to the window and reports which named view is then
 * the target. The last test instead sends the key to a field in a window without that behavior, so
 * that the application's own tab order has to handle it.
 */
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "framework/behaviors/RTabOrderBehavior.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

// A container whose subviews the tab order does not enter.
class ClosedView : public RView {
public:
    bool TabsIntoSubviews() override { return false; }
};

// A field whose entry is invalid: it refuses to give up the target.
class InvalidField : public RView {
public:
    int32_t Validate() override { return 1; }
};

class TabOrderTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        window = MakeWindow(200, 200);
        window->AddBehavior(new RViewTabBehavior);
    }

    // With wants set to false the view itself is passed over, but its subviews can still be
    // reached. Each field has the same position and size, so the expected order comes from the
    // order of creation and not from the place on screen.
    RView* Field(RView* superview, const char* name, bool wants = true) {
        RView* view = MakeView(superview, {0, 0}, {10, 10});
        view->SetWantsTarget(wants);
        names.emplace_back(view, name);
        return view;
    }

    std::string NameOfTarget() {
        for (auto& [view, name] : names)
            if (view->IsTarget()) return name;
        // Also the answer when the target is a view that was never added to names.
        return "none";
    }

    // Presses Tab (Shift+Tab backwards) and names the new target.
    std::string Tab(bool backwards) {
        REvent event(nullptr);
        event.kind = kKeyDownEvent;
        event.character = 9;
        event.shiftKeyDown = backwards;
        // The key must be reported as handled even when the target stays where it is, as with
        // InvalidField.
        EXPECT_TRUE(window->HandleKeyEvent(&event));
        return NameOfTarget();
    }

    TestWindow* window = nullptr;
    std::vector<std::pair<RView*, std::string>> names;
};

TEST_F(TabOrderTest, CyclesThroughTakersBothWaysSkippingTheOthers) {
    RView* first = Field(window, "A");
    RView* container = Field(window, "C", false);
    Field(container, "C1");
    Field(container, "C2");
    // D is disabled, E hidden and F does not want the target. G1 below would take it, but its
    // superview keeps the tab order out.
    Field(window, "D")->SetEnabled(false, false);
    Field(window, "E")->Show(false, false);
    Field(window, "F", false);
    auto* closed = new ClosedView;
    RView::InitFromValues(closed, nullptr, window, {0, 0}, {10, 10}, 4, 4);
    Field(closed, "G1");
    Field(window, "H");
    first->MakeTarget();

    std::vector<std::string> forwards;
    // Four presses from A visit the three other takers and then wrap round to A; going backwards,
    // the first press wraps from A to H.
    for (int i = 0; i < 4; ++i) forwards.push_back(Tab(false));
    EXPECT_EQ(forwards, (std::vector<std::string>{"C1", "C2", "H", "A"}));
    std::vector<std::string> backwards;
    for (int i = 0; i < 4; ++i) backwards.push_back(Tab(true));
    EXPECT_EQ(backwards, (std::vector<std::string>{"H", "C2", "C1", "A"}));
}

TEST_F(TabOrderTest, ATargetThatRefusesToResignKeepsTheTarget) {
    auto* invalid = new InvalidField;
    RView::InitFromValues(invalid, nullptr, window, {0, 0}, {10, 10}, 4, 4);
    invalid->SetWantsTarget(true);
    names.emplace_back(invalid, "invalid");
    // B is free to take the target, so only the refusal of the invalid field can keep it from
    // moving.
    Field(window, "B");
    invalid->MakeTarget();
    EXPECT_EQ(Tab(false), "invalid");
}

TEST_F(TabOrderTest, OtherKeysGoOnToTheView) {
    Field(window, "A")->MakeTarget();
    REvent event(nullptr);
    event.kind = kKeyDownEvent;
    event.character = 'x';
    window->HandleKeyEvent(&event);
    EXPECT_EQ(NameOfTarget(), "A");
}

// Start-up gives the application its own tab order: a Tab that a field passes on up the
// handler chain moves the target on, and around, within the field's window.
TEST_F(TabOrderTest, TheApplicationMovesTheTargetOnATabPassedUpFromAField) {
    application.AddStartupBehaviors();
    Field(window, "elsewhere");
    // This window gets no tab behavior of its own, unlike the fixture's. The field "elsewhere" in
    // the other window must not be reached: the Tab from B has to come back to A.
    TestWindow* plain = MakeWindow(200, 200);
    RView* first = Field(plain, "A");
    RView* second = Field(plain, "B");
    first->MakeTarget();
    REvent event(nullptr);
    event.kind = kKeyDownEvent;
    event.character = 9;
    first->HandleKeyEvent(&event);
    EXPECT_EQ(NameOfTarget(), "B");
    second->HandleKeyEvent(&event);
    EXPECT_EQ(NameOfTarget(), "A");
}

}  // namespace
}  // namespace framework_test
