#include "framework/widgets/WidgetUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/widgets/TVEditText.h"
#include "framework/widgets/TWindowMenu.h"
#include "framework/widgets/ToggleFloatWindow.h"

REGISTER_CLASS(TVEditText)
REGISTER_CLASS(TWindowMenu)
REGISTER_CLASS(ToggleFloatWindow)
REGISTER_CLASS_AS(ToggleFloatWindow, ToggleFloatWindowInWS)
REGISTER_CLASS_AS(RFloatWindow, T71FloatWindow)

void InitWidgetUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}
