/*
 * Plays mouse presses on a drawn toolbar and checks what tracking leaves behind: the current tool,
 * the variant shown, the commands sent and the pixels. Click turns the centre of a tool into a
 * window point and passes it to Press with the mouse steps, which the shared fixture feeds to the
 * tracking loop. The test that holds the button also scripts input for the pop-up menu, whose
 * windows it finds through the menu host.
 */
#include <memory>

#include "framework/toolbars/ToolbarList.h"
#include "platform/menus/PopUpMenus.h"
#include "tests/framework/toolbars/ToolbarTestSupport.h"
#include "tests/support/platform/MenuHostSupport.h"
#include "winsys/control/WinsysControl.h"

namespace toolbar_test {
namespace {

class ToolbarTrackingTest : public ToolbarTest {
protected:
    // The toolbar is drawn once here, so that tests start with its pixels in the native window.
    void SetUp() override {
        ToolbarTest::SetUp();
        host = std::make_unique<test_support::MenuHost>();
        toolbar = AddToolbar(window, 200, {10, 10});
        window->DrawAll({0, 0, 120, 320});
    }
    // The menu host was made after the base set-up, so it goes before the base tear-down.
    void TearDown() override {
        host.reset();
        ToolbarTest::TearDown();
    }
    // The window point at the centre of a tool.
    ShortPoint PointOf(const ToolRecord& tool) const {
        ShortPoint point;
        toolbar->LocalToWindowPoint(CentreOf(tool), &point);
        return point;
    }
    void Click(const ToolRecord& tool, std::vector<MouseStep> steps = {}) {
        const ShortPoint at = PointOf(tool);
        Press(toolbar, at.h, at.v, steps);
    }
    // Folds the tool's pixels into one number. Multiplying by 31 makes the order count, so the
    // same colours in other places normally give another sum. The 10 added to both coordinates is
    // the toolbar's place in the window, and must change with the location used in SetUp.
    uint32_t PixelsOf(const ToolRecord& tool) const {
        uint32_t sum = 0;
        for (int v = tool.frame.top; v < tool.frame.bottom; ++v)
            for (int h = tool.frame.left; h < tool.frame.right; ++h)
                sum = sum * 31 + native->At(h + 10, v + 10);
        return sum;
    }

    std::unique_ptr<test_support::MenuHost> host;
    TToolbarView* toolbar = nullptr;
};

TEST_F(ToolbarTrackingTest, AClickSelectsAModeToolUnlessTheTargetRefuses) {
    // Group 0 holds the tool with the Move variants, then Zoom, then Pan; group 1 holds the Save
    // and Undo buttons.
    Click(ToolAt(toolbar, 0, 1));
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);
    EXPECT_EQ(target.toolClicks, 0) << "a global toolbar asks through the tool list";
    ASSERT_EQ(target.asked.size(), 1u);

    target.answer = ToolTarget::Answer::RefuseSilently;
    // The refusal is raised as a failure from AskNext while the click on Pan is handled, and it
    // must not reach the test.
    Click(ToolAt(toolbar, 0, 2));
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);

    // Dragged off the tool before the release, the press selects nothing.
    target.answer = ToolTarget::Answer::Allow;
    const ShortPoint pan = PointOf(ToolAt(toolbar, 0, 2));
    // The second step moves to 300, 100, and Press adds the release at that same point, outside
    // the tool.
    Press(toolbar, pan.h, pan.v, {{pan.h, pan.v, true, 0}, {300, 100, true, 0}});
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);
}

TEST_F(ToolbarTrackingTest, ACommandButtonSendsItsCommandOnlyWhenEnabled) {
    ToolRecord& save = ToolAt(toolbar, 1, 0);
    save.SetEnabled(false);
    // Redrawn after disabling, so that the sum taken next is that of the disabled look.
    window->DrawAll({0, 0, 120, 320});
    const uint32_t before = PixelsOf(save);
    Click(save);
    EXPECT_TRUE(target.commands.empty());
    EXPECT_EQ(PixelsOf(save), before) << "a disabled button shows nothing pressed";

    save.SetEnabled(true);
    Click(save);
    EXPECT_EQ(target.commands, (std::vector<int32_t>{kCommandSave}));
    EXPECT_GT(application.menuInvalidations, 0);
}

TEST_F(ToolbarTrackingTest, AClickOnTheSelectedToolStepsItsVariants) {
    // The tool has to be current first, because clicking a tool that is not selected selects it
    // instead of stepping it. Three clicks then go from Move to Rotate, to Scale and back to Move.
    SelectToolInToolbars(kMove, true);
    ToolRecord& tool = ToolAt(toolbar, 0, 0);
    Click(tool);
    EXPECT_EQ(tool.data.command, kRotate);
    Click(tool);
    Click(tool);
    EXPECT_EQ(tool.data.command, kMove) << "from the last back to the first";
}

TEST_F(ToolbarTrackingTest, HoldingAToolOpensItsVariantsOnceAndAChoiceBecomesCurrent) {
    ToolRecord& tool = ToolAt(toolbar, 0, 0);
    const ShortPoint at = PointOf(tool);
    int shown = 0;
    // The lambda plays the user while the menu is open: it takes the rectangle in which the second
    // item was last drawn, converts its centre to screen coordinates and clicks there. The second
    // item is kRotate.
    ScriptInput([&] {
        const std::vector<HWND> menus = test_support::MenuHost::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        ++shown;
        EXPECT_TRUE(test_support::MenuHost::SavePng(menus[0], "toolbar-variants.png"));
        const DRAWITEMSTRUCT* second = host->LastDrawn(2);
        ASSERT_NE(second, nullptr);
        const POINT point = test_support::MenuHost::OnScreen(
            menus[0], {(second->rcItem.left + second->rcItem.right) / 2,
                       (second->rcItem.top + second->rcItem.bottom) / 2});
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    });
    // The mouse rests on the tool for two waits of 500 milliseconds. One menu must come of both,
    // although the button is still down after the choice.
    Press(toolbar, at.h, at.v,
          {{at.h, at.v, true, 0}, {at.h, at.v, true, 500}, {at.h, at.v, true, 500}});
    EXPECT_EQ(shown, 1);
    // No input may be left over, which shows that the script was really played.
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_EQ(tool.data.command, kRotate) << "the choice, not stepped by the release";
    EXPECT_EQ(GetCurrentToolCommand(), kRotate);
}

}  // namespace
}  // namespace toolbar_test
