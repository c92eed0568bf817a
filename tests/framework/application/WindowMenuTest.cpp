#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "framework/application/RApplication.h"
#include "framework/documents/RDocument.h"
#include "platform/shell/RPlatformShell.h"
#include "tests/framework/application/ApplicationTestSupport.h"

namespace {

using application_test::ApplicationTest;

// An application whose windows are none of the platform's.
class MenuApplication final : public RApplication {
public:
    MenuApplication() : RApplication(new RPlatformShell(nullptr)) {}
    ~MenuApplication() override {
        RemoveQueuedItemsFor(nullptr);
    }
    RWindow* GetActiveWindow() override { return nullptr; }
    RWindow* GetFrontWindow() override { return nullptr; }
};

class TitledDocument final : public RDocument {
public:
    explicit TitledDocument(const char* title) { SetTitle(RString255(title)); }
};

class WindowMenu : public ApplicationTest {};

// The documents follow the menu's own items after a separator, in the order they came, and
// leave it again when they go.
TEST_F(WindowMenu, ListsTheDocumentsAfterASeparatorAndFollowsThem) {
    MenuApplication application;
    const std::vector<std::string> own = MenuItems(RApplication::kWindowMenuID);
    ASSERT_FALSE(own.empty());
    auto alpha = std::make_unique<TitledDocument>("Alpha");
    auto beta = std::make_unique<TitledDocument>("Beta");
    application.PrepareMenus();
    std::vector<std::string> listed = own;
    listed.insert(listed.end(), {"-", "Alpha", "Beta"});
    EXPECT_EQ(MenuItems(RApplication::kWindowMenuID), listed);

    // Up to date, the menu is not built again.
    application.PrepareMenus();
    EXPECT_EQ(MenuItems(RApplication::kWindowMenuID), listed);

    alpha.reset();
    application.PrepareMenus();
    listed = own;
    listed.insert(listed.end(), {"-", "Beta"});
    EXPECT_EQ(MenuItems(RApplication::kWindowMenuID), listed);
    beta.reset();
    application.PrepareMenus();
    EXPECT_EQ(MenuItems(RApplication::kWindowMenuID), own);
}

}  // namespace
