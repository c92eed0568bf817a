/*
 * Pumps messages for a caller until its handler answers Done or NextMessage gives up.
 */
#include "winsys/controls/TrackingLoop.h"

#include "winsys/control/WinsysControl.h"

namespace {

// False when the loop must end.
bool NextMessage(MSG& message) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT) return true;
        // Posted again so that the enclosing message loop also ends, with the same exit code.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    // Tested before GetMessageA, which would block on the empty queue.
    if (!InputCanArrive()) return false;
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == -1) return false;
    if (got == FALSE) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    return true;
}

}  // namespace

void RunTrackingLoop(int filterCode, const std::function<Tracked(const MSG&)>& handle) {
    MSG message;
    while (NextMessage(message)) {
        // A message claimed by a filter reaches neither the handler nor the dispatch.
        if (filterCode >= 0 && CallMsgFilterA(&message, filterCode)) continue;
        const Tracked answer = handle(message);
        if (answer == Tracked::Done) return;
        if (answer == Tracked::Passed) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}
