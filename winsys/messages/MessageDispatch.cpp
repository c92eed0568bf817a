#include "winsys/messages/Timers.h"
#include "winsys/windows/WindowRecords.h"

// Sending calls the window procedure at once, on the caller's stack, so a procedure
// may be re-entered by the messages it sends itself.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->procedure == nullptr) return 0;
    return record->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    return procedure == nullptr ? 0 : procedure(window, message, wParam, lParam);
}

// A WM_TIMER that names a timer procedure runs that procedure instead of the window's.
LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr) return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        RunTimerProcedure(*message);
        return 0;
    }
    if (message->hwnd == nullptr) return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}
