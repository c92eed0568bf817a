#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/utilities/UISettings.h"
#include "images/app/ImageApplication.h"
#include "images/commands/ImageCommands.h"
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
    // then the menu set-up of the application and the document in front.
    void BringToFront(TImageDocument* document) {
        application_->activeWindow =
            document != nullptr ? document->GetView()->GetWindow() : nullptr;
        application_->RebuildMenuBar();
        DisableAllMenuItems();
        application_->PrepareMenus();
        if (document != nullptr) document->PrepareMenus();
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

// With flat plug-in menus the layout's menu carries Acquire and Export, enabled, and they
// outlast the new bar of every window coming to the front: Acquire runs from the
// application, Export from the document in front.
TEST_P(ProgramMenuBar, TheLayoutsPlugInMenuCarriesTheFlatItems) {
    const int16_t menu = GetParam().plugInMenu;
    ASSERT_GT(application_->GetAcquirePlugIns().Count(), 0);
    ASSERT_GT(application_->GetExportPlugIns().Count(), 0);
    application_->GetPreferences().hierarchicalMenus = 0;
    application_->BuildFlatPlugInMenus();
    TImageDocument& first = ShowDocument(8, 6, "first.bmp");
    TImageDocument& second = ShowDocument(8, 6, "second.bmp");
    for (TImageDocument* front : {&first, &second, &first}) {
        SCOPED_TRACE(front == &first ? "first in front" : "second in front");
        BringToFront(front);
        EXPECT_EQ(Items(menu), (Texts{"-", "Acquire", "Export"}));
        ASSERT_EQ(Menu(menu)->CountItems(), 3);
        EXPECT_TRUE(Menu(menu)->ItemAt(2)->enabled);
        EXPECT_TRUE(Menu(menu)->ItemAt(3)->enabled);
        EXPECT_EQ(Menu(TImageApplication::kAcquireMenuID), nullptr);

        const size_t queued = application_->queued.size();
        EXPECT_TRUE(application_->DoMenuCommand(MakeMenuItemCommand(menu, 2)));
        EXPECT_EQ(application_->queued.size(), queued + 1);
        EXPECT_TRUE(front->DoMenuCommand(MakeMenuItemCommand(menu, 3)));
        ASSERT_EQ(application_->queued.size(), queued + 2);
        // The export command belongs to its document, which goes before the application.
        std::unique_ptr<RCommandBase> exported(application_->queued.back());
        application_->queued.pop_back();
        EXPECT_NE(dynamic_cast<TExportCommand*>(exported.get()), nullptr);
    }
}

// The Image menu's Acquire... and Export... are enabled while their plug-ins exist and post
// what the plug-in menu's items post.
TEST_P(ProgramMenuBar, TheImageMenusAcquireAndExportWorkAsThePlugInItems) {
    constexpr int16_t kImageMenu = 60;
    TImageDocument& document = ShowDocument(8, 6, "first.bmp");
    BringToFront(&document);
    ASSERT_EQ(Menu(kImageMenu)->ItemAt(1)->command, kCommandAcquire);
    ASSERT_EQ(Menu(kImageMenu)->ItemAt(2)->command, kCommandExport);
    EXPECT_TRUE(Menu(kImageMenu)->ItemAt(1)->enabled);
    EXPECT_TRUE(Menu(kImageMenu)->ItemAt(2)->enabled);
    const size_t queued = application_->queued.size();
    EXPECT_TRUE(application_->DoMenuCommand(kCommandAcquire));
    ASSERT_EQ(application_->queued.size(), queued + 1);
    EXPECT_NE(dynamic_cast<TAcquireCommand*>(application_->queued.back()), nullptr);
    EXPECT_TRUE(document.DoMenuCommand(kCommandExport));
    ASSERT_EQ(application_->queued.size(), queued + 2);
    EXPECT_NE(dynamic_cast<TExportCommand*>(application_->queued.back()), nullptr);
    for (size_t i = queued; i < application_->queued.size(); ++i) delete application_->queued[i];
    application_->queued.resize(queued);

    // Without plug-ins of their kinds both are disabled.
    std::vector<std::pair<PointerList*, void*>> kept;
    for (PointerList* list :
         {&application_->GetAcquirePlugIns(), &application_->GetExportPlugIns()})
        while (list->Count() > 0) {
            kept.emplace_back(list, list->At(1));
            list->RemoveAt(1);
        }
    BringToFront(&document);
    EXPECT_FALSE(Menu(kImageMenu)->ItemAt(1)->enabled);
    EXPECT_FALSE(Menu(kImageMenu)->ItemAt(2)->enabled);
    for (auto [list, plugIn] : kept) list->Append(plugIn);
}

// Edit ends with Preferences..., enabled; New stays disabled while the application makes
// no new documents.
TEST_P(ProgramMenuBar, PreferencesIsInTheEditMenuAndNewWaitsForDocuments) {
    constexpr int16_t kFileMenu = 2;
    constexpr int16_t kEditMenu = 3;
    BringToFront(nullptr);
    const Texts edit = Items(kEditMenu);
    ASSERT_GE(edit.size(), 2u);
    EXPECT_EQ(edit[edit.size() - 2], "-");
    EXPECT_EQ(edit.back(), "Pr&eferences...");
    const RCommandMenu& editMenu = *Menu(kEditMenu);
    EXPECT_EQ(editMenu.ItemAt(editMenu.CountItems())->command, 701);
    EXPECT_TRUE(editMenu.ItemAt(editMenu.CountItems())->enabled);
    ASSERT_EQ(Menu(kFileMenu)->ItemAt(1)->command, 10);
    EXPECT_FALSE(Menu(kFileMenu)->ItemAt(1)->enabled);
    EXPECT_TRUE(Menu(kFileMenu)->ItemAt(2)->enabled);
    application_->SetMakesNewDocuments(true);
    BringToFront(nullptr);
    EXPECT_TRUE(Menu(kFileMenu)->ItemAt(1)->enabled);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramMenuBar,
                         ::testing::Values(Layout{0, 33, 45}, Layout{2, 45, 33}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.param.layoutBits == 0 ? std::string("First")
                                                               : std::string("Second");
                         });

}  // namespace
