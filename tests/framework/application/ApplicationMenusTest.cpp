#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/menus/RCommandMenuBar.h"
#include "framework/application/RApplication.h"
#include "platform/shell/RPlatformShell.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/framework/application/ApplicationTestSupport.h"

namespace {

using application_test::ApplicationTest;
using Titles = std::vector<std::string>;

constexpr int16_t kImageWindowMenuBar = 200;
constexpr int16_t kImageMenu = 60;
constexpr int16_t kClosingMenuBar = 129;
constexpr int16_t kMissingMenuBar = 4321;

// A window that adds the menus of a bar of its own.
class MenuWindow final : public framework_test::TestWindow {
public:
    bool AddWindowMenus(void* bar) override {
        RMenuBar::AddMenusFromMenuBarResource(*static_cast<RMenuBar*>(bar), kImageWindowMenuBar,
                                              10000);
        return true;
    }
};

// An application with no windows of the platform's: the test chooses the active one.
class BarApplication final : public RApplication {
public:
    BarApplication() : RApplication(new RPlatformShell(nullptr)) {}
    ~BarApplication() override {
        RemoveQueuedItemsFor(nullptr);
    }
    RWindow* GetActiveWindow() override { return active; }
    RWindow* GetFrontWindow() override { return active; }

    using RApplication::secondMenuBarID_;
    RWindow* active = nullptr;
};

Titles TitlesOf(const RCommandMenuBar& bar) {
    Titles titles;
    for (int16_t i = 0; i < bar.CountTitles(); ++i)
        titles.emplace_back(bar.GetTitleMenu(i)->title.GetBuffer());
    return titles;
}

class ApplicationMenus : public ApplicationTest {};

// The bar opens with 'MBAR' 128, goes on with the active window's own menus and closes
// with the second bar; a second bar that cannot be read is dropped and never tried again.
TEST_F(ApplicationMenus, TheWindowsMenusComeBetweenTheMainAndTheSecondBar) {
    MenuWindow window;
    const struct {
        bool withWindow;
        int16_t secondBar;
        Titles titles;
        int16_t secondBarAfter;
    } cases[] = {
        {false, -1, {"&File", "&Edit"}, -1},
        {true, -1, {"&File", "&Edit", "&Image", "&View"}, -1},
        {false, kClosingMenuBar, {"&File", "&Edit", "&Plug-ins", "&Window"}, kClosingMenuBar},
        {true,
         kClosingMenuBar,
         {"&File", "&Edit", "&Image", "&View", "&Plug-ins", "&Window"},
         kClosingMenuBar},
        {true, kMissingMenuBar, {"&File", "&Edit", "&Image", "&View"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.withWindow ? "window, " : "no window, ") + "second bar " +
                     std::to_string(c.secondBar));
        BarApplication application;
        application.active = c.withWindow ? &window : nullptr;
        application.secondMenuBarID_ = c.secondBar;
        RCommandMenuBar bar(false);
        application.InstallWindowMenus(bar);
        EXPECT_EQ(TitlesOf(bar), c.titles);
        EXPECT_EQ(application.secondMenuBarID_, c.secondBarAfter);
    }
}

// Setting the bar up again starts it afresh: no menu is listed or filled twice.
TEST_F(ApplicationMenus, SettingTheBarUpAgainRepeatsNothing) {
    MenuWindow window;
    BarApplication application;
    application.active = &window;
    application.secondMenuBarID_ = kClosingMenuBar;
    RCommandMenuBar bar(true);
    application.SetupMenuBarTitles(bar);
    const int32_t imageItems = bar.FindMenu(kImageMenu)->CountItems();
    application.SetupMenuBarTitles(bar);
    EXPECT_EQ(TitlesOf(bar), (Titles{"&File", "&Edit", "&Image", "&View", "&Plug-ins", "&Window"}));
    EXPECT_EQ(bar.FindMenu(kImageMenu)->CountItems(), imageItems);
    EXPECT_TRUE(bar.IsInstalled());
}

}  // namespace
