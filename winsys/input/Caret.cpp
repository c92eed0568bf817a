/*
 * Keeps the one caret and draws it on its owner's window by inverting pixels. Since drawing twice
 * restores the window, caret.inverted records whether the caret is there now, and it must be
 * erased before its position or size changes. It shows when its hide level is 0 and no paint has
 * it hidden. NextCaretBlink gives the tick at which BlinkCaret next has a turn to make.
 */
#include "winsys/input/Caret.h"

#include "winsys/api/WinBase.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WindowHost.h"
#include "winsys/kernel/Clock.h"

namespace {

constexpr UINT kDefaultBlinkTime = 530;

struct CaretState {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    bool grey = false;
    POINT position{0, 0};
    int hideLevel = 1;  // a new caret starts hidden
    // Kept apart from hideLevel so that a paint does not upset the balance of ShowCaret and
    // HideCaret calls.
    bool paintHidden = false;
    bool drawnBeforePaint = false;
    bool inverted = false;  // drawn on the window now
    DWORD phaseStart = 0;
};

CaretState caret;
UINT blinkTime = kDefaultBlinkTime;

bool Exists() {
    // A destroyed owner is noticed here, at the next use; nothing is erased, as the window is
    // gone.
    if (caret.owner != nullptr && !IsWindow(caret.owner)) caret = CaretState{};
    return caret.owner != nullptr;
}

bool Visible() {
    return Exists() && caret.hideLevel == 0 && !caret.paintHidden;
}

// Drawing the caret and erasing it are the same inversion.
void Invert() {
    HDC dc = GetDC(caret.owner);
    if (dc == nullptr) return;
    if (caret.grey) {
        HGDIOBJ brush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
        PatBlt(dc, caret.position.x, caret.position.y, caret.width, caret.height, PATINVERT);
        // GetDC may give a window's own DC, which keeps its objects between calls, so the old
        // brush must go back.
        SelectObject(dc, brush);
    } else {
        PatBlt(dc, caret.position.x, caret.position.y, caret.width, caret.height, DSTINVERT);
    }
    ReleaseDC(caret.owner, dc);
    PresentWindowSurface(caret.owner);
    caret.inverted = !caret.inverted;
}

void Erase() {
    if (caret.inverted) Invert();
}

// Shown again with a fresh blink phase, as after every move.
void Restart() {
    caret.phaseStart = GetTickCount();
    if (Visible() && !caret.inverted) Invert();
}

// A null window stands for whichever window owns the caret.
bool OwnedBy(HWND window) {
    return Exists() && (window == nullptr || window == caret.owner);
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(window)) return FALSE;
    // The old caret must be erased while its position and size are still known.
    DestroyCaret();
    caret.owner = window;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    caret.grey = bitmap == reinterpret_cast<HBITMAP>(1);
    caret.phaseStart = GetTickCount();
    return TRUE;
}

BOOL DestroyCaret() {
    if (!Exists()) return FALSE;
    Erase();
    caret = CaretState{};
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    if (!OwnedBy(window)) return FALSE;
    // Hides add up: after two of them the first ShowCaret changes nothing visible and the second
    // draws. At level 0 a further call has no effect.
    if (caret.hideLevel > 0 && --caret.hideLevel == 0) Restart();
    return TRUE;
}

BOOL HideCaret(HWND window) {
    if (!OwnedBy(window)) return FALSE;
    Erase();
    ++caret.hideLevel;
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!Exists()) return FALSE;
    // Erased at the old position first; inverting at the new one would leave the old mark behind.
    Erase();
    caret.position = {x, y};
    Restart();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (point == nullptr || !Exists()) return FALSE;
    *point = caret.position;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return blinkTime;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0) return FALSE;
    blinkTime = milliseconds;
    return TRUE;
}

void BlinkCaret() {
    if (!Visible()) return;
    // The unsigned difference stays right when the tick count wraps to 0.
    const DWORD elapsed = GetTickCount() - caret.phaseStart;
    if (elapsed < blinkTime) return;
    // Late calls catch up in one step. With a blink time of 530, 1700 elapsed ticks make 3 turns,
    // the phase start moves by 1590 and one inversion is done; 1100 ticks make 2 turns, which
    // cancel out.
    const DWORD turns = elapsed / blinkTime;
    caret.phaseStart += turns * blinkTime;
    if (turns % 2 == 1) Invert();
}

std::optional<DWORD> NextCaretBlink() {
    if (!Visible()) return std::nullopt;
    return caret.phaseStart + blinkTime;
}

// A paint keeps the blink phase: the caret comes back as it was.
void HideCaretForPaint(HWND window) {
    // A second call during the same paint must stop here, or it would record the caret as not
    // drawn.
    if (!Exists() || caret.owner != window || caret.paintHidden) return;
    caret.drawnBeforePaint = caret.inverted;
    Erase();
    caret.paintHidden = true;
}

void ShowCaretAfterPaint(HWND window) {
    if (!Exists() || caret.owner != window || !caret.paintHidden) return;
    caret.paintHidden = false;
    // Visibility is tested again, as HideCaret may have been called during the paint.
    if (caret.drawnBeforePaint && Visible()) Invert();
}

HWND CaretOwner() {
    return Exists() ? caret.owner : nullptr;
}

void ResetCaret() {
    caret = CaretState{};
    blinkTime = kDefaultBlinkTime;
}
