/*
 * Routes the messages of a floating palette so that it can be clicked, dragged and zoomed without
 * taking activation from the frame window. FloatWindowProc first settles messages that need no
 * palette object, then offers the rest to the shared handler, and only then looks up the
 * RWinFloatingWindow. Zoom commands, control colours and HandleFloatingMessage follow in that
 * order, and whatever none of them answers reaches DefWindowProcA. The hit code from WM_NCHITTEST
 * returns as wParam of the later non-client button messages, so HitTest decides what a press does.
 */
#include "platform/palettes/FloatWindowProc.h"

#include "foundation/hooks/FoundationHooks.h"
#include "platform/events/InputState.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/palettes/RWinFloatingWindow.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/WindowObjects.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Client-area mouse messages carry client coordinates, while the non-client ones already carry
// screen coordinates and use PointOf directly.
POINT CursorOf(HWND window, LPARAM lParam) {
    POINT point = PointOf(lParam);
    ClientToScreen(window, &point);
    return point;
}

// A click while the program is in the background activates the frame window in place of the
// palette. The palette is raised and repainted at once, and MA_NOACTIVATE keeps it inactive but
// still lets the click through.
LRESULT MouseActivate(HWND window) {
    if (!IsApplicationActive()) {
        if (HWND frame = GetFrameWindow()) SetActiveWindow(frame);
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(window);
    return MA_NOACTIVATE;
}

// The messages of the palette's own frame; false for those the default handling answers.
bool HandleFloatingMessage(RWinFloatingWindow& palette, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam, LRESULT* result) {
    switch (message) {
        // Answered here because the default handling would destroy the window.
        case WM_CLOSE:
            *result = 0;
            return true;
        case WM_NCCALCSIZE:
            *result = palette.CalcSize(wParam, lParam);
            return true;
        case WM_NCHITTEST:
            *result = palette.HitTest(wParam, lParam);
            return true;
        case WM_NCPAINT:
            if (!IsControlTracking()) palette.PaintFrame(wParam, lParam);
            *result = 0;
            return true;
        case WM_NCLBUTTONDOWN:
            SetLeftButtonDown(true);
            // A window that drags itself from its caption gets the press even while the
            // program is in the background.
            if (wParam == HTCAPTION && palette.TakesCaptionPresses())
                palette.HandCaptionPress(WM_LBUTTONDOWN, PointOf(lParam));
            else if (!IsInPlatformModal())
                palette.Press(static_cast<LRESULT>(wParam), PointOf(lParam));
            *result = 0;
            return true;
        case WM_NCLBUTTONUP:
            SetLeftButtonDown(false);
            // The release also makes the target of this palette the application's target;
            // returning false still lets the default handling see the message.
            if (RWindow* object = FindWindowObject(window))
                GetFoundationHooks().application.setTarget(
                    GetToolboxClient().GetWindowTarget(object));
            return false;
        case WM_NCLBUTTONDBLCLK:
            if (!IsInPlatformModal())
                palette.DoubleClick(static_cast<LRESULT>(wParam), PointOf(lParam));
            *result = 0;
            return true;
        case WM_NCRBUTTONDOWN:
            SetRightButtonDown(true);
            return false;
        case WM_NCRBUTTONUP:
            SetRightButtonDown(false);
            if (wParam != HTCAPTION) return false;
            palette.ShowSystemMenuAt(PointOf(lParam));
            *result = 0;
            return true;
        case WM_COMMAND:
            // System commands start at 0xF000, such as SC_CLOSE at 0xF060. One that arrives as
            // WM_COMMAND is sent again as WM_SYSCOMMAND, so it passes the zoom test in
            // FloatWindowProc; lower identifiers are left to the default handling.
            if (LOWORD(wParam) <= 0xEFFF) return false;
            palette.ClearMenuShown();
            SendMessageA(window, WM_SYSCOMMAND, LOWORD(wParam), 0);
            *result = 0;
            return true;
        case WM_MOUSEMOVE:
            *result = 0;
            // The zero result counts only when TrackMove answers true; otherwise the default
            // handling supplies the result.
            return palette.TrackMove(CursorOf(window, lParam));
        case WM_LBUTTONUP:
            *result = 0;
            return palette.TrackRelease(CursorOf(window, lParam));
        case WM_QUERYNEWPALETTE:
        case WM_PALETTECHANGED:
            *result = RealizeScreenPaletteInWindow(window, message, wParam);
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT FloatWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) return MouseActivate(window);
    // Answering without the default handling accepts the change of activation but skips the
    // system's redrawing of the caption.
    if (message == WM_NCACTIVATE) return 1;
    if (message == WM_PAINT && IsControlTracking()) {
        PAINTSTRUCT paint;
        // The empty paint validates the update region; without it Windows would keep sending
        // WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    LRESULT result = 0;
    if (HandleCommonWindowMessage(window, message, wParam, lParam, &result)) return result;
    auto* palette = dynamic_cast<RWinFloatingWindow*>(RWinNativeWindow::FromHandle(window));
    if (palette == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_SYSCOMMAND) {
        // Windows uses the low four bits of a system command itself, so 0xF032 must be masked to
        // 0xF030 to match SC_MAXIMIZE.
        const WPARAM command = wParam & 0xFFF0;
        // ToggleZoom only flips the state, so a command that asks for the present state isn't
        // allowed to reach it.
        if ((command == SC_MAXIMIZE && !palette->IsZoomed()) ||
            (command == SC_RESTORE && palette->IsZoomed())) {
            palette->ToggleZoom();
            return 0;
        }
    }
    if (HandleControlColors(&result, window, message, wParam, lParam)) return result;
    if (HandleFloatingMessage(*palette, window, message, wParam, lParam, &result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}
