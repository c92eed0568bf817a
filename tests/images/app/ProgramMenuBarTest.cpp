#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/utilities/UISettings.h"
#include "images/app/ImageApplication.h"
#include "images/documents/CommonDocument.h"
#include "images/views/TarnoView.h"
#include "tests/images/views/ImageViewTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

struct Layout {
    uint8_t layoutBits;
    int16_t plugInMenu;
    int16_t otherPlugInMenu;
};

const Texts kBarWithoutImageWindow = {"&File", "&Edit", "&Plug-ins", "&Window"};
const Texts kBarWithImageWindow = {"&File", "&Edit", "&Image", "&View", "&Plug-ins", "&Window"};

// The program's menu bar as windows coming to the front leave it, in each menu layout.
class ProgramMenuBar : public image_view_test::ImageViewTest,
                       public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        GetUISettings().layoutBits = GetParam().layoutBits;
        ImageViewTest::SetUp();
    }
    // What a window coming to the front does to the main bar (null: no window in front),
    // then the menu set-up.
    void BringToFront(TImageDocument* document) {
        application_->activeWindow =
            document != nullptr ? document->GetView()->GetWindow() : nullptr;
        application_->RebuildMenuBar();
        application_->PrepareMenus();
    }
    static RCommandMenuBar& Bar() { return static_cast<RCommandMenuBar&>(*GetMainMenuBar()); }
    static Texts Titles() {
        Texts titles;
        for (int16_t i = 0; i < Bar().CountTitles(); ++i)
            titles.emplace_back(Bar().GetTitleMenu(i)->title.GetBuffer());
        return titles;
    }
    // How many items of the whole bar, submenus included, read the text (access keys
    // left out).
    static int CountItemsReading(const std::string& text) {
        int count = 0;
        for (int32_t m = 1; m <= Bar().CountMenus(); ++m) {
            const RCommandMenu& menu = *Bar().GetMenuAt(m);
            for (int32_t i = 1; i <= menu.CountItems(); ++i) {
                std::string shown = menu.ItemAt(i)->text.GetBuffer();
                std::erase(shown, '&');
                count += shown == text;
            }
        }
        return count;
    }
    // The Window menu's last items: the documents after their separator.
    static Texts ListedDocuments() {
        const Texts items = Items(RApplication::kWindowMenuID);
        const auto separator = std::find(items.rbegin(), items.rend(), "-");
        return Texts(separator.base(), items.end());
    }
};

// The window's image menus come between Edit and the plug-in menu and Window closes the
// bar, whichever window comes to the front and however often; without an image window in
// front the plug-in menu follows Edit. The plug-in menu is the layout's, filled, and the
// image mode commands are in the bar once.
TEST_P(ProgramMenuBar, ReadsFileEditImageViewPlugInsWindow) {
    const Layout layout = GetParam();
    EXPECT_EQ(application_->GetPlugInMenuID(), layout.plugInMenu);
    TImageDocument& first = ShowDocument(8, 6, "first.bmp");
    TImageDocument& second = ShowDocument(8, 6, "second.bmp");
    for (TImageDocument* front : {&first, &second, static_cast<TImageDocument*>(nullptr), &first}) {
        SCOPED_TRACE(front == nullptr  ? "no image window in front"
                     : front == &first ? "first in front"
                                       : "second in front");
        BringToFront(front);
        const bool imageWindow = front != nullptr;
        EXPECT_EQ(Titles(), imageWindow ? kBarWithImageWindow : kBarWithoutImageWindow);
        EXPECT_EQ(Bar().GetTitleMenu(imageWindow ? 4 : 2)->menuID, layout.plugInMenu);
        EXPECT_EQ(Menu(layout.otherPlugInMenu), nullptr);
        EXPECT_EQ(Items(layout.plugInMenu), (Texts{"-", "[Acquire]", "[Export]", "-", "[Other]"}));
        EXPECT_EQ(CountItemsReading("Image Mode..."), imageWindow ? 1 : 0);
        EXPECT_EQ(CountItemsReading("Repeat Image Mode"), imageWindow ? 1 : 0);
        EXPECT_EQ(ListedDocuments(), (Texts{"first.bmp", "second.bmp"}));
    }
}

// With flat plug-in menus the layout's menu carries Acquire and Export, and choosing
// Acquire there runs it.
TEST_P(ProgramMenuBar, TheLayoutsPlugInMenuCarriesTheFlatItems) {
    const int16_t menu = GetParam().plugInMenu;
    TImageDocument& document = ShowDocument(8, 6);
    application_->GetPreferences().hierarchicalMenus = 0;
    BringToFront(&document);
    application_->BuildFlatPlugInMenus();
    EXPECT_EQ(Items(menu), (Texts{"-", "Acquire", "Export"}));
    const size_t queued = application_->queued.size();
    EXPECT_TRUE(application_->DoMenuCommand(MakeMenuItemCommand(menu, 2)));
    EXPECT_EQ(application_->queued.size(), queued + 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramMenuBar,
                         ::testing::Values(Layout{0, 33, 45}, Layout{2, 45, 33}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.param.layoutBits == 0 ? std::string("First")
                                                               : std::string("Second");
                         });

}  // namespace
