/*
 * Handles the messages of a document window that is an MDI child. The shared handlers see each
 * message first and build events from closing, commands and input; what they leave comes here,
 * where the system menu, the caption menu and the command target are dealt with. Whatever is still
 * open ends in DefMDIChildProcA, which an MDI child needs in place of DefWindowProcA for its
 * activation and sizing.
 */
#include "foundation/hooks/FoundationHooks.h"
#include "platform/controls/ControlWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/SystemMenus.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windowprocs/WindowProcedures.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

constexpr WPARAM kFloatCommand = 0xE000;
constexpr WPARAM kFirstSystemCommand = 0xF000;

void PrepareOwnSystemMenu(HWND window) {
    RWinNativeWindow* native = RWinNativeWindow::FromHandle(window);
    if (native == nullptr) return;
    int16_t menuID = -1;
    RWindow* object = nullptr;
    GetWindowMenuID(window, &menuID, &object);
    PrepareSystemMenu(window, menuID, native->GetSystemMenu());
}

void TargetWindow(HWND window) {
    if (RWindow* object = FindWindowObject(window))
        GetFoundationHooks().application.setTarget(GetToolboxClient().GetWindowTarget(object));
}

}  // namespace

LRESULT DocumentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonWindowMessage(window, message, wParam, lParam, &result) ||
        HandleControlColors(&result, window, message, wParam, lParam))
        return result;
    switch (message) {
        case WM_CLOSE:
            // Closing goes through the framework.
            return 0;
        case WM_NCLBUTTONDOWN:
            // The menu is prepared before the default procedure, reached by the break, opens it.
            if (wParam == HTSYSMENU) PrepareOwnSystemMenu(window);
            break;
        case WM_NCLBUTTONUP:
            TargetWindow(window);
            break;
        case WM_NCRBUTTONUP:
            if (wParam != HTCAPTION) break;
            ShowCaptionMenu(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        // Pop-up controls placed directly in the window have their items drawn by their views.
        case WM_DRAWITEM:
            if (DrawOwnerDrawnItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_MEASUREITEM:
            if (MeasureOwnerDrawnItem(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
                return TRUE;
            break;
        case WM_SYSCOMMAND:
            // Commands from 0xF000 up are the system's, such as 0xF060 for closing, and stay with
            // the default procedure, as does 0xE000. A lower one, say 0x0123, is posted back as a
            // menu command with lParam 0.
            if (wParam >= kFirstSystemCommand || wParam == kFloatCommand) break;
            PostMessageA(window, WM_COMMAND, wParam, 0);
            return 0;
        default:
            break;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}
