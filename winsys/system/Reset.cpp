#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

void ResetWinsys() {
    ResetScript();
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
    ResetIcons();
    ResetRecords();
    ResetDrops();
    ResetSystemColours();
    ResetModules();
    ResetHelp();
    ResetDialogBaseUnits();
    ResetScript();
    UseRealClock();
}
