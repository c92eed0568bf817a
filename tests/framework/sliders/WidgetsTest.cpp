/*
 * Exercises the window menu view, the window that can switch between floating and not, the
 * notifying edit text and the easy/expert switch, in windows built for each test. The fixture adds
 * menu support to the slider fixture, and its helper puts a window menu on a given window. The
 * menu tests share the global list of menu bars, and a bar's commands are answered while it is
 * listed. They move a bar on and off that list by activating the menu or tracking it, then read
 * the list back. The other tests send events straight to an object and check what changed.
 */
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/strings/RHeapString.h"
#include "framework/widgets/TEasyExpertSwitch.h"
#include "framework/widgets/TVEditText.h"
#include "framework/widgets/TWindowMenu.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/widgets/ToggleFloatWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/menus/RWinMenuBar.h"
#include "tests/framework/sliders/SliderTestSupport.h"
#include "tests/support/platform/MenuHostSupport.h"
#include "winsys/api/WinKeys.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

constexpr int32_t kCube = 6201;
constexpr int32_t kFront = 6211;

class WidgetsTest : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        // The factory has to be in place before a TWindowMenu is built, because the menu gets its
        // bar from it. Setting it for each test also replaces the recording factory that the click
        // test installs.
        GetFoundationHooks().menus.newMenuBar = NewWinMenuBar;
        InitMenus();
    }
    void TearDown() override {
        SliderTest::TearDown();
        // Menus are freed after the base teardown, so whatever that still does finds the menu unit
        // in place.
        FreeMenus();
    }
    // A window with a menu bar of both 'MBAR's.
    TWindowMenu* MenuIn(RWindow* owner, bool drawn) {
        // Init gets the owner, the two menu bar numbers, the tag and whether the bar is drawn. The
        // tests don't delete the result. An undrawn menu is 0 high and a drawn one a standard line
        // high, yet both have a bar that can be listed.
        auto* menu = new TWindowMenu;
        menu->Init(owner, 620, 621, 7, drawn);
        return menu;
    }
    static bool Answers(int32_t command) {
        // The text itself is thrown away. What counts is whether the lookup succeeds, which in
        // these tests follows whether the bar holding the command is listed.
        RHeapString text;
        return GetCommandText(command, text);
    }
};

TEST_F(WidgetsTest, AnUndrawnWindowMenuStillAnswersCommandsWhileListed) {
    RWindow* owner = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {120, 200});
    owner->Open();
    owner->Activate(true);
    TWindowMenu* menu = MenuIn(owner, false);
    // Sizes are written v first, so an owner of {120, 200} is 200 wide. The undrawn menu spans
    // that width but takes no height.
    EXPECT_EQ(menu->GetSize().v, 0);
    EXPECT_EQ(menu->GetSize().h, 200);
    EXPECT_EQ(menu->GetTag(), 7);
    EXPECT_TRUE(menu->IsListed());
    EXPECT_TRUE(Answers(kCube));
    EXPECT_TRUE(Answers(kFront));
    // Inactive, the bar leaves the list with its items greyed; active again, it is back last.
    menu->Activate(false);
    EXPECT_FALSE(menu->IsListed());
    EXPECT_FALSE(Answers(kCube));
    // A false answer alone could mean a greyed item or a missing one. The found flag tells them
    // apart: the item is still in the bar, just disabled.
    bool found = false;
    EXPECT_FALSE(menu->GetMenuBar()->IsCommandEnabled(kCube, &found));
    EXPECT_TRUE(found);
    menu->Activate(true);
    EXPECT_TRUE(menu->IsListed());
    // The list counts from 1, so the index equal to the count names its last bar.
    EXPECT_EQ(GetListedMenuBar(CountListedMenuBars()), menu->GetMenuBar());
}

// A window bar that notes what tracking was handed instead of tracking.
class RecordingBar final : public RWinMenuBar {
public:
    RecordingBar() : RWinMenuBar(false) {}
    void TrackMenus(RGDPort*, const UITextStyle*, ShortPoint point, REvent* event,
                    void* data) override {
        trackedAt = point;
        trackedEvent = event;
        trackedData = data;
    }
    // These are static because the factory makes the bar while the menu is set up, and the test
    // has no RecordingBar pointer of its own to ask.
    static inline ShortPoint trackedAt{-1, -1};
    static inline REvent* trackedEvent = nullptr;
    static inline void* trackedData = nullptr;
};

TEST_F(WidgetsTest, AClickHandsTheWindowBarThePointTheEventAndTheData) {
    // The swap must come before MenuIn, or the menu would get a native bar that really tracks and
    // records nothing.
    GetFoundationHooks().menus.newMenuBar = [](bool) -> RMenuBar* { return new RecordingBar; };
    RWindow* owner = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {120, 200});
    owner->Open();
    owner->Activate(true);
    TWindowMenu* menu = MenuIn(owner, true);
    REvent press(nullptr);
    press.kind = kMouseDownEvent;
    // The click count matters: a press with a count of 2 is ignored, as the tracking test checks.
    press.clickCount = 1;
    int data = 0;
    menu->MouseDown({5, 7}, &press, &data);
    EXPECT_EQ(RecordingBar::trackedEvent, &press);
    EXPECT_EQ(RecordingBar::trackedData, &data);
    // The press arrives in the menu view's own coordinates, but the bar is handed window
    // coordinates, so the expected point is converted the same way.
    ShortPoint inWindow;
    menu->LocalToWindowPoint({5, 7}, &inWindow);
    EXPECT_EQ(RecordingBar::trackedAt.h, inWindow.h);
    EXPECT_EQ(RecordingBar::trackedAt.v, inWindow.v);
}

TEST_F(WidgetsTest, ADrawnWindowMenuTakesALineAndFollowsTheWidth) {
    RWindow* owner = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {120, 200});
    owner->Open();
    owner->Activate(true);
    TWindowMenu* menu = MenuIn(owner, true);
    EXPECT_EQ(menu->GetSize().v, GetStandardLineHeight());
    EXPECT_EQ(menu->GetHorizontalDeterminer(), 1);
    EXPECT_EQ(menu->GetVerticalDeterminer(), 5);
    window = owner;
    SavePng("window-menu");
    // A floating window keeps its bar listed while inactive.
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {20, 240}, {80, 120});
    palette->Open();
    TWindowMenu* paletteMenu = MenuIn(palette, false);
    // The same call takes a document window's undrawn bar off the list in the first test. Here the
    // owner's floating kind makes the difference, not whether the menu is drawn.
    paletteMenu->Activate(false);
    EXPECT_TRUE(paletteMenu->IsListed());
}

TEST_F(WidgetsTest, TheFloatCommandFloatsAWindowOnceAndSetsUpTheMenus) {
    auto* toggle = new ToggleFloatWindow;
    // This is a local copy, so the change takes effect through SetSpec. It is made before
    // FinishCreate, so the window is completed with the floatable setting.
    NativeWindowSpec spec = toggle->GetSpec();
    spec.floatable = true;
    toggle->SetSpec(spec);
    toggle->SetNextHandler(&application);
    toggle->SetFrame({30, 30, 130, 230}, false);
    AddToWindowList(toggle);
    toggle->FinishCreate(nullptr);
    windows.push_back(toggle);
    toggle->Open();
    REvent event(nullptr);
    event.kind = kFloatWindowEvent;
    // Creating and opening the window may already have asked for menu set-up, so the count starts
    // afresh here. From now on it grows by one for each event handled: 1, 2, 3.
    application.menuInvalidations = 0;
    EXPECT_TRUE(toggle->HandleNativeEvent(&event));
    EXPECT_TRUE(toggle->IsFloating());
    EXPECT_EQ(application.menuInvalidations, 1);
    // Floating already: nothing changes but the menus.
    EXPECT_TRUE(toggle->HandleNativeEvent(&event));
    EXPECT_TRUE(toggle->IsFloating());
    EXPECT_EQ(application.menuInvalidations, 2);
    event.kind = kUnfloatWindowEvent;
    EXPECT_TRUE(toggle->HandleNativeEvent(&event));
    EXPECT_FALSE(toggle->IsFloating());
    EXPECT_EQ(application.menuInvalidations, 3);
}

// Floating from its template, it still takes clicks while inactive once it stops floating.
TEST_F(WidgetsTest, AToggleFloatWindowUnfloatsToItsTemplatesClickSetting) {
    RWindow* toggle = FromTemplate(405);
    ASSERT_NE(dynamic_cast<ToggleFloatWindow*>(toggle), nullptr);
    // The window has to start out floating, or the unfloat event below would prove nothing.
    ASSERT_TRUE(toggle->IsFloating());
    toggle->Open();
    REvent event(nullptr);
    event.kind = kUnfloatWindowEvent;
    EXPECT_TRUE(toggle->HandleNativeEvent(&event));
    EXPECT_FALSE(toggle->IsFloating());
    toggle->Activate(false);
    EXPECT_TRUE(toggle->AcceptsMouse());
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(WidgetsTest, ANotifyingEditTextAnnouncesEveryTextItIsGiven) {
    TEventRecorder* root = Build(240, 300, 120);
    ASSERT_NE(root, nullptr);
    auto* field = new TVEditText;
    REditText::InitEditText(field, root, {90, 10}, {22, 120}, 255);
    // Setting the field up may have sent events of its own, so they are dropped first.
    root->events.clear();
    // The same text is set twice, once with each value of the flag. Two events are expected, so
    // neither an equal text nor a false flag may suppress the announcement.
    field->SetText(RHeapString("cube"), false);
    field->SetText(RHeapString("cube"), true);
    EXPECT_EQ(root->events, (std::vector<int32_t>{kTextChangedEvent, kTextChangedEvent}));
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// A press on a title opens its menu inside the window; the bar of an inactive window is
// listed only while it tracks.
TEST_F(WidgetsTest, AWindowMenuTracksInsideItsWindow) {
    RWindow* owner = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {120, 200});
    owner->Open();
    TWindowMenu* menu = MenuIn(owner, true);
    // With the bar off the list beforehand, finding it there during tracking can only come from
    // the tracking itself.
    menu->Activate(false);
    ASSERT_FALSE(menu->IsListed());
    window = owner;
    const ShortPoint title = At(menu, 8, 5);
    InjectMouseMove(title.h, title.v);
    InjectMouseButton(MouseButton::Left, true);
    bool opened = false, listedWhileOpen = false;
    RMenuBar* bar = menu->GetMenuBar();
    // The step is queued before the press is dispatched, because tracking holds control until the
    // menu closes. It samples the state while the menu is open, then sends Escape to end the
    // tracking and let the dispatch return.
    ScriptInput([&] {
        opened = !test_support::MenuHost::ShownMenus().empty();
        listedWhileOpen = GetListedMenuBar(CountListedMenuBars()) == bar;
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    });
    // The window takes the press as any click and hands it to the bar's view.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    // The button is released after tracking has ended, and a second round of dispatching clears
    // what is left in the queue.
    InjectMouseButton(MouseButton::Left, false);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(listedWhileOpen);
    EXPECT_FALSE(menu->IsListed());
    EXPECT_NE(GetListedMenuBar(CountListedMenuBars()), bar);
    // No step may be left over, which shows that the script ran.
    EXPECT_EQ(PendingScriptSteps(), 0u);
    // A double click does nothing.
    REvent press(nullptr);
    press.kind = kMouseDownEvent;
    press.clickCount = 2;
    menu->MouseDown({5, 8}, &press, nullptr);
    EXPECT_FALSE(menu->IsListed());
}

TEST_F(WidgetsTest, EasyExpertSwitchFoldsTheDialogAndRestoresItsExactSize) {
    struct Case {
        int32_t horizontalDeterminer;
        LongPoint easy;
    };
    // The switch's bottom-right corner is at v 56, h 26 of the window.
    Build(200, 300, 140);
    RView* dialog = window->GetRootView();
    // The size is taken before any folding. Both passes are compared with it, and the second
    // starts from what the first restored.
    const LongPoint full = dialog->GetSize();
    // Folding leaves 2 pixels beyond the switch's corner in the direction that folds. With
    // kKeepLength the height becomes 56 + 2 = 58 and the width stays 300. With 4 the width becomes
    // 26 + 2 = 28 and the height stays 140.
    for (const Case& c : {Case{RView::kKeepLength, {58, 300}}, Case{4, {140, 28}}}) {
        auto* easyExpert = new TEasyExpertSwitch;
        RIconControl::InitIconControl(easyExpert, dialog, {40, 10}, {16, 16},
                                      c.horizontalDeterminer, RView::kKeepLength, 0);
        const int32_t click = easyExpert->GetHitEventNumber();
        // The hit event is sent directly, without a mouse press. A new switch counts as expert, so
        // the first event folds the dialog and the second unfolds it.
        easyExpert->DoEvent(click, easyExpert, nullptr);
        EXPECT_FALSE(easyExpert->IsExpert());
        EXPECT_EQ(dialog->GetSize().v, c.easy.v);
        EXPECT_EQ(dialog->GetSize().h, c.easy.h);
        easyExpert->DoEvent(click, easyExpert, nullptr);
        EXPECT_TRUE(easyExpert->IsExpert());
        EXPECT_EQ(dialog->GetSize().v, full.v);
        EXPECT_EQ(dialog->GetSize().h, full.h);
    }
}

}  // namespace
}  // namespace framework_test
