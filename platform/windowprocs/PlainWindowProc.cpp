/*
 * Runs plain windows modally: while one is shown, the frame and the other program windows are
 * disabled. The window procedure turns WM_SHOWWINDOW into calls that disable on showing, enable on
 * hiding and keep a count, so nested plain windows release the rest only when the last one hides.
 * Other messages pass through the shared handlers, then the frame painting and the control
 * colours, before the default procedure.
 */
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windowprocs/WindowProcedures.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinStyles.h"

namespace {

int modalWindowCount = 0;

bool IsShownPlainWindow(HWND window) {
    RWinNativeWindow* native = RWinNativeWindow::FromHandle(window);
    return native != nullptr && native->GetSpec().kind == NativeWindowSpec::kMovableDialog &&
           IsWindowVisible(window);
}

// The plain window being shown counts as shown already.
void EnableProgramWindows(bool enable, HWND showing) {
    if (HWND frame = GetFrameWindow()) EnableWindow(frame, enable);
    struct Walk {
        bool enable;
        HWND showing;
    } walk{enable, showing};
    ForEachProgramWindow(
        [](HWND window, void* data) {
            const auto* walk = static_cast<const Walk*>(data);
            // Disabling skips the plain windows on screen; enabling skips none. The one being
            // shown is not yet visible when WM_SHOWWINDOW arrives, so it is compared by handle.
            if (!walk->enable && (window == walk->showing || IsShownPlainWindow(window))) return;
            EnableWindow(window, walk->enable);
        },
        &walk);
}

void PlainWindowShown(HWND window) {
    EnableProgramWindows(false, window);
    if (HWND frame = GetFrameWindow())
        RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    ++modalWindowCount;
}

void PlainWindowHidden() {
    // A hide without a counted show, as after ResetModalWindowCount, would go to -1; the count
    // returns to 0 and the windows are enabled all the same.
    if (--modalWindowCount > 0) return;
    modalWindowCount = 0;
    if (GetFoundationHooks().application.getApplication() != nullptr)
        EnableProgramWindows(true, nullptr);
}

bool PaintsThreeDFrame() {
    return GetUISettings().threeDLook != 0 && !IsWindowsVersion4OrLater();
}

}  // namespace

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs before the window is hidden, so that the others are already enabled when the system
    // looks for one to activate.
    if (message == WM_SHOWWINDOW && wParam == FALSE) PlainWindowHidden();
    LRESULT result = 0;
    if (HandleCommonWindowMessage(window, message, wParam, lParam, &result)) return result;
    if (message == WM_NCPAINT || message == WM_NCACTIVATE) {
        result = DefWindowProcA(window, message, wParam, lParam);
        // Painted after the default procedure, which would otherwise draw its own frame over it.
        if (PaintsThreeDFrame()) PaintThreeDFrame(window);
        return result;
    }
    if (HandleControlColors(&result, window, message, wParam, lParam)) return result;
    if (message == WM_CLOSE) return 0;
    result = DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_SHOWWINDOW && wParam != FALSE) PlainWindowShown(window);
    return result;
}

int GetModalWindowCount() {
    return modalWindowCount;
}

void ResetModalWindowCount() {
    modalWindowCount = 0;
}
