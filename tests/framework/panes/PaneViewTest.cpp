/*
 * Exercises a native dialog pane embedded in a view: how it sizes the view, transfers item values,
 * takes edit commands, keys and clicks, and blinks a text caret. The fixture opens a window
 * holding a pane view, and a test then creates the native dialog in it, so the view's pane is null
 * until that call. Tests of keys, focus and caret first make the view the application's target,
 * and give the target back to the window before they end. Results are read from two sides, through
 * the pane's item values and through the dialog's window handles, messages and pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UITextStyle.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/panes/RPlatformDlogView.h"
#include "platform/controls/ControlWindows.h"
#include "platform/panes/RWinPlatformDlog.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// Dialog templates and the items in them. The check box kShadowsItem is in pane 300 but not in
// 301, which lets a test tell which of the two is showing.
constexpr int16_t kPane = 300;
constexpr int16_t kWidePane = 301;
constexpr int16_t kNameItem = 10;
constexpr int16_t kShadowsItem = 11;
constexpr int16_t kSlider = 12;

// A pane view that counts the changes its pane reports.
class NotedPaneView : public RPlatformDlogView {
public:
    // Counts first and then passes the event on with its result, so counting does not change how
    // the view handles it.
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        if (number == kPaneChangedEvent) ++changes;
        return RPlatformDlogView::DoEvent(number, source, data);
    }
    int changes = 0;
};

// The messages the pane's dialog window received, through a subclass of its procedure.
std::vector<UINT> gDialogMessages;
// The procedure that NotingProcedure replaced. It has to be set before the dialog receives its
// next message, since every noted message is forwarded through it.
WNDPROC gDialogProcedure = nullptr;
LRESULT NotingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before forwarding, so messages sent while this one is handled are listed after it, in
    // order of arrival.
    gDialogMessages.push_back(message);
    return CallWindowProcA(gDialogProcedure, window, message, wParam, lParam);
}

// The pane is left for the test to create, because some tests check the view before it has one or
// replace one pane with another.
class PaneViewTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {300, 400});
        window->Open();
        view = new NotedPaneView;
        view->InitInSuperview(window, {10, 10}, {50, 50});
        // Commands that the view does not take travel on along this chain; without it command 102
        // could not go on from the view.
        view->SetNextHandler(window);
    }
    void TearDown() override {
        // The notes are global, so they would otherwise carry over into the next test of the
        // process.
        gDialogMessages.clear();
        // The base teardown comes before the unregistering, since Windows refuses to unregister a
        // class that still has windows.
        WindowTest::TearDown();
        // The Clipper class was registered on first use.
        UnregisterControlClasses();
    }
    // Needs a created pane, as the pointer is not checked. The handle is fetched at each call
    // because creating another pane replaces the dialog.
    HWND Dialog() const { return static_cast<RWinPlatformDlog*>(view->GetPane())->GetDialog(); }
    // Where the embedded pane puts the focused field's caret in the window.
    POINT CaretPoint() {
        // GetCaretPos answers in the client coordinates of the window owning the caret, so the
        // point is mapped to the dialog and then moved by the view's frame. A caret at (5, 2) in a
        // field at (30, 10) of the dialog, with the frame at left 10 and top 10, gives (45, 22).
        POINT at{0, 0};
        GetCaretPos(&at);
        MapWindowPoints(GetFocus(), Dialog(), &at, 1);
        LongRect frame;
        view->GetFrame(&frame);
        return {at.x + static_cast<LONG>(frame.left), at.y + static_cast<LONG>(frame.top)};
    }
    std::string NameText() {
        // Zeroed first, so a read that stores nothing yields an empty string instead of stray
        // bytes.
        char text[256] = {};
        view->GetPane()->GetItemValue(kNameItem, FourCharCode("c255"), text);
        return text;
    }

    RWindow* window = nullptr;
    NotedPaneView* view = nullptr;
};

TEST_F(PaneViewTest, ANewPaneSizesTheViewAndAnotherResizesIt) {
    EXPECT_EQ(view->GetPane(), nullptr);
    view->CreateNativeDialog(kPane);
    ASSERT_NE(view->GetPane(), nullptr);
    ShortPoint size;
    view->GetPane()->GetSize(&size);
    EXPECT_GT(size.h, 0);
    // LongPoint takes the vertical value first, hence v before h.
    EXPECT_EQ(view->GetSize(), (LongPoint{size.v, size.h}));
    view->CreateNativeDialog(kWidePane);
    ShortPoint wide;
    view->GetPane()->GetSize(&wide);
    EXPECT_GT(wide.h, size.h);
    EXPECT_EQ(view->GetSize(), (LongPoint{wide.v, wide.h}));
    EXPECT_EQ(GetDlgItem(Dialog(), kShadowsItem), nullptr) << "the first pane is gone";
    // A missing template is reported by a raised failure, not by a return value, so the call must
    // be wrapped to read its code.
    std::optional<CaughtFailure> missing = CatchFailure([&] { view->CreateNativeDialog(999); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, -5) << "no such dialog";
}

TEST_F(PaneViewTest, ItemsTransferByTheirValueTypes) {
    view->CreateNativeDialog(kPane);
    RPlatformDlog* pane = view->GetPane();
    EXPECT_EQ(NameText(), "Ada");
    char name[256] = "Grace";
    EXPECT_TRUE(pane->SetItemValue(kNameItem, FourCharCode("c255"), name));
    EXPECT_EQ(NameText(), "Grace");

    // A 'bool' value is a single byte, while the 'long' read below fills four; the same check box
    // state converts between the two.
    const uint8_t on = 1;
    pane->SetItemValue(kShadowsItem, FourCharCode("bool"), &on);
    int32_t checked = 0;
    pane->GetItemValue(kShadowsItem, FourCharCode("long"), &checked);
    EXPECT_EQ(checked, 1);

    // The range is set before any value, because a track bar clamps what it is given to its range.
    pane->SetItemRange(kSlider, 0, 0, 100);
    const int32_t sixteenth = 40 << 8;  // 40 in 24.8 fixed point
    pane->SetItemValue(kSlider, FourCharCode("qf16"), &sixteenth);
    int32_t position = 0;
    pane->GetItemValue(kSlider, FourCharCode("long"), &position);
    EXPECT_EQ(position, 40);
    int16_t narrow = 0;
    pane->GetItemValue(kSlider, FourCharCode("shrt"), &narrow);
    EXPECT_EQ(narrow, 40);
    int32_t untouched = -7;
    pane->GetItemValue(kSlider, FourCharCode("c255"), &untouched);
    EXPECT_EQ(untouched, -7) << "a type the class does not take leaves the value";
    // False here means that the pane has no item 99. An unsuitable type is a different case: it
    // leaves the value alone, as the read above shows.
    EXPECT_FALSE(pane->GetItemValue(99, FourCharCode("long"), &position));
}

TEST_F(PaneViewTest, EditCommandsReachThePaneAndOthersPassOn) {
    view->CreateNativeDialog(kPane);
    // Subclassing the dialog window shows the edit messages as they arrive there, whatever the
    // focused control does with them.
    gDialogProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Dialog(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotingProcedure)));
    for (int32_t command : {101, 103, 104, 105}) EXPECT_TRUE(view->DoMenuCommand(command));
    // In the order of the commands sent above: 101 is undo, 103 cut, 104 copy and 105 paste.
    const std::vector<UINT> edits = {EM_UNDO, WM_CUT, WM_COPY, WM_PASTE};
    std::vector<UINT> seen;
    // The dialog receives other messages as well, so only the four edit messages are kept, in
    // their order of arrival.
    for (UINT message : gDialogMessages)
        if (std::find(edits.begin(), edits.end(), message) != edits.end()) seen.push_back(message);
    EXPECT_EQ(seen, edits);
    application.menuCommands.clear();
    view->DoMenuCommand(102);
    EXPECT_EQ(application.menuCommands, (std::vector<int32_t>{102})) << "102 goes on";
    // Put back before teardown, which empties the notes first; messages noted after that would
    // remain for a later test.
    SetWindowLongPtrA(Dialog(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gDialogProcedure));
}

TEST_F(PaneViewTest, TheEditCommandsAreEnabledWhileThePaneViewSetsUpTheMenus) {
    RResourceFile* menus = OpenResourceFile(ResourcePath("menus.rsrc").c_str());
    ASSERT_NE(menus, nullptr);
    // The menu bar resource is looked up in the current file, so this file is made current for the
    // load and the fixture's own is restored before it is closed.
    SetCurrentResourceFile(menus);
    InitMenus();
    auto& bar = static_cast<RCommandMenuBar&>(*GetMainMenuBar());
    RMenuBar::AddMenusFromMenuBarResource(bar, 128, 10000);
    // Commands 101 to 105 go to positions 1 to 5 of menu 3, inserted disabled.
    for (int32_t command = 101; command <= 105; ++command)
        bar.InsertMenuItem(3, RString255("Edit"), static_cast<int16_t>(command - 100), command,
                           false);
    // With everything disabled, a command found enabled afterwards can only owe it to
    // PrepareMenus.
    DisableAllMenuItems();
    view->CreateNativeDialog(kPane);
    view->PrepareMenus();
    for (int32_t command : {101, 103, 104, 105}) EXPECT_TRUE(IsCommandEnabled(command)) << command;
    EXPECT_FALSE(IsCommandEnabled(102));
    FreeMenus();
    SetCurrentResourceFile(resources);
    CloseResourceFile(menus);
}

TEST_F(PaneViewTest, ThePaneTakesKeysAndClicksAndReportsChanges) {
    view->CreateNativeDialog(kPane);
    application.SetTarget(view);
    SetFocus(GetDlgItem(Dialog(), kNameItem));
    // An empty selection after the third letter of "Ada" puts the caret at the end, so the typed
    // character is appended.
    SendMessageA(GetDlgItem(Dialog(), kNameItem), EM_SETSEL, 3, 3);
    // Parked while the target, the pane remembers the control with the focus.
    view->BecomeTarget();
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    key.nativeMessage.message = WM_CHAR;
    key.nativeMessage.wParam = '!';
    key.nativeMessage.lParam = 1;
    view->Activate(true);
    EXPECT_TRUE(view->DoKeyEvent(&key));
    EXPECT_EQ(NameText(), "Ada!");

    // A click on the check box toggles it and tells the view.
    const int changesBefore = view->changes;
    RECT box{};
    GetWindowRect(GetDlgItem(Dialog(), kShadowsItem), &box);
    RECT pane{};
    GetWindowRect(Dialog(), &pane);
    LongRect extent;
    view->GetExtent(&extent);
    // The two screen rectangles differ by the box's place in the dialog, which is then moved to
    // the view's extent. With the box's top at 130, the pane's at 100 and the extent's at 0, the
    // click falls at 34, four pixels inside the box.
    const LongPoint inside{extent.top + (box.top - pane.top) + 4,
                           extent.left + (box.left - pane.left) + 4};
    REvent press(nullptr);
    press.clickCount = 1;
    view->MouseDown(inside, &press, nullptr);
    int32_t checked = 0;
    view->GetPane()->GetItemValue(kShadowsItem, FourCharCode("long"), &checked);
    EXPECT_EQ(checked, 1);
    EXPECT_GT(view->changes, changesBefore);

    // The window becomes the target first, so the view is no longer it when told to resign.
    application.SetTarget(window);
    view->ResignTarget();
    EXPECT_EQ(static_cast<RWinPlatformDlog*>(view->GetPane())->GetFocusedControl(), nullptr)
        << "a pane that is not shown forgets its focused control";
    REvent ignored(nullptr);
    EXPECT_TRUE(RPlatformDlogView().DoKeyEvent(&ignored)) << "keys count as handled without a pane";
}

// The focused field's caret is one inversion of the window's pixels, blinked from idle time
// through the view; a selection or a focused button shows none.
TEST_F(PaneViewTest, IdleTimeBlinksTheFocusedFieldsCaret) {
    view->CreateNativeDialog(kPane);
    application.SetTarget(view);
    view->BecomeTarget();
    HWND field = GetDlgItem(Dialog(), kNameItem);
    SetFocus(field);
    // Start and end are equal, so there is a caret and no selection.
    SendMessageA(field, EM_SETSEL, 2, 2);
    auto* pane = static_cast<RWinPlatformDlog*>(view->GetPane());
    const POINT at = CaretPoint();
    view->Draw({});
    // Sampled while the caret is hidden, as the colour that later samples are compared with.
    const uint32_t before = PixelAt(window, at.x, at.y + 1);
    ASSERT_FALSE(pane->IsCaretDrawn());

    const UINT blink = GetCaretBlinkTime();
    struct Step {
        DWORD advance;
        bool drawn;
    };
    // The caret flips only when more than the blink time has passed. With a blink time of 500, 501
    // shows it, another 500 is not yet enough, 1 more makes 501 and hides it, and 501 shows it
    // again.
    for (const Step step :
         {Step{blink + 1, true}, Step{blink, true}, Step{1, false}, Step{blink + 1, true}}) {
        AdvanceClock(step.advance);
        EXPECT_FALSE(view->DoIdle(1));
        EXPECT_EQ(pane->IsCaretDrawn(), step.drawn) << step.advance;
        EXPECT_EQ(PixelAt(window, at.x, at.y + 1), step.drawn ? ~before & 0xFFFFFF : before);
    }
    // Enough time for a flip, so the caret staying drawn shows that phase 2 is ignored.
    AdvanceClock(blink + 1);
    view->DoIdle(2);
    EXPECT_TRUE(pane->IsCaretDrawn()) << "only the first idle phase blinks";
    view->Draw({});
    EXPECT_FALSE(pane->IsCaretDrawn()) << "drawing takes the caret away first";

    SendMessageA(field, EM_SETSEL, 0, 3);
    AdvanceClock(blink + 1);
    view->DoIdle(1);
    EXPECT_FALSE(pane->IsCaretDrawn()) << "a selection";
    SetFocus(GetDlgItem(Dialog(), kShadowsItem));
    AdvanceClock(blink + 1);
    view->DoIdle(1);
    EXPECT_FALSE(pane->IsCaretDrawn()) << "a check box has no caret";
    application.SetTarget(window);
    view->ResignTarget();
}

// The caret is as high as the font of the pane's text style.
TEST_F(PaneViewTest, TheTextStyleSetsTheCaretsHeight) {
    view->CreateNativeDialog(kPane);
    application.SetTarget(view);
    view->BecomeTarget();
    SetFocus(GetDlgItem(Dialog(), kNameItem));
    auto* pane = static_cast<RWinPlatformDlog*>(view->GetPane());
    SendMessageA(GetFocus(), EM_SETSEL, 3, 3);
    // The rows of the caret's column that drawing it inverted.
    auto caretHeight = [&] {
        // Read again for each measurement, as a new text style may move the caret.
        const POINT at = CaretPoint();
        std::vector<uint32_t> hidden;
        for (int v = 0; v < 40; ++v) hidden.push_back(PixelAt(window, at.x + 1, at.y + v));
        AdvanceClock(GetCaretBlinkTime() + 1);
        view->DoIdle(1);
        EXPECT_TRUE(pane->IsCaretDrawn());
        int height = 0;
        for (int v = 0; v < 40; ++v)
            if (PixelAt(window, at.x + 1, at.y + v) == (~hidden[static_cast<size_t>(v)] & 0xFFFFFF))
                ++height;
        pane->HideCaret();
        return height;
    };
    const int plain = caretHeight();
    UITextStyle large;
    large.SetSize(30);
    pane->SetTextStyle(large);
    const int tall = caretHeight();
    EXPECT_GT(plain, 0);
    EXPECT_GT(tall, plain);
    application.SetTarget(window);
    view->ResignTarget();
}

}  // namespace
}  // namespace framework_test
