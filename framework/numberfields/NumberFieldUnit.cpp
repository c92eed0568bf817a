#include "framework/numberfields/NumberFieldUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/numberfields/TEditTextReturnBehavior.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/numberfields/UnitNumberTexts.h"

REGISTER_CLASS(TVNumberText)
REGISTER_CLASS(TFixedNumberText)
REGISTER_CLASS(TUnitNumberText)
REGISTER_CLASS(T3DUnitNumberText)
REGISTER_CLASS(TEditTextReturnBehavior)

void InitNumberFieldUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}
