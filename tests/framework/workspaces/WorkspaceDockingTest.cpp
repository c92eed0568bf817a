/*
 * Checks that a workspace brings back the docking of toolbars: their sides, places and visibility.
 * The fixture builds three Toolbar windows, docks them and notes where they ended up; a test
 * captures this state, calls Rearrange to disturb it, applies the workspace and calls
 * ExpectCaptured. The bars belong to the fixture and join the dock manager as they are built, so
 * they must be destroyed before it is freed.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "tests/framework/workspaces/WorkspaceFixture.h"

namespace workspace_test {
namespace {

// A toolbar window over memory windows that keeps the size it was given.
class Toolbar : public RDockableWindow {
public:
    // The frame is given as top, left, bottom, right, so a bar is 30 high and width across.
    Toolbar(const char* title, int16_t width) : width_(width) {
        SetTitle(RString63(title));
        SetDeterminers(kStoredLength, kStoredLength);
        StoreFrame({0, 0, 30, width});
        SetNormalBounds({0, 0, 30, width});
    }
    // The native window lives in memory, so no real window is made. It takes the title already set
    // by the constructor.
    void CreateNativeWindow() override {
        auto* native = new MemoryNativeWindow(width_, 30);
        native->SetTitle(spec_.title);
        nativeWindow_ = native;
    }
    // The proposed length is ignored, so docking on another side does not change the answer.
    void GetPreferredSize(int32_t, ShortPoint* size, bool) override { *size = {width_, 30}; }

private:
    int16_t width_;
};

class WorkspaceDockingTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        GetUISettings().modernShell = 1;
        InitDockingUnit();
        app.SetFrameClientSize(500, 400);
        // Windows join the dock manager when built.
        for (const auto& [title, width] :
             {std::pair{"Tools", 200}, {"Shapes:Basic", 60}, {"Status", 300}})
            bars.push_back(std::make_unique<Toolbar>(title, static_cast<int16_t>(width)));
        for (auto& bar : bars) bar->Show(true, true);
        // Tools is not docked by hand and stays on the top side, which ExpectCaptured relies on.
        DockWindowAt(&shapes(), kDockLeft, true);
        DockWindowAt(&status(), kDockBottom, true);
        tools().Show(false, true);
        // Read after the last docking and hiding, since each of these can move the other bars.
        statusPlace = status().GetLocation();
        shapesPlace = shapes().GetLocation();
    }
    void TearDown() override {
        // The bars go while the dock manager still exists; the shell setting is put back only
        // after both are gone.
        bars.clear();
        FreeDockManager();
        GetUISettings().modernShell = 0;
        WorkspaceTest::TearDown();
    }
    // Every bar somewhere else than captured.
    void Rearrange() {
        tools().Show(true, true);
        DockWindowAt(&shapes(), kDockRight, true);
        DockWindowAt(&status(), kDockFloating, true);
    }
    void ExpectCaptured() {
        EXPECT_FALSE(tools().IsShown());
        // Rearrange only shows this bar, so its side must be kept through hiding, showing and
        // restoring.
        EXPECT_EQ(tools().GetDockSide(), kDockTop) << "hidden, it keeps its side";
        EXPECT_TRUE(shapes().IsShown());
        EXPECT_EQ(shapes().GetDockSide(), kDockLeft);
        EXPECT_EQ(status().GetDockSide(), kDockBottom);
        EXPECT_EQ(status().GetLocation(), statusPlace);
        EXPECT_EQ(shapes().GetLocation(), shapesPlace);
    }

    std::vector<std::unique_ptr<Toolbar>> bars;
    // The positions follow the order in which SetUp builds the bars.
    Toolbar& tools() { return *bars[0]; }
    Toolbar& shapes() { return *bars[1]; }
    Toolbar& status() { return *bars[2]; }
    LongPoint statusPlace;
    LongPoint shapesPlace;
};

TEST_F(WorkspaceDockingTest, SavedWorkspacesRestoreTheDocking) {
    RWorkspaceDock* workspace = manager.CreateWorkspace(RString31("Bars"), kWorkspaceAllWindows);
    const std::string dock(reinterpret_cast<const char*>(workspace->dockText.GetBytes()),
                           static_cast<size_t>(workspace->dockText.GetLength()));
    // The bar is titled "Shapes:Basic", but the text names it by the part before the colon. The
    // text also leaves out its own "dock" tag, which is added when the section is written.
    EXPECT_NE(dock.find("\"Shapes\""), std::string::npos) << dock;
    EXPECT_EQ(dock.find("dock"), std::string::npos) << "the text inside the block";

    Rearrange();
    workspace->Apply(kWorkspaceFreeWindows, nullptr);
    ExpectCaptured();

    // Through the stored text, and only for the kinds that take the frame's windows.
    const std::string text = Written([&](RStream& s) {
        manager.WriteSection(s, RWorkspaceManager::kUserSectionTag,
                             const_cast<PointerList&>(manager.GetUserList()));
    });
    EXPECT_LT(text.find("vers"), text.find("dock {"));
    RWorkspaceManager copy(RWorkspaceManager::kTemporaryMenu);
    // The first four characters are the tag "wkmg"; the reader expects the text from its opening
    // brace.
    ReadUserSection(copy, text.substr(4));
    RWorkspaceDock* read = copy.GetUserList().FirstObject<RWorkspaceDock>();
    ASSERT_NE(read, nullptr);
    Rearrange();
    // Applying document windows alone must leave the bars as Rearrange put them, so Shapes is
    // still on the right. Applying all windows then restores them.
    read->Apply(kWorkspaceDocumentWindows, nullptr);
    EXPECT_EQ(shapes().GetDockSide(), kDockRight);
    read->Apply(kWorkspaceAllWindows, nullptr);
    ExpectCaptured();
}

TEST_F(WorkspaceDockingTest, SystemPalettesKeepTheDockingOverTheNextStart) {
    RMemoryStream preferences;
    // No factory workspaces were loaded, so already this first write captures the current state.
    manager.WriteTo(preferences);  // captures "System Palettes"
    Rearrange();
    EXPECT_TRUE(manager.ApplySystemPalettes());
    ExpectCaptured();
}

}  // namespace
}  // namespace workspace_test
