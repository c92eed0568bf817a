/*
 * Checks a tab view against the program's own data file. The fixture puts that file at the head of
 * the resource chain and opens a plain window for the views. One test builds a tab row for three
 * settings of arrows and option bits and measures the strip and the arrows; the other fetches a
 * cursor and a picture.
 */
#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TTabsView.h"
#include "framework/views/ViewCodes.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "tests/framework/TemplateWindowSupport.h"

namespace framework_test {
namespace {

// The program's own resources: the tab rows, the number arrows' cursor and the texture.
class ProgramTabRowsTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        program = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program, nullptr);
        // The link is set before the file becomes current, so the chain runs from the program's
        // file on to the one that was current until now.
        program->SetNextFile(GetCurrentResourceFile());
        SetCurrentResourceFile(program);
        window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {120, 360});
    }
    void TearDown() override {
        // The fixture's file becomes current again before the program's file is closed, or the
        // current file would be a closed one.
        SetCurrentResourceFile(resources);
        CloseResourceFile(program);
        TemplateWindowTest::TearDown();
    }

    RResourceFile* program = nullptr;
    RWindow* window = nullptr;
};

TEST_F(ProgramTabRowsTest, EachRowHoldsItsStripAndItsArrowsAtTheTabViewsWidth) {
    struct Case {
        bool arrows;
        uint16_t optionBits;
        int32_t stripLeft;
    };
    // The strip moves in by 20 only with both the arrows and option bits of 4; with either missing
    // it stays at 0. The trace numbers come out as 1, 9 and 8.
    for (const Case c : {Case{true, 0, 0}, Case{true, 4, 20}, Case{false, 4, 0}}) {
        SCOPED_TRACE(c.optionBits * 2 + (c.arrows ? 1 : 0));
        GetUISettings().optionBits = c.optionBits;
        auto* tabs = new TTabsView;
        RView::InitFromValues(tabs, nullptr, window, {10, 10}, {26, 320}, RView::kStoredLength,
                              RView::kStoredLength);
        tabs->SetArrows(c.arrows);
        tabs->FinishCreate(nullptr);
        RView* strip = tabs->GetTabStrip();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetLocation().h, c.stripLeft);
        EXPECT_EQ(strip->GetSize().v, 26);
        RView* right = tabs->FindSubview(MakeCode("RGHT"));
        EXPECT_EQ(right != nullptr, c.arrows);
        EXPECT_EQ(tabs->FindSubview(MakeCode("LEFT")) != nullptr, c.arrows);
        for (RView* view : {tabs->FindSubview(MakeCode("LEFT")), right}) {
            auto* arrow = dynamic_cast<RIcon*>(view);
            if (!c.arrows) continue;
            ASSERT_NE(arrow, nullptr) << "an arrow is an icon view";
            EXPECT_EQ(arrow->GetHitEventNumber(), TTabsView::kIconHitEvent);
            EXPECT_NE(arrow->GetIconKey(), 0) << "its icon is in the program";
        }
        if (right != nullptr) {
            // The corner passes through the root's coordinates, so the check holds however many
            // views lie between the arrow and the tab view. A left edge of at least 300 and a
            // right edge of at most 320 leave the arrow 20 pixels at most.
            LongPoint corner{0, 0};
            right->LocalToRoot(&corner);
            tabs->RootToLocal(&corner);
            EXPECT_EQ(corner.h + right->GetSize().h <= 320, true) << "inside the tab view";
            EXPECT_GE(corner.h, 320 - 20) << "at its right edge";
        }
        for (const char* title : {"first", "second"}) {
            int32_t id = -1;
            tabs->AddTabButton(&id, -1, RString63(title), true, false);
        }
        EXPECT_EQ(tabs->GetTabCount(), 2);
        delete tabs;
    }
}

TEST_F(ProgramTabRowsTest, TheCursorAndTheTexturePictureAreThere) {
    EXPECT_NE(GetResource(MakeCode("CURS"), 5), nullptr);
    std::unique_ptr<ROffscreenBitmap> texture(NewOffscreenBitmap());
    // The picture is asked of the program's file directly, while the cursor above is looked up
    // with no file named.
    ROffscreenBitmap::LoadImageResource(texture.get(), program, kPictureResourceType, 3800);
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    texture->GetSize(&width, &height, &depth);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
}

}  // namespace
}  // namespace framework_test
