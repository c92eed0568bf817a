#pragma once
#include "framework/windows/RWindow.h"

// A window that the user switches between floating and normal with the float command of
// its system menu (native events 12 and 13); the menus are set up again after either.
class ToggleFloatWindow : public RWindow {
public:
    bool HandleNativeEvent(REvent* event) override;
    // A window that starts floating returns to the template's click setting when it stops.
    void ReadFields(RObjectStream& stream) override;
};
