#include "framework/dialogitems/ButtonUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RRadio.h"

REGISTER_CLASS(RButton)
REGISTER_CLASS(RCheckBox)
REGISTER_CLASS(RRadio)
REGISTER_CLASS(RPopupView)

void InitButtonUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}
