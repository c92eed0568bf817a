#include "framework/toolbars/ToolbarUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/toolbars/RToolMenuView.h"
#include "framework/toolbars/TToolbarView.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(TToolbarView)
REGISTER_CLASS(TLocalToolbarView)
REGISTER_CLASS(TModuleToolView)
REGISTER_CLASS(RToolMenuView)

void InitToolbarUnit() {
    // The creators above register when the unit is linked; nothing else to set up.
}
