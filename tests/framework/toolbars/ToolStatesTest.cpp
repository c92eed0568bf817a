#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "framework/toolbars/ButtonCommands.h"
#include "framework/toolbars/ToolStates.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/toolbars/ToolbarResource.h"
#include "tests/framework/toolbars/ToolbarTestSupport.h"

namespace toolbar_test {
namespace {

// The menu commands of slots 0..: a pattern that puts every kind on both sides of the
// first word's end.
int16_t MenuCommandOf(uint32_t slot) {
    switch (slot % 4) {
        case 0:
            return kModeToolWhenEnabled;
        case 1:
            return kModeToolAlways;
        default:
            return static_cast<int16_t>(100 + slot % 3);
    }
}

// Menus that enable one command, and count the questions.
int32_t gEnabledCommand = 101;
int gQuestions = 0;
bool AskMenus(int32_t command) {
    ++gQuestions;
    return command == gEnabledCommand;
}

class ToolStatesTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSlots = 130;

    void SetUp() override {
        gEnabledCommand = 101;
        gQuestions = 0;
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            ASSERT_EQ(states_.AddSlot(), slot);
            states_.SetMenuCommand(slot, MenuCommandOf(slot));
        }
    }
    // One set-up in the program's update; before it runs between the reset and the
    // buttons following the menus. The slots whose state changed.
    std::set<uint32_t> RunSetUp(const std::function<void()>& during = [] {}) {
        states_.SaveAndReset();
        during();
        commands_.BeginUpdate();
        states_.FollowMenuCommands();
        commands_.EndUpdate();
        std::set<uint32_t> changed;
        states_.ForEachChanged([&](uint32_t slot) { changed.insert(slot); });
        return changed;
    }

    ButtonCommands commands_{AskMenus};
    ToolStates states_{commands_};
};

TEST_F(ToolStatesTest, TheSetUpResetsFollowsTheMenusAndReportsOnlyChanges) {
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        EXPECT_TRUE(states_.IsEnabled(slot)) << "a new tool starts enabled";
        states_.SetOn(slot, slot % 5 == 0);
    }
    // Slot 66's button is enabled by hand during the set-up, which its menus override.
    const std::set<uint32_t> changed = RunSetUp([&] {
        states_.SetEnabled(66, true);
        states_.SetEnabled(64, true);
    });
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        const int16_t menu = MenuCommandOf(slot);
        const bool enabled = menu == kModeToolAlways || menu == 101 || slot == 64;
        EXPECT_EQ(states_.IsEnabled(slot), enabled) << slot;
        EXPECT_FALSE(states_.IsOn(slot)) << slot;
        EXPECT_EQ(changed.count(slot) == 1, !enabled || slot % 5 == 0) << slot;
    }
    // The same set-up again changes nothing; a tool told otherwise is the one change.
    EXPECT_EQ(RunSetUp([&] {
                  states_.SetEnabled(64, true);
                  states_.SetOn(129, true);
              }),
              std::set<uint32_t>{129});
}

TEST_F(ToolStatesTest, ButtonsFollowChangedAnswersAndCommandsAskingEachCommandOncePerUpdate) {
    RunSetUp();
    gQuestions = 0;
    EXPECT_TRUE(RunSetUp().empty());
    EXPECT_EQ(gQuestions, 3) << "one question for each of the three commands";

    // The menus enable another command: its buttons follow, the others fall back.
    gEnabledCommand = 100;
    const std::set<uint32_t> changed = RunSetUp();
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        const int16_t menu = MenuCommandOf(slot);
        if (menu < 100) continue;
        EXPECT_EQ(states_.IsEnabled(slot), menu == 100) << slot;
        EXPECT_EQ(changed.count(slot) == 1, menu != 102) << slot;
    }
    // A button switched to another command, a mode tool made a button and a button made
    // a tool that is always enabled: each follows its new kind.
    states_.SetMenuCommand(70, 100);
    states_.SetMenuCommand(68, 100);
    states_.SetMenuCommand(74, kModeToolAlways);
    EXPECT_EQ(RunSetUp(), (std::set<uint32_t>{68, 70, 74}));
    EXPECT_TRUE(states_.IsEnabled(68) && states_.IsEnabled(70) && states_.IsEnabled(74));

    // A command no button holds any more is not asked about.
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        if (MenuCommandOf(slot) == 101) states_.SetMenuCommand(slot, kModeToolAlways);
    gQuestions = 0;
    RunSetUp();
    EXPECT_EQ(gQuestions, 2);
}

using ToolbarStatesTest = ToolbarTest;

TEST_F(ToolbarStatesTest, ASetUpRedrawsOnlyTheToolsThatChangedAlsoPastTheFirstWord) {
    auto* toolbar = new TToolbarView;
    RView::InitFromValues(toolbar, nullptr, window, {0, 0}, {21, 300}, RView::kStoredLength,
                          RView::kStoredLength);
    toolbar->FinishCreate(nullptr);
    // 70 mode tools in rows of 10, and an empty variants tool that leaves a slot unused.
    const auto entry = [&](int16_t command) {
        toolbar->AddEntry(command, 0, RString31("t"), kModeToolAlways, 0, nullptr, -1);
    };
    for (int16_t i = 0; i < 70; ++i) {
        entry(static_cast<int16_t>(9000 + i));
        if (i == 35) {
            entry(kBeginVariantsEntry);
            entry(kEndVariantsEntry);
        }
        if (i % 10 == 9) entry(kEndGroupEntry);
    }
    toolbar->FitToOrientation(2);
    ASSERT_EQ(toolbar->CountCommands(), 70);
    const ToolRecord& last = ToolAt(toolbar, 6, 9);
    ASSERT_EQ(last.data.command, 9069);

    const auto setUp = [&](bool lastOn) {
        native->invalid.clear();
        PrepareToolbarsForMenuSetup();
        if (lastOn) SetToolStateInToolbars(9069, true, true);
        UpdateToolbarsAfterMenuSetup();
        return native->invalid;
    };
    setUp(false);
    EXPECT_TRUE(setUp(false).empty()) << "nothing changed";
    const auto redrawn = setUp(true);
    ASSERT_EQ(redrawn.size(), 1u);
    ShortRect frame;
    toolbar->LocalToWindowRect(
        {last.frame.top, last.frame.left, last.frame.bottom, last.frame.right}, &frame);
    EXPECT_EQ(redrawn[0], frame);
    EXPECT_TRUE(last.IsOn());
    EXPECT_EQ(setUp(false).size(), 1u) << "turned off again";
}

}  // namespace
}  // namespace toolbar_test
