#pragma once
#include <cstdint>
#include <optional>

#include "foundation/containers/PointerList.h"
#include "foundation/geometry/ShortRect.h"

class RWindow;

// Every window that was read or opened and not yet destroyed, in the order they came.
PointerList& GetWindowList();
bool IsInWindowList(const void* object);
void AddToWindowList(RWindow* window);
void RemoveFromWindowList(RWindow* window);
// Runs once, from the first window constructor: the class codes.
void RegisterWindowClasses();
// Minimum (top, left) and maximum (bottom, right) height and width for new windows: the
// override when one is set, else from the main screen as it is now.
ShortRect GetDefaultSizeLimits();
std::optional<ShortRect> GetDefaultSizeLimitsOverride();
// None follows the main screen again.
void SetDefaultSizeLimits(std::optional<ShortRect> limits);

void NotifyFloatingWindows();
void NotifyWindowsStatusBarToggled();
// Every shown window that is not floating updates at once.
void UpdateAllWindows();

// The program window in front (the top one of the z-order that does not float); null
// when none is shown.
RWindow* GetActiveProgramWindow();
// The next program window below the given one in the z-order; null at the end.
RWindow* GetNextProgramWindowAfter(RWindow* window);
