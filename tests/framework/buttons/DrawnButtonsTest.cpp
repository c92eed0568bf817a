/*
 * Checks the drawn buttons and the hidden pop-up of a template window by reading pixels, control
 * state and the events sent. The fixture sets known interface colors before it opens the window,
 * and Edges redraws and samples a button's left edge and bottom row. Keys go directly to a button,
 * while the pop-up is driven by scripted input that is prepared before its menu opens.
 */
#include <memory>
#include <vector>

#include "foundation/menus/MenuItemList.h"
#include "foundation/utilities/UISettings.h"
#include "framework/buttons/RHiddenPopupView.h"
#include "framework/buttons/TNonPlatformButton.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// Five different grays, so that a sampled pixel shows which of the colors was used to draw it.
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kLight = 0xE0E0E0;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDarkShadow = 0x404040;
constexpr uint32_t kFace = 0xC0C0C0;

RGB16 Color16(uint32_t rgb) {
    // Multiplying by 0x101 repeats the byte in both halves of the 16-bit value, so 0xC0 becomes
    // 0xC0C0 and 0xFF becomes 0xFFFF, the full range.
    return {static_cast<uint16_t>((rgb >> 16) * 0x101),
            static_cast<uint16_t>((rgb >> 8 & 0xFF) * 0x101),
            static_cast<uint16_t>((rgb & 0xFF) * 0x101)};
}

class DrawnButtonsTest : public TemplateWindowTest {
protected:
    DrawnButtonsTest() : TemplateWindowTest("buttons.rsrc") {}
    void SetUp() override {
        TemplateWindowTest::SetUp();
        UISettings& settings = GetUISettings();
        settings.threeDLook = 1;
        settings.colors[0] = settings.colors[1] = Color16(kFace);
        settings.colors[2] = Color16(kHighlight);
        settings.colors[3] = Color16(kShadow);
        settings.colors[4] = Color16(kDarkShadow);
        settings.colors[5] = Color16(kLight);
        window = OpenTemplate(530);
    }
    // The outer and inner ring's left column, a few rows down, and the outline's bottom row.
    std::vector<uint32_t> Edges(const char* code) {
        LongRect frame;
        Item<RView>(window, code)->GetFrame(&frame);
        // Draws what is still waiting to be drawn; without it the pixels could show the state
        // before the last change.
        window->UpdateNow();
        const int x = frame.left;
        const int y = frame.top;
        // The rings start one pixel inside the frame, so x + 1 is the outer and x + 2 the inner
        // one. The frame's bottom is exclusive, hence the last row is bottom - 1.
        return {PixelAt(window, x + 1, y + 4), PixelAt(window, x + 2, y + 4),
                PixelAt(window, x + 20, frame.bottom - 1)};
    }

    RWindow* window = nullptr;
};

TEST_F(DrawnButtonsTest, ButtonsDrawRaisedAndPushedWithOneOrTwoRings) {
    auto* two = Item<TNonPlatformButton>(window, "TWO ");
    auto* one = Item<TNonPlatformButton>(window, "ONE ");
    EXPECT_TRUE(two->HasDoubleBevel());
    EXPECT_FALSE(one->HasDoubleBevel()) << "template value 1";
    EXPECT_EQ(two->GetShortcut(), 'A');
    EXPECT_EQ(Edges("TWO "), (std::vector<uint32_t>{kHighlight, kLight, 0}));
    // Only the outer ring is compared, because this button has no second one.
    EXPECT_EQ(Edges("ONE ")[0], kHighlight);
    Snapshot(window, "drawn-buttons-raised");

    two->SetHilite(1, true);
    one->SetHilite(1, true);
    // Pushed, the left edge turns from light to dark in both rings, while the outline stays black.
    // The single ring uses the plain shadow, not the darker one.
    EXPECT_EQ(Edges("TWO "), (std::vector<uint32_t>{kDarkShadow, kShadow, 0}));
    EXPECT_EQ(Edges("ONE ")[0], kShadow);
    Snapshot(window, "drawn-buttons-pushed");
    two->SetHilite(0, true);
    EXPECT_EQ(Edges("TWO ")[0], kHighlight);
}

TEST_F(DrawnButtonsTest, TitlesFillTheFaceAndFollowAnIcon) {
    LongRect frame;
    auto* bare = Item<TNonPlatformButton>(window, "BARE");
    bare->GetFrame(&frame);
    const int middleX = (frame.left + frame.right) / 2;
    const int middleY = (frame.top + frame.bottom) / 2;
    window->UpdateNow();
    EXPECT_NE(PixelAt(window, middleX, middleY), kFace) << "no title: frame and bevel only";
    Item<TNonPlatformButton>(window, "TWO ")->GetFrame(&frame);
    // Four pixels in from the corner lies past the outline and both rings, so this is the bare
    // face.
    EXPECT_EQ(PixelAt(window, frame.left + 4, frame.top + 4), kFace);

    auto* icon = Item<TNonPlatformButton>(window, "ICON");
    EXPECT_EQ(icon->GetTextOffset().h, 22) << "right of a 16-pixel icon at 4, plus 2";
    EXPECT_EQ(icon->GetShortcut(), 'N') << "taken from its text";
    // The shortcut now belongs to the button alone; the text inside no longer has one.
    EXPECT_EQ(Item<RControl>(icon, "TEXT")->GetShortcut(), 0);
}

TEST_F(DrawnButtonsTest, SpaceReturnAndEnterClickAButton) {
    auto* two = Item<TNonPlatformButton>(window, "TWO ");
    EventSpy spy(two);
    // Space, Return (13) and Enter (3) each send event 3, while 'a' and Tab (9) send nothing.
    for (uint16_t key : {uint16_t{' '}, uint16_t{13}, uint16_t{3}, uint16_t{'a'}, uint16_t{9}}) {
        TypedKey typed(key);
        two->DoKeyEvent(&typed.event);
    }
    EXPECT_EQ(spy.events, (std::vector<int32_t>{3, 3, 3}));
}

TEST_F(DrawnButtonsTest, TheHiddenPopUpSendsEventZeroWithOrWithoutAChoice) {
    auto* popup = Item<RHiddenPopupView>(window, "POP ");
    ASSERT_EQ(popup->GetItems().Count(), 2);
    EventSpy spy(popup);
    // Prepares the keys ahead of time, since MouseDown returns only after the menu has closed.
    // Each step copies its key because it runs after this loop has ended.
    const auto press = [](std::vector<int> keys) {
        for (int key : keys)
            ScriptInput([key] {
                InjectKey(key, true);
                InjectKey(key, false);
            });
    };
    // The first Down selects item 1 and the second item 2, which Return then chooses.
    press({VK_DOWN, VK_DOWN, VK_RETURN});
    popup->MouseDown({10, 10}, nullptr, nullptr);
    EXPECT_EQ(popup->GetChosenItem(), 2);
    press({VK_ESCAPE});
    popup->MouseDown({10, 10}, nullptr, nullptr);
    // Cancelling replaces the earlier choice of 2 with 0, and the event is still sent, so a
    // receiver has to look at the chosen item to tell the two apart.
    EXPECT_EQ(popup->GetChosenItem(), 0);
    EXPECT_EQ(spy.events, (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace framework_test
