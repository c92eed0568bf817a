/*
 * Returns winsys to its starting state by running the areas' resets in a fixed order. Windows are
 * destroyed first, while classes, menus and the other state they may use still exist.
 */
#include "winsys/control/ColorDialogScript.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/menus/MenuRecords.h"
#include "winsys/menus/SystemMenus.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

void ResetWinsys() {
    ResetScript();
    // The list is copied because destroying a window can change the desktop's children during the
    // loop.
    std::vector<HWND> topLevel = DesktopRecord().children;
    for (HWND window : topLevel) DestroyWindow(window);
    ResetWindowRecords();
    ResetMdiClients();
    ResetClasses();
    ResetMessageQueue();
    ResetHooks();
    ResetTimers();
    ResetFocusState();
    ResetInputState();
    ResetMouseState();
    ResetCursors();
    ResetCaret();
    ResetWindowScrollBars();
    ResetIcons();
    ResetRecords();
    ResetDrops();
    ResetFileDialogs();
    ResetColorDialog();
    ResetSystemColours();
    ResetModules();
    ResetReportedVersion();
    ResetLocale();
    ResetHelp();
    ResetDialogBaseUnits();
    ResetDialogs();
    ResetSystemMenus();
    ResetMenus();
    ResetClipboard();
    ResetPrinting();
    ResetWorkArea();
    ResetWaveOut();
    ResetGlobalMemory();
    ResetProfile();
    ResetVideo();
    ResetRegistry();
    // The script is cleared again so that nothing added to it since the first call stays behind.
    ResetScript();
    UseRealClock();
}
