/*
 * Routes each event from the queue to the window, handler or shell that deals with it, and keeps
 * the cursor in step. HandleEventObject gives the behaviors the first chance, then DispatchEvent
 * sorts by kind, sending mouse, paint and activation events to windows and keys and menu commands
 * to the current target. The event carries a menus-changed flag that handlers set or clear;
 * HandleEventObject reads it afterwards to decide whether the menus have to be set up again.
 * Cursor updates are queued as events of their own, with cursorUpdatePending_ keeping them to one
 * at a time.
 */
#include "foundation/events/RBehavior.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "framework/application/RApplication.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/toolbox/Help.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxInput.h"
#include "winsys/api/Windows.h"

namespace {

constexpr uint16_t kHelpCharacter = 5;

// The event's window when it is still one of the open windows.
RWindow* OpenWindowOf(REvent* event) {
    // A window may close while an event for it is still waiting, so the pointer is checked against
    // the window list before it is used.
    return event->window != nullptr && IsInWindowList(event->window) ? event->window : nullptr;
}

bool IsMouseInFrameClientArea(ShortPoint mouse) {
    HWND frame = GetFrameWindow();
    if (frame == nullptr) return false;
    POINT point{mouse.h, mouse.v};
    ScreenToClient(frame, &point);
    RECT client{};
    GetClientRect(frame, &client);
    // PtInRect leaves out the right and bottom edges: in a client area 800 wide, x = 799 is inside
    // and x = 800 is not.
    return PtInRect(&client, point) != FALSE;
}

}  // namespace

// Deletes the event on both the normal and the failure path if it is marked to be freed on
// completion, so a caller must not touch it afterwards. After a failure the menus are invalidated
// whatever the flag says, since the handler may have stopped halfway.
void RApplication::HandleEventObject(REvent* event) {
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            RBehavior* behavior = GetFirstEnabledBehavior();
            if (behavior == nullptr || !behavior->HandleRawEvent(event)) DispatchEvent(event);
            if (event->HaveMenusChanged()) InvalidateMenus();
        })) {
        InvalidateMenus();
        if (event->FreeOnCompletion()) delete event;
        RaiseFailure(failure->code, failure->message);
        return;
    }
    if (event->FreeOnCompletion()) delete event;
}

void RApplication::DispatchEvent(REvent* event) {
    switch (event->kind) {
        case kMouseDownEvent:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            HandleMouseDown(event);
            break;
        case kMenuCommandEvent: {
            SetCursorById(kArrowCursor);
            // Pending menu setup is finished before the target is asked whether the command is
            // allowed. A refused command is dropped.
            FlushMenuSetup();
            REventHandler* target = GetTarget();
            if (target->IsCommandAllowed(event->menuCommand)) {
                target->HandleMenuCommand(event->menuCommand);
                event->SetMenusChanged(true);
            }
            break;
        }
        case kMouseUpEvent:
            HandleMouseUp(event);
            break;
        case kKeyDownEvent:
        case kAutoKeyEvent:
            HandleKeyDown(event);
            break;
        case kKeyUpEvent:
            HandleKeyUp(event);
            break;
        case kUpdateEvent:
            HandlePaintEvent(event);
            break;
        case kEraseEvent:
            HandleEraseEvent(event);
            break;
        case kActivateEvent:
        case kDeactivateEvent:
            HandleActivateEvent(event);
            break;
        case kMouseMovedEvent:
            HandleMouseMoved(event);
            break;
        case kCursorUpdateEvent:
            // Cleared before the update, so a request made while UpdateCursor runs queues a new
            // event, and a failure in it can't block later requests.
            cursorUpdatePending_ = false;
            UpdateCursor();
            break;
        case kApplicationActivatedEvent:
        case kApplicationDeactivatedEvent:
            HandleAppActivate(event);
            break;
        case kFrameResizedEvent:
            HandleScreenChanged(event);
            break;
        case kMenuSetupEvent:
            SetupMenus();
            // Without this the set-up menus could be invalidated again as soon as the event
            // returns to HandleEventObject.
            event->SetMenusChanged(false);
            break;
        default:
            HandleOtherEvent(event);
            break;
    }
}

void RApplication::SetupMenusIfNeeded(REvent* event) {
    if (event->HaveMenusChanged()) SetupMenus();
}

void RApplication::HandleMouseDown(REvent* event) {
    // While quitting is blocked only the front window takes clicks; a click elsewhere beeps and
    // goes no further.
    if (IsQuitBlocked() && event->window != GetFrontWindow()) {
        Beep(10);
        return;
    }
    if (event->window != nullptr) {
        event->window->HandleNativeEvent(event);
    } else {
        HandleOtherEvent(event);
    }
}

void RApplication::HandleKeyDown(REvent* event) {
    REventHandler* target = GetTarget();
    // Command keys go to the target without the IsCommandAllowed test. Other keys need a character
    // or a key code, and the target's permission.
    if (event->IsCommandKeyDown()) {
        target->HandleCommandKey(event);
    } else if ((event->character != 0 || event->keyCode != 0) &&
               target->IsCommandAllowed(event->menuCommand)) {
        target->HandleKeyEvent(event);
    }
    UpdateCursor();
}

void RApplication::HandleKeyUp(REvent* event) {
    // Set before the target sees the key, so its handler can still clear the flag.
    event->SetMenusChanged(true);
    GetTarget()->HandleKeyUp(event);
    UpdateCursor();
}

void RApplication::HandleMouseMoved(REvent* event) {
    // While a button is held, neither the idle calls nor the cursor change below take place.
    if (IsLeftButtonDown() || IsRightButtonDown()) return;
    for (REventHandler* handler = GetTarget(); handler != nullptr;
         handler = handler->GetNextHandler()) {
        handler->HandleIdle(kIdleContinue);
    }
    // The handlers get their idle call in the background too, but the cursor is left alone there.
    if (!inForeground_) return;
    RWindow* window = OpenWindowOf(event);
    if (window != nullptr && window->AcceptsMouse()) {
        window->SetCursorAt({event->where.v, event->where.h});
    } else {
        SetCursorById(kArrowCursor);
    }
}

void RApplication::HandleActivateEvent(REvent* event) {
    RWindow* window = OpenWindowOf(event);
    if (window == nullptr) {
        HandleOtherEvent(event);
        return;
    }
    window->Activate(event->kind == kActivateEvent);
}

void RApplication::HandleEraseEvent(REvent* event) {
    // Erasing, like painting, changes nothing the menus depend on, so it must not cause them to be
    // set up again.
    event->SetMenusChanged(false);
    if (event->window == nullptr) {
        HandleOtherEvent(event);
        return;
    }
    event->window->UpdateErase();
}

void RApplication::HandlePaintEvent(REvent* event) {
    event->SetMenusChanged(false);
    if (event->window == nullptr) {
        HandleOtherEvent(event);
        return;
    }
    event->window->UpdatePaint();
}

void RApplication::HandleAppActivate(REvent* event) {
    SetForeground(event->kind == kApplicationActivatedEvent, event->character != 0);
}

void RApplication::HandleScreenChanged(REvent* event) {
    // LongRect is filled as top, left, bottom, right, so the height comes before the width.
    const LongRect oldRect{0, 0, frameClientHeight_, frameClientWidth_};
    const int16_t width = event->globalPoint.h;
    // The stored width is made to differ from the previous one each time. If it was 800 and the
    // event says 800 again, 801 is stored; the next 800 then stores 800. The shown windows thus
    // get two different rectangles even when only the height changed.
    frameClientWidth_ = width == frameClientWidth_ ? static_cast<int16_t>(width + 1) : width;
    frameClientHeight_ = event->globalPoint.v;
    const LongRect newRect{0, 0, frameClientHeight_, frameClientWidth_};
    PointerList& windows = GetWindowList();
    // The list counts from 1, so the last index is Count itself.
    for (int32_t index = 1; index <= windows.Count(); ++index) {
        auto* window = static_cast<RWindow*>(windows.At(index));
        if (window->IsShown()) window->SuperviewFrameChanged(oldRect, newRect, true);
    }
}

void RApplication::RequestCursorUpdate() {
    if (cursorUpdatePending_) return;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            auto* update = new REvent(this);
            update->kind = kCursorUpdateEvent;
            update->time = 0;
            QueueCommand(update);
            // Set only after the event is in the queue; if queueing fails, the next request tries
            // again.
            cursorUpdatePending_ = true;
        })) {
        // Running out of memory only costs a cursor update, so it is ignored here, while other
        // failures go on to the caller.
        if (failure->code != kFailOutOfMemory) RaiseFailure(failure->code, failure->message);
    }
}

// Asks the window under the mouse first, converting the point to its local coordinates once Focus
// has succeeded. If no window takes the point, the arrow is set only inside the frame's client
// area; elsewhere the cursor is left as it is.
void RApplication::UpdateCursor() {
    if (!inForeground_) return;
    ShortPoint mouse;
    GetMouseScreenPosition(&mouse);
    RWindow* window = GetWindowUnderPoint(mouse);
    if (window != nullptr && window->AcceptsMouse() && window->Focus(false)) {
        LongPoint point{mouse.v, mouse.h};
        window->GlobalToLocal(&point);
        if (window->ContainsPoint(point)) {
            window->SetCursorAt(point);
            return;
        }
    }
    if (IsMouseInFrameClientArea(mouse)) SetCursorById(kArrowCursor);
}

// The application ends the handler chain, so a key that gets this far either opens the help or
// goes to the shell, and in both cases counts as handled.
bool RApplication::DoKeyEvent(REvent* event) {
    if (event->character == kHelpCharacter) {
        ShowHelp(kHelpContentsCommand, -1);
    } else {
        shell_->DispatchEvent(event);
    }
    return true;
}
