/*
 * Supplies the default handling of window messages: text, icons, frame, painting, cursor, focus
 * and system commands. DefWindowProcA finds the window's record and switches on the message, with
 * helpers for the longer cases. Several cases send a further message instead of acting directly,
 * so the window's own procedure sees each step: a press on the close button becomes WM_SYSCOMMAND,
 * then WM_CLOSE, and only then DestroyWindow. Since such sends run other code, a record found
 * earlier may be gone afterwards.
 */
#include <algorithm>

#include "winsys/api/WinGDI.h"
#include "winsys/menus/MenuTracking.h"
#include "winsys/painting/HostAccess.h"
#include "winsys/painting/Painting.h"
#include "winsys/windows/MoveSizeLoop.h"
#include "winsys/windows/NonClient.h"
#include "winsys/windows/Positioning.h"
#include "winsys/windows/WindowRecords.h"

namespace {

bool IsChildWindow(const Window& record) {
    return (record.style & WS_CHILD) != 0;
}

// A null text is stored as an empty one. The host hears of the change only when this window has a
// surface.
LRESULT SetText(Window& record, LPCSTR text) {
    record.text = text != nullptr ? text : "";
    if (record.surface) CurrentHost().TextChanged(record.handle, record.text);
    return TRUE;
}

// The capacity counts the terminating null: with a capacity of 4, "Hello" is cut to "Hel" and the
// answer is 3. A capacity of 0 is turned away first, since capacity - 1 would wrap to a huge
// value.
LRESULT CopyText(const Window& record, WPARAM capacity, LPSTR buffer) {
    if (capacity == 0 || buffer == nullptr) return 0;
    size_t length = std::min(record.text.size(), static_cast<size_t>(capacity - 1));
    record.text.copy(buffer, length);
    buffer[length] = 0;
    return static_cast<LRESULT>(length);
}

// The DC is limited to the update area, so filling its clip box fills just that; a
// brush given as a system colour index plus one paints in that colour as it is now. The
// answer says whether the background was erased.
LRESULT EraseBackground(const Window& record, HDC dc) {
    HBRUSH brush = record.windowClass->background;
    RECT area;
    if (brush == nullptr || dc == nullptr || GetClipBox(dc, &area) == ERROR) return 0;
    return FillRect(dc, &area, brush) ? 1 : 0;
}

// Edit fields and lists sit on the window colour, other controls on the button face.
LRESULT ControlColours(UINT message, HDC dc) {
    const bool onWindow =
        message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                           : onWindow                      ? COLOR_WINDOW
                                                           : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The text background and the returned brush use the same colour index, so text cells blend
    // into the control's fill.
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT CalculateClient(Window& record, WPARAM full, LPARAM lParam) {
    if (lParam == 0) return 0;
    // With full set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
    // window rectangle; otherwise it points to a single RECT. Either way the client rectangle
    // replaces it in place.
    RECT* proposed = full ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                          : reinterpret_cast<RECT*>(lParam);
    *proposed = StandardClientRect(record, *proposed);
    return 0;
}

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lParam) {
    // The low four bits can carry a hit or edge, as in SC_SIZE with a WMSZ_ code, so they are
    // masked off to choose the case. The move, size and menu calls still get the whole command.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Sent rather than destroying the window here, so that its procedure can refuse to
            // close.
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        case SC_MOVE:
        case SC_SIZE:
            RunMoveSizeLoop(window, command);
            break;
        case SC_MOUSEMENU:
        case SC_KEYMENU:
            TrackWindowMenu(window, command, lParam);
            break;
        default:
            break;
    }
    return 0;
}

// Caption buttons act on the press: there is no tracking loop for them here. The caption
// and the sizing borders start the move and size loop.
LRESULT NonClientPress(HWND window, WPARAM hit, LPARAM point, bool doubleClick) {
    if (hit == HTMENU) return SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU, point);
    // A double click skips this branch: on the caption it may toggle the maximised state below,
    // and on a sizing border it leaves command at 0 and does nothing.
    if (WPARAM moveSize = MoveSizeCommandForHit(static_cast<LRESULT>(hit));
        moveSize != 0 && !doubleClick)
        return SendMessageA(window, WM_SYSCOMMAND, moveSize, point);
    WPARAM command = 0;
    if (hit == HTCLOSE || (doubleClick && hit == HTSYSMENU)) command = SC_CLOSE;
    if (hit == HTMINBUTTON && !doubleClick) command = SC_MINIMIZE;
    if (hit == HTMAXBUTTON || (doubleClick && hit == HTCAPTION &&
                               (GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX) != 0))
        command = IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
    if (command != 0) SendMessageA(window, WM_SYSCOMMAND, command, 0);
    return 0;
}

LPCSTR CursorForHit(LRESULT hit) {
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return IDC_SIZEWE;
        case HTTOP:
        case HTBOTTOM:
            return IDC_SIZENS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return IDC_SIZENWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return IDC_SIZENESW;
        default:
            return IDC_ARROW;
    }
}

// A parent may choose the cursor for its children; otherwise the class cursor shows over
// the client area and the standard cursors over the frame.
LRESULT ChooseCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    Window* record = LookupWindowRecord(window);
    if (IsChildWindow(*record) && SendMessageA(record->parent, WM_SETCURSOR, wParam, lParam) != 0)
        return TRUE;
    // HTERROR is negative, so the low word has to be read as signed for the comparison to match.
    SHORT hit = static_cast<SHORT>(LOWORD(lParam));
    UINT mouseMessage = HIWORD(lParam);
    if (hit == HTERROR) {
        if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN ||
            mouseMessage == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    // The parent's handler may have destroyed the window, so the record is fetched again and
    // checked for null.
    record = LookupWindowRecord(window);
    if (hit == HTCLIENT && record != nullptr && record->windowClass->cursor != nullptr) {
        SetCursor(record->windowClass->cursor);
        return TRUE;
    }
    SetCursor(LoadCursorA(nullptr, CursorForHit(hit)));
    return hit != HTCLIENT;
}

// A window without WS_CHILD ends the chain with 0. When the parent's procedure also falls back to
// the default, the message climbs another level.
LRESULT PassToParent(const Window& record, UINT message, WPARAM wParam, LPARAM lParam) {
    return IsChildWindow(record) ? SendMessageA(record.parent, message, wParam, lParam) : 0;
}

// Hands back the replaced icon without destroying it; a value of which other than ICON_BIG selects
// the small icon.
LRESULT SwapIcon(Window& record, WPARAM which, LPARAM icon) {
    HICON& slot = which == ICON_BIG ? record.bigIcon : record.smallIcon;
    HICON previous = slot;
    slot = reinterpret_cast<HICON>(icon);
    return reinterpret_cast<LRESULT>(previous);
}

// WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU screen ones, so the point is
// converted. WM_NCRBUTTONUP is already in screen coordinates and forwards its lParam unchanged.
LRESULT ContextMenuFromRelease(HWND window, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &point);
    return SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The name may be a resource number in place of a pointer; reading that as a string
            // would touch an invalid address, so it is skipped.
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName))
                SetText(*record, create->lpszName);
            return TRUE;
        }
        case WM_NCCALCSIZE:
            return CalculateClient(*record, wParam, lParam);
        case WM_NCHITTEST:
            return StandardHitTest(*record, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_SETTEXT:
            return SetText(*record, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT:
            return CopyText(*record, wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(record->text.size());
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint validates the update area even though nothing is drawn here; without it
            // the window would keep getting WM_PAINT.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(*record, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return ControlColours(message, reinterpret_cast<HDC>(wParam));
        case WM_WINDOWPOSCHANGED:
            if (lParam != 0)
                SendSizeAndMove(window, reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
            return 0;
        case WM_SYSCOMMAND:
            return SystemCommand(window, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            return NonClientPress(window, wParam, lParam, false);
        case WM_NCLBUTTONDBLCLK:
            return NonClientPress(window, wParam, lParam, true);
        case WM_RBUTTONUP:
            return ContextMenuFromRelease(window, lParam);
        case WM_NCRBUTTONUP:
            return SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
            return PassToParent(*record, message, wParam, lParam);
        case WM_MOUSEACTIVATE: {
            LRESULT answer = PassToParent(*record, message, wParam, lParam);
            // A nonzero answer from the parent stands; 0 means that no parent decided, and the
            // window is activated.
            return answer != 0 ? answer : MA_ACTIVATE;
        }
        case WM_SETCURSOR:
            return ChooseCursor(window, wParam, lParam);
        case WM_ACTIVATE:
            // A nonzero high word means the window is minimised, and then it does not take the
            // focus.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(window);
            return 0;
        case WM_NCACTIVATE:
            // Stored before the redraw, because PaintFrame reads it to pick the border, caption
            // and text colours.
            record->captionActive = wParam != FALSE;
            RedrawFrame(window);
            return TRUE;
        case WM_CANCELMODE:
            if (GetCapture() == window) ReleaseCapture();
            return 0;
        case WM_SETREDRAW:
            record->redrawOff = wParam == FALSE;
            return 0;
        case WM_SETICON:
            return SwapIcon(*record, wParam, lParam);
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? record->bigIcon
                                                                : record->smallIcon);
        case WM_SYSKEYDOWN:
            // Bit 29 is set while Alt is held. Alt+F4 closes the top-level window, even when the
            // key went to a child.
            if (wParam == VK_F4 && (lParam & (1 << 29)) != 0)
                SendMessageA(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            HandleMenuKey(window, message, wParam);
            return 0;
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            HandleMenuKey(window, message, wParam);
            return 0;
        case WM_NCPAINT:
            PaintNonClientArea(window);
            return 0;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            return TRUE;
        default:
            return 0;
    }
}
