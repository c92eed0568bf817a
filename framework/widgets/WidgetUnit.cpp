#include "framework/widgets/WidgetUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/widgets/TVEditText.h"

REGISTER_CLASS(TVEditText)

void InitWidgetUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}
