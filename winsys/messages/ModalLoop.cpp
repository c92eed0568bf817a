/*
 * Each turn tests the end conditions before it blocks in GetMessageA, since the message just
 * dispatched may have destroyed the window or met the caller's condition.
 */
#include "winsys/messages/ModalLoop.h"

#include "winsys/control/WinsysControl.h"

ModalLoopEnd RunModalLoop(HWND window, int filterCode, const std::function<bool()>& done,
                          const std::function<bool(MSG*)>& takes) {
    for (;;) {
        if (done && done()) return ModalLoopEnd::Done;
        if (window != nullptr && !IsWindow(window)) return ModalLoopEnd::WindowGone;
        // Timers still come, but they answer no modal state.
        if (!InputCanArrive()) return ModalLoopEnd::NoInput;
        MSG message;
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) return ModalLoopEnd::NoInput;
        if (got == FALSE) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return ModalLoopEnd::Quit;
        }
        // The hooks come first, so a message one of them claims reaches neither `takes` nor the
        // window procedure.
        if (CallMsgFilterA(&message, filterCode)) continue;
        if (takes && takes(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
