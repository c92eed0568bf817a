#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

class REvent;
class REventHandler;

// What the translation needs of the program's own scroll bars, which the native controls
// provide: the scroll bar view kept with a control window (null for any other control),
// and that view's action on a part. Defaults: no program scroll bars.
struct ProgramScrollBarHooks {
    REventHandler* (*scrollBarOfControl)(HWND control);
    void (*doPart)(REventHandler* scrollBar, int16_t part);
};
ProgramScrollBarHooks& GetProgramScrollBarHooks();
ProgramScrollBarHooks DefaultProgramScrollBarHooks();

// Part codes of scroll bar messages: line up, line down, page up, page down, the thumb.
inline constexpr int16_t kScrollPartLineUp = 20;
inline constexpr int16_t kScrollPartThumb = 129;

// WM_HSCROLL or WM_VSCROLL of a program scroll bar (the control in the message's second
// parameter): line and page scrolls act on their part, the thumb moves the control, and
// the end of a scroll hands the last part to the scroll bar and ends the control's
// tracking.
void HandleScrollBarMessage(REvent* event);

// A control's notification (WM_COMMAND from a control): a click (0), a close-up (8) and
// 0x300 end the control's tracking; the result tells whether it ended with a click or a
// close-up while the control was tracking.
void EndControlTracking(uint16_t notification, HWND control);
