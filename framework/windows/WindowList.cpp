/*
 * Keeps the one list of windows and the default size limits, and sends notices to the listed
 * windows. Windows enter and leave through the add and remove functions, which both check
 * membership first. The notices share ForEachWindow, which tolerates a list that changes during
 * the walk.
 */
#include "framework/windows/WindowList.h"

#include <optional>
#include <vector>

#include "foundation/objects/ClassRegistry.h"
#include "framework/windows/RWindow.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

// Set while a caller overrides the limits; otherwise they follow the main screen.
std::optional<ShortRect> gDefaultLimits;

RWindow* AsWindow(RNativeWindowOwner* owner) {
    // The cast is unchecked and holds only if the owner is an RWindow; null stays null.
    return static_cast<RWindow*>(owner);
}

template <typename Visit>
void ForEachWindow(Visit&& visit) {
    // A visit may close windows, so the walk takes a copy of the list.
    PointerList& list = GetWindowList();
    std::vector<RWindow*> windows;
    for (int32_t i = 1; i <= list.Count(); ++i)
        windows.push_back(static_cast<RWindow*>(list.At(i)));
    // A window destroyed by an earlier visit has left the list. The check compares pointers only,
    // so the stale copy is never dereferenced.
    for (RWindow* window : windows)
        if (IsInWindowList(window)) visit(window);
}

}  // namespace

PointerList& GetWindowList() {
    // Built at the first call, so it is ready for any caller, even during static initialization.
    static PointerList list;
    return list;
}

bool IsInWindowList(const void* object) {
    // IndexOf gives 0 for an absent entry, as positions start at 1.
    return object != nullptr && GetWindowList().IndexOf(const_cast<void*>(object)) != 0;
}

void AddToWindowList(RWindow* window) {
    // Reading and opening may both add the same window; it is entered once.
    if (!IsInWindowList(window)) GetWindowList().Append(window);
}

void RemoveFromWindowList(RWindow* window) {
    if (IsInWindowList(window)) GetWindowList().Remove(window);
}

void RegisterWindowClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterClassId("RWindow", RWindow::kClassSignature);
    RegisterClassId("RFloatWindow", RFloatWindow::kClassSignature);
}

ShortRect GetDefaultSizeLimits() {
    if (gDefaultLimits) return *gDefaultLimits;
    ShortRect screen;
    GetMainScreenRect(&screen);
    // The order is smallest height, smallest width, largest height, largest width. A screen of 768
    // by 1024 gives {40, 40, 760, 1024}.
    return {40, 40, static_cast<int16_t>(screen.bottom - screen.top - 8),
            static_cast<int16_t>(screen.right - screen.left)};
}

std::optional<ShortRect> GetDefaultSizeLimitsOverride() {
    return gDefaultLimits;
}

void SetDefaultSizeLimits(std::optional<ShortRect> limits) {
    // An empty value returns to the screen's limits. Windows already constructed keep the copy
    // they took.
    gDefaultLimits = limits;
}

void NotifyFloatingWindows() {
    ForEachWindow([](RWindow* window) {
        if (window->IsFloating()) window->OtherWindowActivated();
    });
}

void NotifyWindowsStatusBarToggled() {
    ForEachWindow([](RWindow* window) { window->StatusBarToggled(); });
}

void UpdateAllWindows() {
    ForEachWindow([](RWindow* window) {
        if (window->IsShown() && !window->IsFloating()) window->UpdateNow();
    });
}

RWindow* GetActiveProgramWindow() {
    // Starting from null asks for the first program window; the result can be null, so callers
    // check it.
    return AsWindow(GetNextProgramWindow(nullptr));
}

RWindow* GetNextProgramWindowAfter(RWindow* window) {
    return AsWindow(GetNextProgramWindow(window));
}
