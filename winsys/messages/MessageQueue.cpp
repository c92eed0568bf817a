#include "winsys/messages/MessageQueue.h"

#include <algorithm>

#include "winsys/api/WinBase.h"
#include "winsys/input/Caret.h"
#include "winsys/input/Input.h"
#include "winsys/kernel/Clock.h"
#include "winsys/media/WaveDevice.h"
#include "winsys/messages/Hooks.h"
#include "winsys/messages/MessageRing.h"
#include "winsys/messages/Timers.h"
#include "winsys/painting/HostAccess.h"
#include "winsys/painting/Painting.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

// Only the program's own thread exists: a filter of -1 selects messages without window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);
constexpr DWORD kWaitForever = 0xFFFFFFFF;
// How long a look that finds nothing while a mouse button is held waits on the display.
constexpr DWORD kHeldButtonWait = 10;

struct QueueState {
    MessageRing posted;
    MessageRing input;
    bool quitPosted = false;
    int quitCode = 0;
    DWORD lastTime = 0;
    POINT lastPoint{0, 0};
};

QueueState state;

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

bool ForWindow(HWND target, HWND filter) {
    if (filter == nullptr) return true;
    if (filter == kThreadMessagesOnly) return target == nullptr;
    return target != nullptr && IsDescendant(filter, target);
}

// Fills the record in place, field by field: a whole record built elsewhere and copied
// costs a stall on every post.
void Stamp(MSG& out, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    out.hwnd = window;
    out.message = message;
    out.wParam = wParam;
    out.lParam = lParam;
    out.time = GetTickCount();
    out.pt = CursorPosition();
}

bool IsUnfiltered(HWND filter, UINT filterMin, UINT filterMax) {
    return filter == nullptr && filterMin == 0 && filterMax == 0;
}

// The first message that passes the filters.
bool TakeFrom(MessageRing& queue, HWND filter, UINT filterMin, UINT filterMax, bool remove,
              MSG& found) {
    for (size_t i = 0; i < queue.Count(); ++i) {
        const MSG& entry = queue.At(i);
        if (!InRange(entry.message, filterMin, filterMax) || !ForWindow(entry.hwnd, filter))
            continue;
        found = entry;
        if (remove) queue.RemoveAt(i);
        return true;
    }
    return false;
}

// Input is addressed as it is read, as in Windows: a capture set since mouse input came
// takes it (a press that sets the capture also takes the release already queued behind it),
// and keys go to the focus of the moment (keys that open a dialog and those typed behind
// them).
bool TakeFirstInput(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& found) {
    for (size_t i = 0; i < state.input.Count(); ++i) {
        MSG entry = state.input.At(i);
        AddressToCapture(entry);
        AddressToFocus(entry);
        if (!InRange(entry.message, filterMin, filterMax) || !ForWindow(entry.hwnd, filter))
            continue;
        found = entry;
        if (remove) state.input.RemoveAt(i);
        return true;
    }
    return false;
}

bool TakeInput(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& found) {
    while (TakeFirstInput(filter, filterMin, filterMax, remove, found)) {
        if (!remove || InputMessageRetrieved(found)) return true;
    }
    return false;
}

// One look at the queue in the order Windows keeps: posted messages, the quit request,
// input, painting, timers. The quit request passes every message range, so that a loop
// that takes only some messages still ends. Kept out of line: inlined into the short
// path below, its saved registers would cost every look.
[[gnu::noinline]] bool PeekOnce(MSG& found, HWND filter, UINT filterMin, UINT filterMax,
                                bool remove) {
    PostFinishedWaveBuffers();
    if (TakeFrom(state.posted, filter, filterMin, filterMax, remove, found)) return true;
    if (state.quitPosted && (filter == nullptr || filter == kThreadMessagesOnly)) {
        Stamp(found, nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        if (remove) state.quitPosted = false;
        return true;
    }
    if (TakeInput(filter, filterMin, filterMax, remove, found)) return true;
    if (InRange(WM_PAINT, filterMin, filterMax) && filter != kThreadMessagesOnly) {
        if (HWND window = FindWindowToPaint(filter)) {
            Stamp(found, window, WM_PAINT, 0, 0);
            return true;
        }
    }
    BlinkCaret();
    if (TakeTimerMessage(filter, filterMin, filterMax, remove, found)) {
        found.time = GetTickCount();
        found.pt = CursorPosition();
        return true;
    }
    return false;
}

// Most looks take the first posted message without filters: that path is kept short.
bool Retrieve(MSG* message, HWND filter, UINT filterMin, UINT filterMax, UINT flags) {
    bool remove = (flags & PM_REMOVE) != 0;
    if (IsUnfiltered(filter, filterMin, filterMax) && !state.posted.IsEmpty()) {
        *message = state.posted.At(0);
        if (remove) state.posted.RemoveFirst();
    } else if (!PeekOnce(*message, filter, filterMin, filterMax, remove)) {
        return false;
    }
    CallGetMessageHooks(flags, *message);
    state.lastTime = message->time;
    state.lastPoint = message->pt;
    return true;
}

bool IsMouseButtonPhysicallyDown() {
    return IsPhysicallyDown(VK_LBUTTON) || IsPhysicallyDown(VK_RBUTTON) ||
           IsPhysicallyDown(VK_MBUTTON);
}

// The next time a timer or a wave buffer is due.
std::optional<DWORD> NextDue() {
    std::optional<DWORD> timer = NextTimerDue();
    std::optional<DWORD> wave = NextWaveBufferDue();
    if (!timer || !wave) return timer ? timer : wave;
    return IsAtOrAfter(*wave, *timer) ? timer : wave;
}

// The milliseconds until the next timer or wave buffer is due, at most the limit.
DWORD UntilNextTimer(DWORD limit) {
    std::optional<DWORD> due = NextDue();
    if (!due) return limit;
    DWORD now = GetTickCount();
    return IsAtOrAfter(now, *due) ? 0 : std::min(limit, *due - now);
}

// What the display sent since the last look, for a look that found nothing. Loops that
// poll (mouse tracking, still-down tests) take the user's input this way, as GetMessageA
// does by waiting. While a mouse button is held and nothing is queued, such a loop is
// waiting for the button's release or the next move: the look waits briefly on the
// display for it instead of letting the loop spin. False when no display is installed.
bool TakeDisplayInput() {
    if (!IsHostInstalled()) return false;
    const bool idle = state.posted.IsEmpty() && state.input.IsEmpty() && !state.quitPosted;
    const DWORD wait = idle && IsMouseButtonPhysicallyDown() ? UntilNextTimer(kHeldButtonWait) : 0;
    CurrentHost().WaitForInput(wait);
    return true;
}

}  // namespace

void PostInputMessage(const MSG& message) {
    state.input.Append(message);
}

void ReaddressCapturedInput(HWND capture) {
    for (size_t i = 0; i < state.input.Count(); ++i) {
        MSG& entry = state.input.At(i);
        if (entry.hwnd == capture) AddressToPointer(entry);
    }
}

bool WaitForMessages() {
    PresentDrawnSurfaces();
    if (RunNextScriptStep()) return true;
    std::optional<DWORD> due = NextDue();
    if (IsClockVirtual()) {
        if (!due) return false;
        JumpVirtualClockTo(*due);
        return true;
    }
    DWORD now = GetTickCount();
    // The caret's next turn bounds the wait without counting as something that can arrive.
    std::optional<DWORD> wake = due;
    if (std::optional<DWORD> blink = NextCaretBlink();
        blink && (!wake || IsAtOrAfter(*wake, *blink)))
        wake = blink;
    DWORD timeout = !wake ? kWaitForever : IsAtOrAfter(now, *wake) ? 0 : *wake - now;
    return CurrentHost().WaitForInput(timeout) || due.has_value();
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && FindWindowRecord(window) == nullptr) return FALSE;
    Stamp(state.posted.AppendSlot(), window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    state.quitPosted = true;
    state.quitCode = exitCode;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) return FALSE;
    if (Retrieve(message, window, filterMin, filterMax, removeFlags)) return TRUE;
    PresentDrawnSurfaces();
    if (!RunNextScriptStep() && !TakeDisplayInput()) return FALSE;
    return Retrieve(message, window, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    while (!Retrieve(message, window, filterMin, filterMax, PM_REMOVE)) {
        if (!WaitForMessages()) {
            SetLastError(ERROR_TIMEOUT);
            return -1;
        }
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    MSG ignored{};
    while (!PeekOnce(ignored, nullptr, 0, 0, false)) {
        if (!WaitForMessages()) return FALSE;
    }
    return TRUE;
}

DWORD GetMessageTime() {
    return state.lastTime;
}

DWORD GetMessagePos() {
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(state.lastPoint.x), static_cast<WORD>(state.lastPoint.y)));
}

void ResetMessageQueue() {
    state = QueueState{};
}
