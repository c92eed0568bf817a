#include "framework/buttons/DrawnButtonUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/buttons/RHiddenPopupView.h"
#include "framework/buttons/TNonPlatformButton.h"

REGISTER_CLASS(TNonPlatformButton)
REGISTER_CLASS(RHiddenPopupView)

// The classes register at static initialisation; this call keeps the unit in the program.
void InitDrawnButtonUnit() {}
