#include "framework/tabs/TabViewUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/tabs/RShowHideTabView.h"
#include "framework/tabs/TRightView.h"
#include "framework/tabs/TTabsView.h"

REGISTER_CLASS(TTabsView)
REGISTER_CLASS(RShowHideTabView)
REGISTER_CLASS(TRightView)
REGISTER_CLASS(TRelRightView)

// The classes register at static initialisation; this call keeps the unit in the program.
void InitTabViewUnit() {}
