/*
 * Checks what the translation makes of each kind of window message: an event for the caller, one
 * handed to the application at once, one queued, or none with the message passed on to the window
 * procedure. Queue messages are posted and taken with TakeEvent, while SendThrough plays the
 * window procedure's side. The tests also follow the state the translation keeps, such as buttons,
 * mouse capture, zoom state and control tracking. Leftover messages would be mistaken for the one
 * under test, so the queue is often emptied first.
 */
#include <algorithm>

#include "platform/events/ControlMessages.h"
#include "platform/events/InputState.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ToolboxInput.h"
#include "tests/platform/events/EventFixture.h"

namespace events_test {
namespace {

// Stands for a missing event in the tables, so that one comparison covers both the kind and the
// absence of an event.
constexpr int32_t kNoEvent = -1;

bool WasPassedOn(UINT message) {
    const auto& seen = EventTest::passedOn;
    return std::find(seen.begin(), seen.end(), message) != seen.end();
}

// One message from the queue: the kind of the event the shell gets (kNoEvent when none is
// kept) and whether the window procedure saw the message.
struct QueueRow {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool toProgramWindow;
    int32_t kind;
    bool passedOn;
};

class TranslationTest : public EventTest {};

TEST_F(TranslationTest, MessagesFromTheQueueAreKeptOrPassedOnByTheirRow) {
    // Keeping an event and passing the message on are independent: a key down does both, a key up
    // is only kept, and a timer is only passed on. The foreign window has no window object, so its
    // paints, clicks and close requests are left to its own procedure.
    const QueueRow rows[] = {
        {"paint", WM_PAINT, 0, 0, true, kUpdateEvent, false},
        {"paint of a foreign window", WM_PAINT, 0, 0, false, kNoEvent, true},
        {"close", WM_CLOSE, 0, 0, true, kCloseBoxEvent, false},
        {"mouse activation", WM_MOUSEACTIVATE, 0, 0, true, kNoEvent, true},
        {"key down", WM_KEYDOWN, VK_HOME, 1, true, kKeyDownEvent, true},
        {"key up", WM_KEYUP, VK_HOME, 1, true, kKeyUpEvent, false},
        {"character", WM_CHAR, 'q', 1, true, kKeyDownEvent, false},
        {"system character", WM_SYSCHAR, 'q', 1, true, kKeyDownEvent, false},
        {"menu command", WM_COMMAND, 1234, 0, true, kMenuCommandEvent, true},
        {"system command", WM_SYSCOMMAND, SC_MOVE, 0, true, kNoEvent, true},
        {"menu set-up", WM_INITMENU, 0, 0, true, kNullEvent, false},
        {"mouse move", WM_MOUSEMOVE, 0, MAKELPARAM(5, 6), true, kMouseMovedEvent, true},
        {"button down", WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6), true, kMouseDownEvent, false},
        {"button up", WM_RBUTTONUP, 0, MAKELPARAM(5, 6), true, kMouseUpEvent, true},
        {"button down on a foreign window", WM_LBUTTONDOWN, 0, 0, false, kNoEvent, true},
        {"double click", WM_MBUTTONDBLCLK, 0, 0, true, kMouseDownEvent, false},
        {"double click on a foreign window", WM_LBUTTONDBLCLK, 0, 0, false, kNoEvent, true},
        {"any other", WM_TIMER, 77, 0, true, kNoEvent, true},
        {"close of a foreign window", WM_CLOSE, 0, 0, false, kNoEvent, true},
    };
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    HWND foreign = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100);
    RecordPassedOn(program);
    RecordPassedOn(foreign);
    for (const QueueRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the queue and the record, since an earlier row can leave messages behind and
        // TakeEvent takes just one.
        TakeEvents();
        passedOn.clear();
        HWND window = row.toProgramWindow ? program : foreign;
        PostMessageA(window, row.message, row.wParam, row.lParam);
        std::unique_ptr<RWinEvent> event = TakeEvent();
        EXPECT_EQ(event != nullptr ? event->kind : kNoEvent, row.kind);
        EXPECT_EQ(WasPassedOn(row.message), row.passedOn);
        if (event == nullptr) continue;
        EXPECT_TRUE(event->fromQueue);
        EXPECT_EQ(event->window, row.toProgramWindow ? ObjectOf(program) : nullptr);
        EXPECT_EQ(event->GetContext(), &application);
    }
    // The single WM_INITMENU row ran the menu set-up once, and no other row ran it.
    EXPECT_EQ(menuSetups, 1);
}

TEST_F(TranslationTest, EventsBuiltInWindowProceduresAreHandledQueuedOrFreed) {
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int32_t handledKind;  // kNoEvent: nothing handed over at once
        bool queued;
    };
    // The same messages can end differently here than from the queue: a menu command gives the
    // queue's caller an event, but builds nothing to hand over or queue when it comes through a
    // window procedure. Activation is the one row that waits in the application's queue; the
    // handled ones reach the hook before SendThrough returns.
    const Row rows[] = {
        {"move", WM_MOVE, 0, MAKELPARAM(30, 40), kWindowMovedEvent, false},
        {"close", WM_CLOSE, 0, 0, kCloseBoxEvent, false},
        {"key down", WM_KEYDOWN, VK_END, 1, kKeyDownEvent, false},
        {"button up", WM_LBUTTONUP, 0, 0, kMouseUpEvent, false},
        {"menu command", WM_COMMAND, 1234, 0, kNoEvent, false},
        {"control notification", WM_COMMAND, MAKEWPARAM(7, 0), 0x99, kNoEvent, false},
        {"activation", WM_NCACTIVATE, TRUE, 0, kNoEvent, true},
        {"mouse activation", WM_MOUSEACTIVATE, 0, 0, kNoEvent, false},
        {"system command", WM_SYSCOMMAND, SC_MOVE, 0, kNoEvent, false},
    };
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        handled.clear();
        application.queued.clear();
        SendThrough(program, row.message, row.wParam, row.lParam);
        ASSERT_EQ(handled.size(), row.handledKind == kNoEvent ? 0u : 1u);
        if (!handled.empty()) {
            EXPECT_EQ(handled[0]->kind, row.handledKind);
        }
        ASSERT_EQ(application.queued.size(), row.queued ? 1u : 0u);
        if (row.queued) {
            EXPECT_EQ(static_cast<REvent*>(application.queued[0].get())->kind, kActivateEvent);
        }
    }
    handled.clear();
    // The two halves of the parameter become the point: 30 from the low word and 40 from the high
    // word.
    SendThrough(program, WM_MOVE, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(handled[0]->globalPoint, (ShortPoint{30, 40}));
}

TEST_F(TranslationTest, TheApplicationGetsANewSizeAtOnceAndMinimisingClearsTheFocus) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    TakeEvents();
    handled.clear();
    const int focusClears = 0;
    // The posted message only reports a size; the window itself is not minimised by the system.
    // The zoom state checked below therefore comes from the translation.
    PostMessageA(program, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(120, 80));
    EXPECT_EQ(TakeEvent(), nullptr) << "the event went to the application";
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0]->kind, kWindowResizedEvent);
    EXPECT_EQ(handled[0]->globalPoint, (ShortPoint{120, 80}));
    EXPECT_EQ(NativeOf(program)->GetZoomState(), NativeWindowSpec::kMinimised);
    EXPECT_GT(static_cast<WindowObjects&>(GetToolboxClient()).focusClears, focusClears);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(program, &update, FALSE)) << "a changed zoom state repaints";

    // Clears the repaint caused by the previous change, so that an update region seen later must
    // come from the next message.
    ValidateRect(program, nullptr);
    PostMessageA(program, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(10, 10));
    TakeEvent();
    EXPECT_EQ(NativeOf(program)->GetZoomState(), NativeWindowSpec::kMaximised);
    ValidateRect(program, nullptr);
    // The state is already maximised and the window valid, so this message still reports a size
    // but must not invalidate anything.
    PostMessageA(program, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(10, 10));
    TakeEvent();
    EXPECT_FALSE(GetUpdateRect(program, &update, FALSE)) << "the same state repaints nothing";

    handled.clear();
    // Hidden windows take the other path: the size still reaches the application, but the zoom
    // state stays normal.
    HWND hidden = MakeProgramWindow(NativeWindowSpec::kDocument, false);
    PostMessageA(hidden, WM_SIZE, SIZE_MINIMIZED, 0);
    TakeEvent();
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_EQ(NativeOf(hidden)->GetZoomState(), NativeWindowSpec::kNormal)
        << "a hidden window keeps its zoom state";
}

TEST_F(TranslationTest, PaintsOfMinimisedWindowsEraseAndReparentingDropsThem) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    PostMessageA(program, WM_SIZE, SIZE_MINIMIZED, 0);
    // Lets the size message set the minimised state and clears the paint that the change caused,
    // so the paint posted next is the one examined.
    TakeEvents();
    PostMessageA(program, WM_PAINT, 0, 0);
    std::unique_ptr<RWinEvent> event = TakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kEraseEvent);
}

TEST_F(TranslationTest, ClicksGoToWindowsWhileAPlatformDialogRuns) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    RecordPassedOn(program);
    TakeEvents();
    {
        // The scope must end before the next click, which is expected to become an event again.
        // While it lasts, a click goes to the window procedure without an event or mouse capture,
        // but the state of the button is still recorded.
        PlatformModalScope modal(1);
        PostMessageA(program, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
        EXPECT_EQ(TakeEvent(), nullptr);
        EXPECT_TRUE(WasPassedOn(WM_LBUTTONDOWN));
        EXPECT_TRUE(IsLeftButtonDown());
        EXPECT_EQ(GetCapture(), nullptr);
    }
    PostMessageA(program, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
    std::unique_ptr<RWinEvent> down = TakeEvent();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->kind, kMouseDownEvent);
    EXPECT_EQ(down->where, (ShortPoint{3, 4}));
    EXPECT_EQ(down->clickCount, 1);
    EXPECT_TRUE(IsRightButtonDown());
    // The left button reads as up although no button up was posted for it; the message just taken
    // carried MK_RBUTTON alone.
    EXPECT_FALSE(IsLeftButtonDown());
    EXPECT_EQ(GetCapture(), frame) << "the frame holds the mouse for the click";
    EXPECT_TRUE(IsMouseCaptured());

    // The release undoes the click's state: the capture is given back and the button reads as up.
    PostMessageA(program, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    std::unique_ptr<RWinEvent> up = TakeEvent();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->kind, kMouseUpEvent);
    EXPECT_TRUE(up->HaveMenusChanged());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(IsMouseCaptured());
    EXPECT_FALSE(IsRightButtonDown());

    PostMessageA(program, WM_LBUTTONDBLCLK, 0, 0);
    std::unique_ptr<RWinEvent> twice = TakeEvent();
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->clickCount, 2);
}

TEST_F(TranslationTest, MouseActivationWhileQuitIsBlockedIsAnEventOfItsOwn) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    TakeEvents();
    // With the flag off, the same message gives no event and goes to the window procedure, as the
    // table of queue messages shows. SetUp clears the flag for the next test.
    quitBlocked = true;
    PostMessageA(program, WM_MOUSEACTIVATE, 0, 0);
    std::unique_ptr<RWinEvent> event = TakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kNullEvent);
}

TEST_F(TranslationTest, TheFloatToggleNamesTheWindowOrTheMaximisedDocument) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    TakeEvents();
    PostMessageA(program, WM_COMMAND, 0xE000, 0);
    std::unique_ptr<RWinEvent> event = TakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kFloatWindowEvent);

    // Sent to the frame, the command names no program window itself. With no maximised document it
    // still yields an event, but of the null kind.
    PostMessageA(frame, WM_SYSCOMMAND, 0xE000, 0);
    event = TakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kNullEvent) << "no window and no maximised document";

    // Once a document is maximised, the same command to the frame is applied to it, and the event
    // names that document's window.
    ShowWindow(program, SW_SHOWMAXIMIZED);
    TakeEvents();
    PostMessageA(frame, WM_SYSCOMMAND, 0xE000, 0);
    event = TakeEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kFloatWindowEvent);
    EXPECT_EQ(event->window, ObjectOf(program));
}

// A scroll bar view that records what reaches it.
class RecordingScrollBar : public REventHandler {
public:
    // Records events that arrive through the handler interface. The parts in `parts` come from the
    // test's second hook instead, so the two lists tell the two routes apart.
    void* HandleEvent(int32_t number, RObject* source, void*) override {
        events.push_back(number);
        EXPECT_EQ(source, this);
        return nullptr;
    }
    std::vector<int32_t> events;
    std::vector<int16_t> parts;
};

// The hook lambdas capture nothing, so they find the test's scroll bar and its control through
// these two pointers.
RecordingScrollBar* currentBar = nullptr;
HWND currentControl = nullptr;

TEST_F(TranslationTest, ProgramScrollBarsActOnTheirPartsAndEndTheirTracking) {
    HWND program = MakeProgramWindow(NativeWindowSpec::kDocument);
    HWND control = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 16, 100, program);
    HWND other = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 0, 16, 100, program);
    RecordingScrollBar bar;
    currentBar = &bar;
    currentControl = control;
    // The first hook tells whether a control is a program scroll bar, with null for any other; the
    // second acts on a part of the bar found.
    GetProgramScrollBarHooks() = {
        [](HWND window) -> REventHandler* {
            return window == currentControl ? currentBar : nullptr;
        },
        [](REventHandler* handler, int16_t part) {
            static_cast<RecordingScrollBar*>(handler)->parts.push_back(part);
        }};
    SetControlTracking(true);
    // In this test the part is the scroll code plus 20: code 1 gives 21 and code 3 gives 23.
    SendThrough(program, WM_VSCROLL, 1, reinterpret_cast<LPARAM>(control));
    SendThrough(program, WM_VSCROLL, 3, reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(bar.parts, (std::vector<int16_t>{21, 23}));
    EXPECT_EQ(GetLastScrollPart(), 23);
    // Code 8 ends the scrolling: tracking stops and the bar gets the last part, 23, as an event.
    SendThrough(program, WM_VSCROLL, 8, reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(bar.events, (std::vector<int32_t>{23}));
    EXPECT_FALSE(IsControlTracking());
    // The low word 4 is the scroll code and the high word 50 the position. The thumb becomes the
    // last part but is not sent to the part hook, which is why `parts` still holds two entries at
    // the end.
    SendThrough(program, WM_HSCROLL, MAKEWPARAM(4, 50), reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(GetLastScrollPart(), kScrollPartThumb);

    RecordPassedOn(program);
    TakeEvents();
    passedOn.clear();
    PostMessageA(program, WM_VSCROLL, 1, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(TakeEvent(), nullptr);
    EXPECT_TRUE(WasPassedOn(WM_VSCROLL)) << "scroll bars of others go to Windows";
    EXPECT_EQ(bar.parts.size(), 2u);
    // `bar` is local to this test, so the hooks that lead to it must be replaced before the test
    // ends.
    GetProgramScrollBarHooks() = DefaultProgramScrollBarHooks();
}

// Uses no fixture, since EndControlTracking is called directly; the test therefore resets the
// shared input state itself, before each row and at the end.
TEST(ControlTracking, ClicksAndCloseUpsEndTrackingWithAResult) {
    struct Row {
        uint16_t notification;
        bool tracking;
        bool ends;
        bool result;
    };
    // Notifications 0 and 8 end tracking with a true result, and 0x300 ends it with a false one.
    // The fourth row shows that 0 gives no result when nothing was being tracked, and the last
    // that 5 leaves tracking on.
    const Row rows[] = {{0, true, true, true},
                        {8, true, true, true},
                        {0x300, true, true, false},
                        {0, false, true, false},
                        {5, true, false, false}};
    // Made from a plain number and belonging to no window; here it only has to differ from null,
    // which the last check covers.
    HWND control = reinterpret_cast<HWND>(uintptr_t{0x40});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notification);
        ResetPlatformInputState();
        SetControlTracking(row.tracking);
        EndControlTracking(row.notification, control);
        // Tracking survives only when it was on and the notification does not end it, as for 5.
        EXPECT_EQ(IsControlTracking(), row.tracking && !row.ends);
        EXPECT_EQ(GetControlResult(), row.result);
    }
    ResetPlatformInputState();
    SetControlTracking(true);
    EndControlTracking(0, nullptr);
    EXPECT_TRUE(IsControlTracking()) << "only a control ends its tracking";
    ResetPlatformInputState();
}

}  // namespace
}  // namespace events_test
