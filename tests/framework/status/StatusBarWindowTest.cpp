/*
 * Checks how the docked status bar sits in the application's frame and what it paints. The fixture
 * adds docking to the status fixture and tells the application the frame's client size, which must
 * happen before the bar is opened. The test then changes that size and expects the bar to follow
 * at the bottom edge.
 */
#include <gtest/gtest.h>

#include "foundation/utilities/UISettings.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "tests/framework/status/StatusBarFixture.h"

namespace framework_test {
namespace {

class StatusBarWindowTest : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        InitDockingUnit();
        RECT inside{};
        GetClientRect(frame, &inside);
        statusApplication.SetFrameClientSize(static_cast<int16_t>(inside.right),
                                             static_cast<int16_t>(inside.bottom));
    }
    void TearDown() override {
        StatusBarTest::TearDown();
        // The dock manager goes last, after the base teardown has deleted the status bar that was
        // docked.
        FreeDockManager();
    }
};

// Docked, the bar spans the frame's client width and follows it; what its views leave is
// the button face, and the progress part stays hidden until a task shows it.
TEST_F(StatusBarWindowTest, TheDockedBarSpansTheBandOnItsOwnBackground) {
    // Colour parts have 16 bits here, so 0xC0C0 shows up as 0xC0 in the pixels read below. It is
    // set before the bar is opened and drawn.
    GetUISettings().colors[0] = {0xC0C0, 0xC0C0, 0xC0C0};
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(static_cast<RDockableWindow*>(bar)->IsDocked());
    RECT inside{};
    GetClientRect(frame, &inside);
    EXPECT_EQ(bar->GetSize().h, inside.right);
    EXPECT_EQ(bar->GetLocation().v + bar->GetSize().v, inside.bottom) << "at the bottom";
    for (const char* part : {"PBAR", "PERC"}) {
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(part[i]);
        RView* view = bar->FindSubview(code);
        ASSERT_NE(view, nullptr) << part;
        EXPECT_FALSE(view->IsShown()) << part;
    }
    bar->Invalidate();
    bar->UpdateNow();
    KeepPicture(bar, "status-bar-docked");
    const int width = static_cast<int>(inside.right);
    // These points lie to the right of the status text, where the hidden progress views leave the
    // background visible.
    for (int x : {400, 520, 600, width - 2})
        EXPECT_EQ(PixelAt(bar, x, 12), 0xC0C0C0u) << "the background at " << x;
    EXPECT_EQ(PixelAt(bar, 100, 12), 0xFFFFFFu) << "the status text's own background";

    // Both directions change, so the bar must widen by 120 and also move its bottom edge down by
    // 10.
    statusApplication.SetFrameClientSize(static_cast<int16_t>(width + 120),
                                         static_cast<int16_t>(inside.bottom + 10));
    EXPECT_EQ(bar->GetSize().h, width + 120) << "a wider frame widens the bar";
    EXPECT_EQ(bar->GetLocation().v + bar->GetSize().v, inside.bottom + 10);
    // The height stays as it was, so this step shows that a change of width alone is enough to
    // resize the bar.
    statusApplication.SetFrameClientSize(static_cast<int16_t>(width - 200),
                                         static_cast<int16_t>(inside.bottom + 10));
    EXPECT_EQ(bar->GetSize().h, width - 200) << "a narrower one narrows it at the same height";
}

}  // namespace
}  // namespace framework_test
