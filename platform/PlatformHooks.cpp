#include "platform/PlatformHooks.h"

#include "foundation/events/ViewInterface.h"
#include "foundation/hooks/FoundationHooks.h"
#include "platform/clipboard/RWinClipboard.h"
#include "platform/files/PlatformFiles.h"
#include "platform/icons/IconHooks.h"
#include "platform/menus/PopUpMenus.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/tablets/TabletContext.h"
#include "platform/toolbox/FocusSaving.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/toolbox/ToolboxTime.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinMemory.h"
#include "winsys/api/WinUser.h"

namespace {

// The program's global blocks are the system's, locked for life, so that the system's
// memory status counts them.
void* AllocateSystemGlobal(size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_NODISCARD | GMEM_NOCOMPACT, size);
    return block != nullptr ? GlobalLock(block) : nullptr;
}

void FreeSystemGlobal(void* address) {
    HGLOBAL block = GlobalHandle(address);
    if (block == nullptr) return;
    GlobalUnlock(block);
    GlobalFree(block);
}

size_t SystemGlobalSize(void* address) {
    HGLOBAL block = GlobalHandle(address);
    return block != nullptr ? GlobalSize(block) : 0;
}

}  // namespace

DoubleByteInfo ReadSystemDoubleByteInfo() {
    DoubleByteInfo info{GetSystemDefaultLangID(), {}};
    CPINFO codePage{};
    if (!GetCPInfo(0, &codePage)) return info;
    // At most five pairs, so the list keeps its ending zero.
    for (size_t i = 0; i + 1 < sizeof info.leadByteRanges - 1 && codePage.LeadByte[i] != 0;
         i += 2) {
        info.leadByteRanges[i] = codePage.LeadByte[i];
        info.leadByteRanges[i + 1] = codePage.LeadByte[i + 1];
    }
    return info;
}

void InstallPlatformHooks() {
    FoundationHooks& hooks = GetFoundationHooks();
    hooks.clock.currentTick = ReadTickCount;
    hooks.text.doubleByteInfo = ReadSystemDoubleByteInfo;
    hooks.files.newFileSpec = NewPlatformFileSpec;
    hooks.files.newFolderIterator = NewPlatformFolderIterator;
    hooks.files.openablePath = PlatformOpenablePath;
    hooks.clipboard.newPlatformClipboard = NewWinClipboard;
    hooks.input.getTicks = ReadTickCount;
    hooks.alerts.readTickCount = ReadTickCount;
    hooks.alerts.beep = [] { MessageBeep(MB_OK); };
    hooks.input.pollTabletValue = PollTabletValue;
    // Mouse tracking reads the mouse and draws screen feedback (dock outlines) through these.
    hooks.input.getMouseLocation = GetMouseScreenPosition;
    hooks.input.isMouseButtonDown = IsMouseButtonHeld;
    hooks.input.getScreenPort = [] { return static_cast<RGDPort*>(GetScreenPort()); };
    hooks.menus.addIconToCache = AddIconToSharedCache;
    hooks.menus.popUpMenu = PopUpBarMenu;
    hooks.globalBlocks = {AllocateSystemGlobal, FreeSystemGlobal, SystemGlobalSize};
    hooks.menus.newMenuBar = NewWinMenuBar;
    // A thread switched in after its view is gone clears the focus instead.
    hooks.threads.focusRefOfView = [](RViewInterface* view) { return FocusRef::ForView(view); };
    hooks.threads.focusedViewRef = [] { return FocusRef::ForView(GetFocusedView()); };
    hooks.threads.addFocusRef = [](FocusRef* reference) { reference->AddRef(); };
    hooks.threads.releaseFocusRef = [](FocusRef* reference) { reference->Release(); };
    hooks.threads.refocus = [](FocusRef* reference) { reference->Refocus(); };
    hooks.threads.clearFocus = [] { GetToolboxClient().ClearFocus(); };
    // Until the UI fonts are made a style measures 0 and keeps nothing.
    hooks.textStyles.measureLineHeight = [](const UITextStyle& style) -> int16_t {
        return GetUIFont() != nullptr ? MeasureLineHeight(style) : 0;
    };
}
