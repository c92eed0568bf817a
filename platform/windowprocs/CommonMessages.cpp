/*
 * Gives the program's window procedures their shared answers to messages.
 * HandleCommonWindowMessage lets window creation through, runs FilterModalMessage, then either
 * builds an event from the message or answers it itself. A true return means the result is written
 * and must be returned; false sends the caller on to its own cases and the default procedure, even
 * when an event was built. HandleControlColors is a separate step for control and dialog colours.
 * The tracking and re-parenting states are read from elsewhere, while the application-active flag
 * lives here.
 */
#include "platform/windowprocs/CommonMessages.h"

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "platform/controls/RWinTextEngine.h"
#include "platform/controls/ControlWindows.h"
#include "platform/events/InputState.h"
#include "platform/events/RWinEvent.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windowprocs/MenuTracking.h"
#include "platform/windowprocs/OwnerDrawnItems.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinGDI.h"

namespace {

constexpr uint16_t kNotifyClicked = 0;
constexpr uint16_t kNotifyClosedUp = 8;
constexpr uint16_t kNotifyChanged = 0x300;
constexpr int16_t kModalBeep = 10;
constexpr COLORREF kWhite = 0xFFFFFF;

// Starts false, so RefuseInactiveClick refuses nothing until SetApplicationActive(true).
bool applicationActive = false;

bool Answer(LRESULT* result, LRESULT value) {
    *result = value;
    return true;
}

bool IsReparentingMessage(UINT message) {
    return message == WM_ACTIVATE || message == WM_PAINT || message == WM_NCACTIVATE;
}

bool BuildsEvent(UINT message) {
    switch (message) {
        case WM_MOVE:
        case WM_SIZE:
        case WM_ACTIVATE:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_NCCREATE:
        case WM_NCACTIVATE:
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return true;
        default:
            return false;
    }
}

// A pop-up tracking captures the chosen command; a control's own notifications other than
// its ending ones are answered 0.
bool FilterTrackingCommand(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    MenuTrackingState& tracking = GetMenuTrackingState();
    if (tracking.tracking) {
        // Clearing the tracking flag along with the capture makes the first command final: a later
        // WM_COMMAND is no longer captured.
        tracking.capturedCommand = LOWORD(wParam);
        tracking.commandChosen = true;
        tracking.tracking = false;
        return Answer(result, 1);
    }
    // A nonzero lParam is the handle of the sending control. Menu commands carry 0 there and pass,
    // whatever the high word holds.
    const uint16_t notification = HIWORD(wParam);
    if (lParam != 0 && notification != kNotifyClicked && notification != kNotifyClosedUp &&
        notification != kNotifyChanged)
        return Answer(result, 0);
    return false;
}

COLORREF ToColorRef(const RGB16& color) {
    // Keeps the high byte of each 16-bit channel: red 0xFFFF, green 0x8000 and blue 0 give
    // 0x0080FF, as red sits in the low byte.
    return RGB(color.red >> 8, color.green >> 8, color.blue >> 8);
}

// The event of a message that a window procedure got: the message's time and the cursor
// position are the ones of the message being dispatched.
void BuildEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The position packs two signed 16-bit values. A low word of 0xFFF6 must come out as -10, on a
    // monitor left of the primary one, hence the sign-extending macros.
    const DWORD position = GetMessagePos();
    MSG native{
        window,
        message,
        wParam,
        lParam,
        GetMessageTime(),
        {GET_X_LPARAM(static_cast<LPARAM>(position)), GET_Y_LPARAM(static_cast<LPARAM>(position))}};
    NewEventFromMessage(native, false);
}

// A failure while a window is made fails its creation.
bool CreateNativeWindow(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // CatchFailure answers true when building the event failed. Only then is WM_NCCREATE answered
    // FALSE, which cancels the window; otherwise the caller's default handling must complete the
    // creation.
    if (!CatchFailure([&] { BuildEvent(window, WM_NCCREATE, wParam, lParam); })) return false;
    return Answer(result, FALSE);
}

void FillWhite(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// While quit is blocked in the active program, only the front window takes clicks. The answer
// given for the others both refuses activation and discards the click.
bool RefuseInactiveClick(HWND window, LRESULT* result) {
    const ApplicationHooks& application = GetFoundationHooks().application;
    if (!applicationActive || !application.isQuitBlocked()) return false;
    if (FindWindowObject(window) == application.getFrontWindow()) return false;
    application.beep(kModalBeep);
    return Answer(result, MA_NOACTIVATEANDEAT);
}

void ApplySizeLimits(HWND window, LPARAM lParam) {
    RWindow* object = FindWindowObject(window);
    RWinNativeWindow* native = RWinNativeWindow::FromHandle(window);
    ShortRect limits;
    // WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no object is attached yet; the system's
    // limits then stand.
    if (object == nullptr || native == nullptr ||
        !GetToolboxClient().GetWindowSizeLimits(object, &limits))
        return;
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // left and top carry the smallest width and height, right and bottom the largest.
    info->ptMinTrackSize = {limits.left, limits.top};
    if (native->GetSpec().floating) {
        info->ptMaxTrackSize = {limits.right, limits.bottom};
        return;
    }
    // For a window that does not float the frame is added: a 200 by 100 minimum with 1-pixel
    // borders and an 18-pixel caption becomes 202 by 120. Its maximum is left alone.
    info->ptMinTrackSize.x += 2 * GetSystemMetrics(SM_CXBORDER);
    info->ptMinTrackSize.y += GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER);
}

// The grow box of a window outside the document area is a sizing corner of its own.
bool HitGrowBox(HWND window, LPARAM lParam, LRESULT* result) {
    RWindow* object = FindWindowObject(window);
    ShortRect box;
    if (object == nullptr || GetParent(window) == GetFrameWindow() ||
        !GetToolboxClient().GetWindowGrowBox(object, &box))
        return false;
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    // WM_NCHITTEST gives screen coordinates, so the box is moved there before the test. PtInRect
    // leaves out the right and bottom edges.
    MapWindowPoints(window, nullptr, corners, 2);
    const RECT screen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (!PtInRect(&screen, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return false;
    return Answer(result, HTBOTTOMRIGHT);
}

void NoteInputMethod(WPARAM wParam) {
    constexpr WPARAM kOpenCandidate = 5;
    constexpr WPARAM kCloseCandidate = 4;
    if (wParam == kOpenCandidate) SetCandidateWindowOpen(true);
    if (wParam == kCloseCandidate) SetCandidateWindowOpen(false);
}

}  // namespace

bool FilterModalMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (IsReparenting() && IsReparentingMessage(message)) return Answer(result, 0);
    MenuTrackingState& tracking = GetMenuTrackingState();
    if (!IsControlTracking() && !tracking.tracking) return false;
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        // A paint answered without painting would come back at once, for ever.
        case WM_PAINT:
            return false;
        case WM_COMMAND:
            return FilterTrackingCommand(wParam, lParam, result);
        case WM_MENUSELECT:
            // A closing menu reports 0xFFFF in the high word with a null menu handle, which is not
            // a selection.
            if (tracking.tracking && lParam != 0 && HIWORD(wParam) != 0xFFFF)
                tracking.itemSelected = true;
            return false;
        case WM_MOUSEMOVE:
            if (tracking.tracking) {
                POINT cursor{0, 0};
                GetCursorPos(&cursor);
                FollowMouseInMenuBar(static_cast<int16_t>(cursor.x),
                                     static_cast<int16_t>(cursor.y));
            }
            return Answer(result, 0);
        default:
            return Answer(result, 0);
    }
}

bool HandleCommonWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
    // A window made while something tracks is still made.
    if (message == WM_NCCREATE) return CreateNativeWindow(window, wParam, lParam, result);
    if (FilterModalMessage(window, message, wParam, lParam, result)) return true;
    if (BuildsEvent(message)) {
        BuildEvent(window, message, wParam, lParam);
        // False although the event was built, so the caller can still act on the message or pass
        // it to the default procedure.
        return false;
    }
    switch (message) {
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            // Menus' items first, then those of the pop-up controls the window holds.
            if (HandleOwnerDrawnMenuMessage(message, lParam, result)) return true;
            if (message == WM_DRAWITEM)
                return DrawOwnerDrawnItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) &&
                       Answer(result, TRUE);
            return MeasureOwnerDrawnItem(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) &&
                   Answer(result, TRUE);
        case WM_ERASEBKGND:
            if (IsWhiteEraseActive()) FillWhite(window, reinterpret_cast<HDC>(wParam));
            // Answers 1 even when nothing was filled, which keeps the system from erasing with the
            // class brush.
            return Answer(result, 1);
        case WM_MOUSEACTIVATE:
            return RefuseInactiveClick(window, result);
        case WM_GETMINMAXINFO:
            ApplySizeLimits(window, lParam);
            return false;
        case WM_NCHITTEST:
            return HitGrowBox(window, lParam, result);
        case WM_IME_NOTIFY:
            NoteInputMethod(wParam);
            return false;
        default:
            return false;
    }
}

bool HandleControlColors(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dc = reinterpret_cast<HDC>(wParam);
    // A text engine drawing itself disabled asks for its text in the edit text colour.
    if (message == WM_CTLCOLOREDIT && GetEditTextColor() != COLOR_WINDOWTEXT) {
        *result = DefWindowProcA(window, message, wParam, lParam);
        SetTextColor(dc, GetSysColor(GetEditTextColor()));
        return true;
    }
    const UISettings& settings = GetUISettings();
    if (settings.threeDLook == 0) return false;
    switch (message) {
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            return HandleOwnerDrawnMenuMessage(message, lParam, result);
        case WM_ERASEBKGND:
            return IsControlTracking() && Answer(result, 0);
        case WM_CTLCOLOREDIT: {
            if (UsesCtl3D(true)) return false;
            const COLORREF text = ToColorRef(settings.colors[10]);
            SetTextColor(dc, text);
            // The white brush is answered only when the text colour differs from the system's and
            // the window colour is white, so the brush matches the edit's background. In other
            // cases the caller's default handling chooses the colours.
            if (text == GetSysColor(COLOR_WINDOWTEXT) || GetSysColor(COLOR_WINDOW) != kWhite)
                return false;
            return Answer(result, reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            // With Ctl3D in use its own entry picks the brush; without it, or without that entry,
            // the button-face colour serves.
            if (FARPROC entry = UsesCtl3D(true) ? GetCtl3DNamedEntries().controlColor : nullptr) {
                using ControlColor = HBRUSH (*)(UINT, WPARAM, LPARAM);
                return Answer(result,
                              reinterpret_cast<LRESULT>(reinterpret_cast<ControlColor>(
                                  reinterpret_cast<void (*)()>(entry))(message, wParam, lParam)));
            }
            // The text background must match the brush, or labels would show boxes of another
            // colour.
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return Answer(result, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
        default:
            return false;
    }
}

bool IsApplicationActive() {
    return applicationActive;
}

void SetApplicationActive(bool active) {
    applicationActive = active;
}
