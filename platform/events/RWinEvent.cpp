/*
 * Turns Windows messages into program events. NewEventFromMessage fills the fields common to all
 * messages, and TranslateRow picks a function by message number that sets the event's kind and
 * answers an Outcome. TranslateMessageToEvent carries that outcome out: it may pass the message on
 * to Windows, process the event at once, or hand it back to be queued or deleted. Ownership is the
 * point to watch, since an event that was processed or handed over must not be touched again.
 * Capture, tracking and key state are shared through InputState.
 */
#include "platform/events/RWinEvent.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/events/RCommandContext.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "platform/events/ControlMessages.h"
#include "platform/events/InputState.h"
#include "platform/events/KeyEvents.h"
#include "platform/tablets/TabletContext.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windows/NativeWindowClasses.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

constexpr uint16_t kFloatToggleCommand = 0xE000;
constexpr WPARAM kMinimisedBit = 1;
constexpr WPARAM kMaximisedBit = 2;

int16_t EventClass() {
    // Registered once, on the first allocation; a negative index makes operator new use the
    // general pool.
    static const int16_t index = RegisterSizeClass(sizeof(RWinEvent));
    return index;
}

// What a row of the translation decided beyond the event's own fields.
struct Outcome {
    bool passOn = false;      // translated and dispatched, when the message came from the queue
    bool drop = false;        // the keep flag is cleared
    bool atOnce = false;      // processed at once, when built inside a window procedure
    bool handedOver = false;  // the application has the event already
};

// The outcome for messages the program has no use for: Windows handles them and the event is
// deleted.
constexpr Outcome kPassOnAndDrop{true, true, false, false};
constexpr Outcome kDrop{false, true, false, false};
constexpr Outcome kAtOnce{false, false, true, false};

HWND HandleOf(const REvent* event) {
    return static_cast<HWND>(event->nativeMessage.window);
}

// The native window of the event's program window; null without one.
RWinNativeWindow* NativeOf(const REvent* event) {
    // The window test comes first because FromHandle is meant for handles that belong to a program
    // window.
    return event->window != nullptr ? RWinNativeWindow::FromHandle(HandleOf(event)) : nullptr;
}

ShortPoint PointOf(LPARAM lParam) {
    // The halves are signed, so a low word of 0xFFF6 is x = -10, as happens left of the main
    // monitor.
    return {static_cast<int16_t>(GET_X_LPARAM(lParam)), static_cast<int16_t>(GET_Y_LPARAM(lParam))};
}

RWinNativeWindow* LiveNativeWindow(LPARAM object) {
    // Compares addresses without following the pointer, so a foreign value in the creation
    // parameters is not dereferenced as a window.
    for (size_t i = 0; RWinNativeWindow* native = RWinNativeWindow::LiveWindowAt(i); ++i)
        if (reinterpret_cast<LPARAM>(native) == object) return native;
    return nullptr;
}

void SetZoomState(RWinNativeWindow* native, int16_t state) {
    // Changes a copy and writes it back whole, which keeps the other fields of the specification.
    NativeWindowSpec spec = native->GetSpec();
    spec.zoomState = state;
    native->SetSpec(spec);
}

Outcome TranslateMove(REvent* event) {
    RWinNativeWindow* native = NativeOf(event);
    // Moves that the program makes itself are not reported back to it.
    if (native == nullptr || native->IsPositioning()) return kDrop;
    event->kind = kWindowMovedEvent;
    event->globalPoint = PointOf(event->nativeMessage.lParam);
    return kAtOnce;
}

// A window's new size goes to the application at once, from the queue too, unless the
// program sizes the window itself.
Outcome TranslateSize(REvent* event) {
    RWinNativeWindow* native = NativeOf(event);
    if (native == nullptr) return kDrop;
    const WPARAM type = event->nativeMessage.wParam;
    const bool visible = native->IsVisible();
    // Read before the state is updated below, so that a change of zoom can be detected.
    const int16_t oldState = native->GetZoomState();
    if (visible) {
        // Windows sends 0 for restored, 1 for minimised and 2 for maximised: a 2 fails this test
        // and passes the next, and a 0 fails both and counts as normal.
        if ((type & kMinimisedBit) != 0) {
            SetZoomState(native, NativeWindowSpec::kMinimised);
            GetToolboxClient().ClearFocus();
        } else {
            SetZoomState(native, (type & kMaximisedBit) != 0 ? NativeWindowSpec::kMaximised
                                                             : NativeWindowSpec::kNormal);
        }
    }
    // The handle and both decisions are taken before Process, which may end the event and even
    // close the window.
    const HWND handle = HandleOf(event);
    const bool zoomChanged = visible && native->GetZoomState() != oldState;
    const bool handOver = !native->IsPositioning();
    if (handOver) {
        event->kind = kWindowResizedEvent;
        event->globalPoint = PointOf(event->nativeMessage.lParam);
        event->Process();
    }
    // IsWindow guards against a window destroyed while the resize was processed. The whole client
    // area is redrawn, without erasing, after a change of zoom.
    if (zoomChanged && IsWindow(handle)) InvalidateRect(handle, nullptr, FALSE);
    return handOver ? Outcome{false, false, false, true} : kDrop;
}

Outcome TranslatePaint(REvent* event) {
    if (event->window == nullptr) return kPassOnAndDrop;
    // Paints that arrive while a window changes its parent are dropped before a kind is set.
    if (IsReparenting()) return kDrop;
    RWinNativeWindow* native = NativeOf(event);
    const bool minimised =
        native != nullptr && native->GetZoomState() == NativeWindowSpec::kMinimised;
    // A minimised window gets an erase event in place of an update.
    event->kind = minimised ? kEraseEvent : kUpdateEvent;
    return kAtOnce;
}

Outcome TranslateClose(REvent* event) {
    if (event->window == nullptr) return kPassOnAndDrop;
    event->kind = kCloseBoxEvent;
    event->SetMenusChanged(true);
    return kAtOnce;
}

Outcome TranslateMouseActivate(REvent*) {
    // While quitting is blocked, the event is processed with its kind left as built; otherwise
    // Windows decides on the activation.
    return GetFoundationHooks().application.isQuitBlocked() ? kAtOnce : kPassOnAndDrop;
}

// The native window rides in the creation parameters: directly for plain windows, as the
// application data of the MDI creation record for document windows.
// Anything else there is left alone.
Outcome TranslateNonClientCreate(REvent* event) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(event->nativeMessage.lParam);
    if (create == nullptr) return {};
    LPARAM object = reinterpret_cast<LPARAM>(create->lpCreateParams);
    // For a document window the creation parameter points to the MDI record, so one more step
    // leads to the native window.
    if (object != 0 && IsDocumentWindowClass(HandleOf(event)))
        object = reinterpret_cast<const MDICREATESTRUCTA*>(object)->lParam;
    if (RWinNativeWindow* native = LiveNativeWindow(object)) {
        // Slot 0 of the window's extra bytes keeps the object, so the window class must reserve
        // room for a pointer there.
        SetWindowLongPtrA(HandleOf(event), 0, object);
        native->AttachHandle(HandleOf(event));
    }
    return {};
}

Outcome TranslateNonClientActivate(REvent* event) {
    if (event->window == nullptr) return {true, false, false, false};
    event->kind = event->nativeMessage.wParam != 0 ? kActivateEvent : kDeactivateEvent;
    event->SetMenusChanged(true);
    if (RCommandContext* application = GetFoundationHooks().application.getApplication()) {
        // The queue owns the event from here, hence the handed-over flag in the answer; the
        // message still goes on to Windows, from the copy taken before the row ran.
        application->QueueCommand(event);
        return {true, false, false, true};
    }
    // Without an application the event stays with its builder.
    return {true, false, false, false};
}

// The float toggle of the window, or of the maximised document window when the message
// has no program window.
Outcome TranslateFloatToggle(REvent* event) {
    RWinNativeWindow* native = NativeOf(event);
    if (native == nullptr) {
        BOOL maximised = FALSE;
        HWND client = GetMDIClientWindow();
        HWND active = client != nullptr
                          ? reinterpret_cast<HWND>(SendMessageA(
                                client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)))
                          : nullptr;
        // A document window that is active but not maximised does not count, so the toggle then
        // finds no target.
        RWindow* window = active != nullptr && maximised ? FindWindowObject(active) : nullptr;
        native = window != nullptr ? RWinNativeWindow::FromHandle(active) : nullptr;
        // Filled in so that the application learns which window to float, as the message itself
        // named none.
        if (native != nullptr) event->window = window;
    }
    if (native == nullptr) return kAtOnce;
    event->kind = native->GetSpec().floating ? kUnfloatWindowEvent : kFloatWindowEvent;
    return kAtOnce;
}

Outcome TranslateCommand(REvent* event) {
    const NativeMessage& message = event->nativeMessage;
    // Tested before the control branch, so the toggle works whatever lParam holds.
    if (LOWORD(message.wParam) == kFloatToggleCommand) return TranslateFloatToggle(event);
    // A non-zero lParam names the control that sent the notification; its code is in the high word
    // of wParam.
    if (!event->fromQueue && message.lParam != 0) {
        EndControlTracking(HIWORD(message.wParam), reinterpret_cast<HWND>(message.lParam));
        return kDrop;
    }
    event->kind = kMenuCommandEvent;
    // Just values with an empty high word are taken as menu numbers: 0x0065 is stored as 101,
    // whereas an accelerator's 0x10065 leaves the field as it was.
    if (message.wParam < 0x10000) event->menuCommand = static_cast<int32_t>(message.wParam);
    return {event->fromQueue, false, false, false};
}

Outcome TranslateSystemCommand(REvent* event) {
    if (LOWORD(event->nativeMessage.wParam) == kFloatToggleCommand)
        return TranslateFloatToggle(event);
    return kPassOnAndDrop;
}

Outcome TranslateScroll(REvent* event) {
    auto* control = reinterpret_cast<HWND>(event->nativeMessage.lParam);
    // Scroll bars that are not the program's own are left to Windows.
    if (control == nullptr || GetProgramScrollBarHooks().scrollBarOfControl(control) == nullptr)
        return kPassOnAndDrop;
    HandleScrollBarMessage(event);
    return {};
}

Outcome TranslateInitMenu(REvent*) {
    // Runs before the menu opens, so its items are up to date when they are shown.
    GetFoundationHooks().menus.runMenuSetup();
    return kAtOnce;
}

void FillMouse(REvent* event, uint16_t clickCount) {
    event->where = PointOf(event->nativeMessage.lParam);
    event->clickCount = clickCount;
    ReadEventModifiers(event, false);
}

Outcome TranslateMouseMove(REvent* event) {
    HWND frame = GetFrameWindow();
    MSG pending;
    // While the frame holds the capture, each mouse move takes one waiting key message out of the
    // frame's queue, and it is not translated.
    if (frame != nullptr && GetCapture() == frame)
        PeekMessageA(&pending, frame, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    event->kind = kMouseMovedEvent;
    FillMouse(event, 1);
    // During a control's tracking the move is not dispatched to Windows, though the event is still
    // made.
    return {!IsControlTracking(), false, true, false};
}

Outcome TranslateButtonDown(REvent* event) {
    const UINT message = event->nativeMessage.message;
    // Set before the early return, so the flags are right for presses that are dropped too.
    // Pressing one button clears the flag of the other.
    SetLeftButtonDown(message == WM_LBUTTONDOWN);
    SetRightButtonDown(message == WM_RBUTTONDOWN);
    if (event->window == nullptr || IsInPlatformModal()) return kPassOnAndDrop;
    // The capture brings the release to the frame even when the pointer has left the window.
    if (HWND frame = GetFrameWindow()) SetCapture(frame);
    SetMouseCaptured();
    event->kind = kMouseDownEvent;
    FillMouse(event, 1);
    return kAtOnce;
}

Outcome TranslateButtonUp(REvent* event) {
    SetLeftButtonDown(false);
    SetRightButtonDown(false);
    HWND frame = GetFrameWindow();
    // A capture held by another window is left alone, and the recorded flag then stays as it is.
    if (frame != nullptr && GetCapture() == frame) {
        ReleaseCapture();
        ClearMouseCaptured();
    }
    event->kind = kMouseUpEvent;
    event->SetMenusChanged(true);
    FillMouse(event, 1);
    return {!IsControlTracking(), false, true, false};
}

Outcome TranslateDoubleClick(REvent* event) {
    if (event->window == nullptr || IsInPlatformModal()) return kPassOnAndDrop;
    event->kind = kMouseDownEvent;
    event->SetMenusChanged(true);
    // A double click is a mouse down with a click count of 2; unlike a single press it takes no
    // capture.
    FillMouse(event, 2);
    return kAtOnce;
}

Outcome TranslateRow(REvent* event) {
    switch (event->nativeMessage.message) {
        case WM_MOVE:
            return TranslateMove(event);
        case WM_SIZE:
            return TranslateSize(event);
        case WM_PAINT:
            return TranslatePaint(event);
        case WM_CLOSE:
            return TranslateClose(event);
        case WM_MOUSEACTIVATE:
            return TranslateMouseActivate(event);
        case WM_NCCREATE:
            return TranslateNonClientCreate(event);
        case WM_NCACTIVATE:
            return TranslateNonClientActivate(event);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            TranslateKeyDown(event);
            // Passed on so that TranslateMessage can produce the character message that follows a
            // key down.
            return {true, false, true, false};
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Of the key releases, an Alt release that meets the rule in TranslateKeyUp is the one
            // that reaches Windows.
            return {TranslateKeyUp(event), false, true, false};
        case WM_CHAR:
        case WM_SYSCHAR:
            // Characters are not passed on; a refused one has its event dropped.
            return {false, !TranslateCharacter(event), true, false};
        case WM_COMMAND:
            return TranslateCommand(event);
        case WM_SYSCOMMAND:
            return TranslateSystemCommand(event);
        case WM_HSCROLL:
        case WM_VSCROLL:
            return TranslateScroll(event);
        case WM_INITMENU:
            return TranslateInitMenu(event);
        case WM_MOUSEMOVE:
            return TranslateMouseMove(event);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            return TranslateButtonDown(event);
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            return TranslateButtonUp(event);
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return TranslateDoubleClick(event);
        default:
            return kPassOnAndDrop;
    }
}

MSG MessageOf(const NativeMessage& native) {
    return {static_cast<HWND>(native.window),
            native.message,
            native.wParam,
            native.lParam,
            native.time,
            {native.x, native.y}};
}

bool IsKeyDown(int virtualKey) {
    // The high bit, and so the sign, tells that the key is down; the low toggle bit is ignored.
    // The state matches the last message taken from the queue, not the moment of the call.
    return GetKeyState(virtualKey) < 0;
}

}  // namespace

void* RWinEvent::operator new(size_t size) {
    const int16_t index = EventClass();
    // A derived class of another size does not fit the size class and takes the general path.
    if (size != sizeof(RWinEvent) || index < 0) return PooledObject::operator new(size);
    void* block = AllocateFromSizeClass(index);
    if (block == nullptr) throw std::bad_alloc();
    // The constructor starts from zeroed memory, whatever the block held before.
    std::memset(block, 0, size);
    return block;
}

void RWinEvent::operator delete(void* address) {
    PooledObject::operator delete(address);
}

RWinEvent* NewEventFromMessage(const MSG& message, bool fromQueue) {
    ApplicationHooks& application = GetFoundationHooks().application;
    std::unique_ptr<RWinEvent> event(new RWinEvent(application.getApplication()));
    event->keep = true;
    event->nativeMessage = {message.hwnd, message.message, message.wParam, message.lParam,
                            message.time, message.pt.x,    message.pt.y};
    // Event time counts in steps of 16 ms, so 1000 ms becomes 62.
    event->time = message.time >> 4;
    event->window = FindWindowObject(message.hwnd);
    event->globalPoint = {WrapShort(message.pt.x), WrapShort(message.pt.y)};
    event->tabletValue = LastTabletPressure();
    event->fromQueue = fromQueue;
    // False means that the event was processed or handed over, so the pointer is let go without
    // deleting it; a delete here would free it twice.
    if (!TranslateMessageToEvent(event.get())) {
        event.release();
        return nullptr;
    }
    // The unique_ptr deletes an event that was dropped or that was built inside a window
    // procedure; just a kept event from the queue goes to the caller.
    if (!fromQueue || !event->keep) return nullptr;
    return event.release();
}

bool TranslateMessageToEvent(RWinEvent* event) {
    // Taken first: an event handed over may be gone when its row returns.
    const MSG message = MessageOf(event->nativeMessage);
    const bool fromQueue = event->fromQueue;
    const Outcome outcome = TranslateRow(event);
    // A handed-over event is not written to, since it may already be gone.
    if (!outcome.handedOver) event->keep = !outcome.drop;
    // Messages already inside a window procedure are not dispatched again, as that would call the
    // procedure a second time.
    if (fromQueue && outcome.passOn) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (outcome.handedOver) return false;
    // Process takes the event over, so the answer is false and the caller must let go of it.
    if (!fromQueue && outcome.atOnce && event->keep) {
        event->Process();
        return false;
    }
    return true;
}

void ReadEventModifiers(REvent* event, bool withRepeat) {
    event->leftButtonDown = IsKeyDown(VK_LBUTTON);
    event->rightButtonDown = IsKeyDown(VK_RBUTTON);
    event->commandKeyDown = IsKeyDown(VK_CONTROL);
    event->shiftKeyDown = IsKeyDown(VK_SHIFT);
    event->optionKeyDown = IsKeyDown(VK_MENU);
    event->capsFlag = false;
    event->extraModifier = false;
    // Mouse events pass false here, so a held key does not mark them as repeats.
    event->autoRepeat = withRepeat && GetKeyRepeatRecord().repeat != 0;
}
