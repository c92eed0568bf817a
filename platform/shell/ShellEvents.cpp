#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "platform/events/InputState.h"
#include "platform/events/RWinEvent.h"
#include "platform/menus/MenuShortcuts.h"
#include "platform/shell/DroppedFiles.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/control/WinsysControl.h"

namespace {

// The messages that become events of the application's loop.
bool IsInputMessage(UINT message) {
    switch (message) {
        case WM_MOVE:
        case WM_SIZE:
        case WM_ACTIVATE:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_MOUSEACTIVATE:
        case WM_NCHITTEST:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_COMMAND:
        case WM_INITMENU:
        case WM_MDIACTIVATE:
            return true;
        default:
            return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
    }
}

bool AreThreadsReady() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    return scheduler != nullptr && scheduler->HasReadyThreads();
}

// Threads get their turn only while no control tracks the mouse and no window but the
// frame holds the capture.
void GiveThreadsTheirTurn() {
    HWND capture = GetCapture();
    if (IsControlTracking() || (capture != nullptr && capture != GetFrameWindow())) return;
    if (AreThreadsReady()) YieldCurrentCoThread(0);
}

// With threads ready the loop never blocks.
bool TakeMessage(bool blocks, MSG& message) {
    if (blocks) return GetMessageA(&message, nullptr, 0, 0) > 0;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return message.message != WM_QUIT;
    GiveThreadsTheirTurn();
    return false;
}

REvent* NextEvent(bool blocks) {
    MSG message{};
    if (!TakeMessage(blocks, message)) return nullptr;
    TranslateMenuShortcut(&message);
    if (IsInputMessage(message.message)) return NewEventFromMessage(message, true);
    if (message.message == WM_DROPFILES) {
        PostDroppedFiles(reinterpret_cast<HDROP>(message.wParam));
        return nullptr;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return nullptr;
}

}  // namespace

// Once no input can arrive the frame's timers still come, so the wait never fails by
// itself: the last error then says that nothing can come, as a failed wait does, for a
// modal loop that waits for its answer.
REvent* RWinPlatformShell::GetNextEvent(bool wait) {
    const bool blocks = wait && !AreThreadsReady();
    const bool answerable = !blocks || InputCanArrive();
    REvent* event = NextEvent(blocks);
    if (!answerable) SetLastError(ERROR_TIMEOUT);
    return event;
}
