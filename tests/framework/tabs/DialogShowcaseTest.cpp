#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/RHeapString.h"
#include "framework/buttons/TNonPlatformButton.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "framework/fields/REditTime.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TTabsView.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// The mouse the trackers read: the screen points of a path, the button held until its end.
std::vector<ShortPoint> gPath;
size_t gRead = 0;

// One dialog with every view of this round, driven press by press through the window, the
// way the event dispatch hands them the mouse; a picture after each step.
class DialogShowcaseTest : public TemplateWindowTest {
protected:
    DialogShowcaseTest() : TemplateWindowTest("tabs.rsrc") {}
    void SetUp() override {
        TemplateWindowTest::SetUp();
        saved = GetFoundationHooks();
        GetFoundationHooks().input.getMouseLocation = [](ShortPoint* point) {
            *point = gPath.at(gRead < gPath.size() ? gRead++ : gPath.size() - 1);
        };
        GetFoundationHooks().input.isMouseButtonDown = [] { return gRead < gPath.size(); };
        dialog = OpenTemplate(550);
        dialog->AddDrawer(new RGrayDrawer, 10, true);
        dialog->GetNativeWindow()->InvalidateRect({0, 0, 260, 400});
        dialog->UpdateNow();
    }
    void TearDown() override {
        GetFoundationHooks() = saved;
        gPath.clear();
        gRead = 0;
        TemplateWindowTest::TearDown();
    }
    // The window point of a view's local point.
    static ShortPoint InWindow(RView* view, LongPoint local) {
        view->LocalToRoot(&local);
        return {static_cast<int16_t>(local.h), static_cast<int16_t>(local.v)};
    }
    // A press at the first window point, the mouse through the others, released at the last.
    void Press(std::vector<ShortPoint> path, int holdTurns = 0) {
        gPath.clear();
        gRead = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            POINT screen{path[i].h, path[i].v};
            ClientToScreen(HandleOf(dialog), &screen);
            const ShortPoint point{static_cast<int16_t>(screen.x), static_cast<int16_t>(screen.y)};
            gPath.push_back(point);
            if (i == 0)
                for (int turn = 0; turn < holdTurns; ++turn) gPath.push_back(point);
        }
        REvent event(nullptr);
        event.kind = kMouseDownEvent;
        event.leftButtonDown = true;
        event.clickCount = 1;
        dialog->DispatchMouseDown({path.front().v, path.front().h}, &event, nullptr);
        application.RunQueue();
    }
    std::string TextOf(REditText* field) {
        RHeapString text;
        field->GetText(&text);
        return text.GetBuffer();
    }

    FoundationHooks saved;
    RWindow* dialog = nullptr;
};

TEST_F(DialogShowcaseTest, ClicksDragsAndKeysDriveEveryViewOfTheDialog) {
    auto* tabs = Item<TTabsView>(dialog, "TABV");
    auto* text = Item<REditText>(dialog, "TEXT");
    auto* number = Item<REditNumber>(dialog, "NMBR");
    auto* time = Item<REditTime>(dialog, "TIME");
    auto* apply = Item<TNonPlatformButton>(dialog, "APPL");
    auto* scroll = Item<RScrollView>(dialog, "SCRL");
    ASSERT_TRUE(tabs && text && number && time && apply && scroll);
    tabs->SetPaneManagement(true);
    Snapshot(dialog, "showcase-0-start");

    // A tab clicked shows its pane.
    Press({InWindow(tabs->FindTabButton(2), {8, 20})});
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    ASSERT_NE(tabs->GetCurrentPane(), nullptr);
    Snapshot(dialog, "showcase-1-tab");

    // The number's up arrow clicked, then its middle dragged up by 4 pixels.
    RNumberArrows* arrows = number->GetArrows();
    Press({InWindow(arrows, {3, 8})});
    EXPECT_EQ(number->GetNumber(), 6);
    const ShortPoint grip = InWindow(arrows, {11, 8});
    Press({grip,
           {grip.h, static_cast<int16_t>(grip.v - 2)},
           {grip.h, static_cast<int16_t>(grip.v - 4)}});
    EXPECT_EQ(number->GetNumber(), 10);
    Snapshot(dialog, "showcase-2-number");

    // Keys typed into the text field, the application's target.
    ASSERT_TRUE(text->MakeTarget());
    text->SetSelection(0x7FFF, 0x7FFF, false);
    for (char c : std::string(": Ada")) {
        TypedKey key(static_cast<uint16_t>(c));
        application.GetTarget()->HandleKeyEvent(&key.event);
    }
    EXPECT_EQ(TextOf(text), "Name: Ada");
    Snapshot(dialog, "showcase-3-text");

    // The time field: a click on its seconds, then a digit and an arrow key.
    time->SetFrameRate(25, false);
    const LongRect& seconds = time->GetPartRect(REditTime::kSeconds);
    Press(
        {InWindow(time, {(seconds.top + seconds.bottom) / 2, (seconds.left + seconds.right) / 2})});
    ASSERT_EQ(time->GetSelectedPart(), REditTime::kSeconds);
    for (uint16_t key : {uint16_t{'4'}, uint16_t{'2'}, uint16_t{30}}) {
        TypedKey typed(key);
        time->DoKeyEvent(&typed.event);
    }
    EXPECT_EQ(time->GetPartValue(REditTime::kSeconds), 43);
    Snapshot(dialog, "showcase-4-time");

    // The drawn button: a press held over it looks pushed; the release there clicks it.
    EventSpy spy(apply);
    const ShortPoint centre = InWindow(apply, {12, 30});
    Press({centre, {static_cast<int16_t>(centre.h + 100), centre.v}});
    EXPECT_TRUE(spy.events.empty()) << "released away from it";
    Press({centre, centre});
    EXPECT_EQ(spy.events, std::vector<int32_t>{3});
    Snapshot(dialog, "showcase-5-button");

    // The scroll view's keys: End and Home.
    for (uint16_t key : {uint16_t{4}, uint16_t{1}}) {
        TypedKey typed(key);
        scroll->DoKeyEvent(&typed.event);
        LongPoint translation;
        scroll->GetTranslation(&translation);
        EXPECT_EQ(translation.v, key == 4 ? 120 : 0) << key;
        Snapshot(dialog, key == 4 ? "showcase-6-end" : "showcase-7-home");
    }
}

}  // namespace
}  // namespace framework_test
