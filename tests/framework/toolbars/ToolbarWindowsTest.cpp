#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/toolbars/ToolCommandList.h"
#include "framework/toolbars/ToolbarList.h"
#include "tests/framework/toolbars/ToolbarTestSupport.h"

namespace toolbar_test {
namespace {

// Toolbar windows from the program's template 10000 over the tests' tool sets.
class ToolbarWindowsTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        data = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(data, nullptr);
        resources->SetNextFile(data);
        InitDockingUnit();
    }
    void TearDown() override {
        FreeDetachedToolbars();
        while (DockManager* manager = GetDockManager()) {
            if (manager->GetWindows().Count() == 0) break;
            delete manager->WindowAt(1);
        }
        FreeDockManager();
        resources->SetNextFile(nullptr);
        CloseResourceFile(data);
        ToolbarTest::TearDown();
    }

    RResourceFile* data = nullptr;
};

TEST_F(ToolbarWindowsTest, ASecondWindowOfAToolSetIsFreedAndItsToolbarSwapsIn) {
    std::unique_ptr<ToolCommandList> free(OpenToolbarWindow(200));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetFirstModeTool(), kMove);
    EXPECT_TRUE(free->Contains(kUndoButton));
    ASSERT_EQ(GetDockManager()->GetWindows().Count(), 1);
    RDockableWindow* window = GetDockManager()->WindowAt(1);
    EXPECT_EQ(window->GetDockSide(), kDockTop);
    EXPECT_FALSE(window->IsShown()) << "palettes are shown by the user's choice";
    TToolbarView* freeBar = FindToolbarByID(200);
    ASSERT_NE(freeBar, nullptr);
    EXPECT_FALSE(freeBar->IsVertical()) << "laid out for the top band it docked at";
    EXPECT_EQ(freeBar->GetSize().v, TToolbarView::kToolHeight);
    EXPECT_EQ(freeBar->GetWindowView(), window);

    // The same tool set: the window goes, the toolbar stays listed outside any window.
    std::unique_ptr<ToolCommandList> text(OpenToolbarWindow(201));
    EXPECT_TRUE(text->Contains(kText));
    EXPECT_EQ(GetDockManager()->GetWindows().Count(), 1);
    TToolbarView* textBar = FindToolbarByID(201);
    ASSERT_NE(textBar, nullptr);
    EXPECT_EQ(textBar->GetSuperview(), nullptr);

    // Once the set's window shows, the other toolbar takes the shown one's place.
    window->Show(true, false);
    ActivateToolbarByID(201);
    EXPECT_EQ(textBar->GetWindowView(), window);
    EXPECT_EQ(freeBar->GetSuperview(), nullptr);
    RString63 title;
    window->GetTitle(&title);
    EXPECT_STREQ(title.GetBuffer(), "Modeling:Text");

    // The toolbar left outside is freed and leaves the list; the shown one stays.
    FreeDetachedToolbars();
    EXPECT_EQ(FindToolbarByID(200), nullptr);
    EXPECT_EQ(FindToolbarByID(201), textBar);
    EXPECT_EQ(GetToolbarList().Count(), 1);
}

}  // namespace
}  // namespace toolbar_test
