/*
 * Turns the messages that native controls send to their parent into actions on the program's
 * scroll bars and into the tracking state kept in InputState. The scroll bars are reached through
 * replaceable hooks, whose defaults find none, so scroll messages have no effect until real hooks
 * are installed.
 */
#include "platform/events/ControlMessages.h"

#include "foundation/events/REvent.h"
#include "foundation/events/REventHandler.h"
#include "platform/events/InputState.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr uint16_t kScrollThumbPosition = 4;
constexpr uint16_t kScrollEnd = 8;
// Sets a scroll bar control's position: position, redraw.
constexpr UINT kScrollBarSetPosition = 0x00E0;

constexpr uint16_t kNotifyClicked = 0;
constexpr uint16_t kNotifyClosedUp = 8;
constexpr uint16_t kNotifyChanged = 0x300;

ProgramScrollBarHooks scrollBarHooks = DefaultProgramScrollBarHooks();

}  // namespace

ProgramScrollBarHooks DefaultProgramScrollBarHooks() {
    return {[](HWND) { return static_cast<REventHandler*>(nullptr); },
            [](REventHandler*, int16_t) {}};
}

ProgramScrollBarHooks& GetProgramScrollBarHooks() {
    return scrollBarHooks;
}

void HandleScrollBarMessage(REvent* event) {
    const NativeMessage& message = event->nativeMessage;
    auto* control = reinterpret_cast<HWND>(message.lParam);
    REventHandler* scrollBar = scrollBarHooks.scrollBarOfControl(control);
    if (scrollBar == nullptr) return;
    const uint16_t code = LOWORD(message.wParam);
    // Codes 0 to 3 map straight onto parts 20 to 23: a page up arrives as code 2 and becomes part
    // 22.
    if (code < kScrollThumbPosition) {
        const auto part = static_cast<int16_t>(kScrollPartLineUp + code);
        SetLastScrollPart(part);
        scrollBarHooks.doPart(scrollBar, part);
    } else if (code == kScrollThumbPosition) {
        SetLastScrollPart(kScrollPartThumb);
        // The thumb's new position travels in the high word, so it is limited to 16 bits.
        SendMessageA(control, kScrollBarSetPosition, HIWORD(message.wParam), TRUE);
    } else if (code == kScrollEnd) {
        if (GetLastScrollPart() != 0)
            scrollBar->HandleEvent(GetLastScrollPart(), scrollBar, nullptr);
        SetControlTracking(false);
    }
}

void EndControlTracking(uint16_t notification, HWND control) {
    if (control == nullptr) return;
    // Other notifications leave the tracking state and the last result untouched.
    if (notification != kNotifyClicked && notification != kNotifyClosedUp &&
        notification != kNotifyChanged)
        return;
    // Must come before the flag is cleared, since the result depends on it. A click while tracking
    // gives true; 0x300 gives false even while tracking.
    SetControlResult(IsControlTracking() && notification != kNotifyChanged);
    SetControlTracking(false);
}
