/*
 * Registers the image window's classes by name and passes its one call on to the component
 * chooser's unit.
 */
#include "images/views/ImageViewsUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "images/components/ChooserUnit.h"
#include "images/views/ImagePrintBehavior.h"
#include "images/views/ImageWindow.h"
#include "images/views/InfoText.h"
#include "images/views/PrintView.h"
#include "images/views/ProgressView.h"
#include "images/views/TarnoView.h"

// A class that a view template names needs a line here, or the registry cannot find it.
REGISTER_CLASS(TTarnoView)
REGISTER_CLASS(TPrintView)
REGISTER_CLASS(TarnoToolView)
REGISTER_CLASS(TProgressView)
REGISTER_CLASS(TInfoText)
REGISTER_CLASS(TTarnoStatusView)
REGISTER_CLASS(TTarnoWindow)
REGISTER_CLASS(TImagePrintBehavior)

void InitImageViewsUnit() {
    // The registrations above come with this unit; linking it in is what counts.
    InitComponentChooserUnit();
}
