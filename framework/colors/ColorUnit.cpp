#include "framework/colors/ColorUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/colors/ColorEditors.h"
#include "framework/colors/TColorButton.h"
#include "framework/colors/TColorChooser.h"

REGISTER_CLASS(TColorButton)
REGISTER_CLASS(TFramableColorButton)
REGISTER_CLASS(RColorWindow)
REGISTER_CLASS(TColorChooser)
REGISTER_CLASS(TBlindColorChooser)
REGISTER_CLASS(TRGBEditor)
REGISTER_CLASS(TCMYKEditor)
REGISTER_CLASS(THSLEditor)
REGISTER_CLASS(TGrayableView)

void InitColorUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}
