/*
 * Turns two native events into a change of the window's floating state and leaves other events to
 * the base class. Both count as handled and refresh the menus even when the window is already in
 * the wanted state.
 */
#include "framework/widgets/ToggleFloatWindow.h"

#include "foundation/events/REvent.h"
#include "framework/application/RApplication.h"

bool ToggleFloatWindow::HandleNativeEvent(REvent* event) {
    if (event->kind == kFloatWindowEvent) {
        if (!IsFloating()) SetFloating(true);
    } else if (event->kind == kUnfloatWindowEvent) {
        if (IsFloating()) {
            SetFloating(false);
            // Runs after SetFloating, so views being deactivated and activated find a normal
            // window.
            Activate(false);
            Activate(true);
        }
    } else {
        return RWindow::HandleNativeEvent(event);
    }
    if (RApplication* application = GetApplication()) application->InvalidateMenus();
    return true;
}

void ToggleFloatWindow::ReadFields(RObjectStream& stream) {
    RWindow::ReadFields(stream);
    // Copied after the base class has read its fields, since the flag holds the template's setting
    // only then.
    savedClickFlag_ = acceptsClicksWhenInactive_;
}
