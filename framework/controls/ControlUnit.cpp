/*
 * Registers three control classes by name; only RControl and RScrollBar also get a class ID, when
 * InitControlUnit runs.
 */
#include "framework/controls/ControlUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/controls/RScrollBar.h"

REGISTER_CLASS(RControl)
REGISTER_CLASS(RPlatformControl)
REGISTER_CLASS(RScrollBar)

void InitControlUnit() {
    RegisterClassId("RControl", RControl::kClassSignature);
    RegisterClassId("RScrollBar", RScrollBar::kClassSignature);
}
