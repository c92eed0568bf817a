#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "framework/panes/RPlatformDlogView.h"
#include "platform/controls/ControlWindows.h"
#include "platform/panes/ColorButtonClass.h"
#include "platform/panes/RWinPlatformDlog.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/framework/dialogs/DialogDrivingTest.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/control/ColorDialogScript.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

constexpr int16_t kPane = 302;
constexpr int16_t kField = 20;
constexpr int16_t kCheckBox = 21;
constexpr int16_t kTrackBar = 22;
constexpr int16_t kUpDown = 23;
constexpr int16_t kColorButton = 24;

constexpr uint32_t kLong = FourCharCode("long");
constexpr uint32_t kShort = FourCharCode("shrt");
constexpr uint32_t kFixed = FourCharCode("qfix");
constexpr uint32_t kFixed16 = FourCharCode("qf16");
constexpr uint32_t kBool = FourCharCode("bool");
constexpr uint32_t kText = FourCharCode("c255");
constexpr uint32_t kColor = FourCharCode("colo");

// A pane view that counts the changes its pane reports.
class NotedPaneView : public RPlatformDlogView {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        if (number == kPaneChangedEvent) ++changes;
        return RPlatformDlogView::DoEvent(number, source, data);
    }
    int changes = 0;
};

// A pane of every control class in a modal window of the scripted application.
class PaneItemsTest : public DialogDrivingTest {
protected:
    void SetUp() override {
        DialogDrivingTest::SetUp();
        RegisterColorButtonClass();
        window = MakeNative(NativeWindowSpec::kMovableDialog, {20, 20}, {200, 360});
        window->SetModal(true);
        window->Open();
        view = new NotedPaneView;
        view->InitInSuperview(window, {10, 10}, {50, 50});
        view->SetNextHandler(window);
        view->CreateNativeDialog(kPane);
        pane = static_cast<RWinPlatformDlog*>(view->GetPane());
        // The pane shows only while its view is the target.
        ASSERT_TRUE(view->MakeTarget());
        dialogApplication_->watched = window;
    }
    void TearDown() override {
        // The pane's operations leave its view focused.
        RView::ClearFocus();
        DialogDrivingTest::TearDown();
        // The Clipper class and the repository window were made on first use.
        UnregisterControlClasses();
    }

    HWND Control(int16_t item) const { return GetDlgItem(pane->GetDialog(), item); }
    // A point of a control, given in its own client coordinates, on the screen where the
    // pane shows it inside the window.
    POINT OnScreen(int16_t item, POINT inControl) const {
        POINT at = inControl;
        MapWindowPoints(Control(item), pane->GetDialog(), &at, 1);
        const LongPoint location = view->GetLocation();
        at.x += location.h;
        at.y += location.v;
        ClientToScreen(HandleOf(window), &at);
        return at;
    }
    POINT MiddleOf(int16_t item) const {
        RECT client{};
        GetClientRect(Control(item), &client);
        return OnScreen(item, {client.right / 2, client.bottom / 2});
    }
    static void PressAt(POINT at) {
        InjectMouseMove(at.x, at.y);
        InjectMouseButton(MouseButton::Left, true);
    }
    // A scripted step that acts once the condition holds, trying again at the next turns
    // of the loops while it does not.
    static void Eventually(std::function<bool()> ready, std::function<void()> act, int tries = 50) {
        ScriptInput([=] {
            if (ready())
                act();
            else if (tries > 0)
                Eventually(ready, act, tries - 1);
            else
                ADD_FAILURE() << "the condition never held";
        });
    }
    int32_t Position(int16_t item) {
        int32_t value = 0;
        pane->GetItemValue(item, kLong, &value);
        return value;
    }

    RWindow* window = nullptr;
    NotedPaneView* view = nullptr;
    RWinPlatformDlog* pane = nullptr;
};

TEST_F(PaneItemsTest, EachClassTransfersTheValueTypesItTakes) {
    pane->SetItemRange(kTrackBar, 0, -100, 1000);
    pane->SetItemRange(kUpDown, 0, -50, 500);
    // Written with one type, read back with another over a marked value, so that the
    // bytes a read leaves show: a type the class does not take leaves them all.
    constexpr uint32_t kMark = 0x7A7A7A7A;
    const struct {
        int16_t item;
        uint32_t writeType;
        int32_t written;
        uint32_t readType;
        uint32_t read;
    } cases[] = {
        {kTrackBar, kLong, 40, kLong, 40},
        {kTrackBar, kFixed16, 0x1000, kLong, 16},
        {kTrackBar, kLong, 16, kFixed16, 0x1000},
        {kTrackBar, kFixed, 7, kFixed, 7},
        {kTrackBar, kLong, -3, kShort, 0x7A7AFFFD},
        {kTrackBar, kShort, 12, kLong, 12},
        {kTrackBar, kLong, 5000, kLong, 1000},  // clamped to the range
        {kTrackBar, kLong, 9, kText, kMark},
        {kUpDown, kLong, 30, kLong, 30},
        {kUpDown, kFixed16, 20 << 8, kLong, 20},
        {kUpDown, kFixed, 3 << 16, kLong, 3},
        {kUpDown, kLong, 4, kFixed, 4 << 16},
        {kUpDown, kLong, 12, kFixed16, 12 << 8},
        {kUpDown, kLong, -7, kShort, 0x7A7AFFF9},
        {kUpDown, kLong, 2, kBool, kMark},
        {kCheckBox, kLong, 9, kLong, 1},
        {kCheckBox, kLong, 0, kShort, 0x7A7A0000},
        {kCheckBox, kShort, 1, kLong, 1},
        {kCheckBox, kLong, 1, kBool, 0x7A7A7A01},
        {kCheckBox, kLong, 1, kFixed16, kMark},
        {kColorButton, kLong, 1, kLong, kMark},
    };
    for (const auto& c : cases) {
        int32_t written = c.written;
        if (c.writeType == kShort) {
            const auto narrow = static_cast<int16_t>(c.written);
            std::memcpy(&written, &narrow, sizeof narrow);
        }
        EXPECT_TRUE(pane->SetItemValue(c.item, c.writeType, &written));
        uint32_t read = kMark;
        EXPECT_TRUE(pane->GetItemValue(c.item, c.readType, &read));
        EXPECT_EQ(read, c.read) << "case " << (&c - cases);
    }

    // Texts go to and from the field only as 'c255'.
    char text[256] = "Grace";
    pane->SetItemValue(kField, kText, text);
    char back[256] = {};
    pane->GetItemValue(kField, kText, back);
    EXPECT_STREQ(back, "Grace");
    int32_t untouched = 5;
    pane->GetItemValue(kField, kLong, &untouched);
    EXPECT_EQ(untouched, 5);

    // Colours go to and from the colour button as the five words of a colour record.
    const int32_t colour[5] = {0, 0x10000, 0x8000, 0, 0};
    pane->SetItemValue(kColorButton, kColor, colour);
    int32_t stored[5] = {};
    pane->GetItemValue(kColorButton, kColor, stored);
    EXPECT_EQ(std::memcmp(stored, colour, sizeof colour), 0);

    // An up-down range is given with the maximum in the low word.
    EXPECT_EQ(SendMessageA(Control(kUpDown), UDM_GETRANGE, 0, 0), MAKELPARAM(500, -50));
    EXPECT_EQ(SendMessageA(Control(kTrackBar), TBM_GETRANGEMIN, 0, 0), -100);
    EXPECT_EQ(SendMessageA(Control(kTrackBar), TBM_GETRANGEMAX, 0, 0), 1000);
}

TEST_F(PaneItemsTest, AScriptedTrackBarDragTellsTheViewWhenItEnds) {
    pane->SetItemRange(kTrackBar, 0, 0, 100);
    const int32_t start = 20;
    pane->SetItemValue(kTrackBar, kLong, &start);
    RECT thumb{};
    SendMessageA(Control(kTrackBar), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT grip = OnScreen(kTrackBar, {(thumb.left + thumb.right) / 2, thumb.bottom / 2});
    HWND bar = Control(kTrackBar);
    int changesWhileDragging = -1;
    // Each move is injected once the bar holds the mouse, so that it reaches the bar; the
    // window is not redrawn meanwhile, since drawing the pane parks it.
    Script(window, {{"pane-drag-open", [&] { PressAt(grip); }}});
    Eventually([&] { return GetCapture() == bar; },
               [&] {
                   InjectMouseMove(grip.x + 40, grip.y);
                   Eventually([&] { return Position(kTrackBar) > start; },
                              [&] {
                                  changesWhileDragging = view->changes;
                                  Release();
                                  Eventually([&] { return GetCapture() != bar; },
                                             [&] { window->CancelDialog(); });
                              });
               });
    window->RunModal();
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_EQ(changesWhileDragging, 0) << "moves alone tell nothing";
    EXPECT_EQ(view->changes, 1) << "the end of the drag is event 1600";
    EXPECT_GT(Position(kTrackBar), start) << "the thumb followed the mouse";
    SavePng(window, "pane-drag-released");
}

TEST_F(PaneItemsTest, AClickOnTheColourButtonStoresTheChosenColourAndRepaintsIt) {
    const int32_t green[5] = {0, 0, 0x10000, 0, 0};  // 1.0 counts as 0xFFFF
    pane->SetItemValue(kColorButton, kColor, green);
    QueueColorDialogAnswer({false, RGB(0x20, 0x40, 0xC0)});
    const POINT middle = MiddleOf(kColorButton);
    POINT inWindow = middle;
    ScreenToClient(HandleOf(window), &inWindow);
    Script(window, {
                       {"pane-colour-open",
                        [&] {
                            EXPECT_EQ(PixelAt(window, inWindow.x, inWindow.y), 0x00FF00u);
                            PressAt(middle);
                        }},
                       {"pane-colour-pressed", Release},
                       {"pane-colour-chosen", [&] { window->CancelDialog(); }},
                   });
    window->RunModal();
    EXPECT_EQ(PendingScriptSteps(), 0u);

    const ColorDialogRequest& request = GetLastColorDialogRequest();
    EXPECT_EQ(request.initial, RGB(0, 0xFF, 0)) << "the dialog starts from the button's colour";
    EXPECT_NE(request.flags & CC_RGBINIT, 0u);
    EXPECT_EQ(request.custom[15], RGB(0, 0, 240));
    int32_t stored[5] = {-1, -1, -1, -1, -1};
    pane->GetItemValue(kColorButton, kColor, stored);
    const int32_t chosen[5] = {0, 0x2000, 0x4000, 0xC000, 0};
    EXPECT_EQ(std::memcmp(stored, chosen, sizeof chosen), 0);
    EXPECT_EQ(view->changes, 1) << "the parent hears of the new colour";
    SavePng(window, "pane-colour-repainted");
    EXPECT_EQ(PixelAt(window, inWindow.x, inWindow.y), 0x2040C0u);
    RECT button{};
    GetClientRect(Control(kColorButton), &button);
    const POINT corner = OnScreen(kColorButton, {0, 0});
    POINT cornerInWindow = corner;
    ScreenToClient(HandleOf(window), &cornerInWindow);
    EXPECT_EQ(PixelAt(window, cornerInWindow.x, cornerInWindow.y), 0xFFFFFFu) << "white outline";

    // Cancelling the dialog keeps the colour and tells nobody.
    QueueColorDialogAnswer({true, 0});
    Script(window, {
                       {"pane-colour-again", [&] { PressAt(middle); }},
                       {"pane-colour-again-pressed", Release},
                       {"pane-colour-cancelled", [&] { window->CancelDialog(); }},
                   });
    window->RunModal();
    pane->GetItemValue(kColorButton, kColor, stored);
    EXPECT_EQ(std::memcmp(stored, chosen, sizeof chosen), 0);
    EXPECT_EQ(view->changes, 1);
}

// The button's notice carries its control ID, whatever its window handle.
TEST_F(PaneItemsTest, TheColourButtonsNoticeNamesItsControl) {
    struct Notice {
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    static Notice notice;
    static WNDPROC previous = nullptr;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        pane->GetDialog(), GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND) notice = {wParam, lParam};
            return CallWindowProcA(previous, dialog, message, wParam, lParam);
        })));
    QueueColorDialogAnswer({false, RGB(1, 2, 3)});
    HWND button = Control(kColorButton);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(notice.wParam, MAKEWPARAM(kColorButton, 0));
    EXPECT_EQ(notice.lParam, reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(GetCapture(), nullptr) << "the button let the mouse go";

    // A release with a key held, or outside, goes to the system button: no dialog.
    notice = {};
    QueueColorDialogAnswer({false, RGB(9, 9, 9)});
    SendMessageA(button, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(-5, 3));
    int32_t stored[5] = {};
    pane->GetItemValue(kColorButton, kColor, stored);
    EXPECT_EQ(stored[1], 0x100);
    SetWindowLongPtrA(pane->GetDialog(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    ResetColorDialog();
}

}  // namespace
}  // namespace framework_test
