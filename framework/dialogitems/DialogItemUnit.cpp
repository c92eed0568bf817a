/*
 * Pairs the four-character class codes of dialog templates with class names. The creators register
 * as the program starts, while the code-to-name pairs are entered when InitDialogItemUnit runs.
 */
#include "framework/dialogitems/DialogItemUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/ButtonUnit.h"
#include "framework/dialogitems/RAutoDimBehavior.h"
#include "framework/dialogitems/RDlogView.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/dialogitems/RPicture.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/dialogs/RStdDialog.h"
#include "framework/views/ViewCodes.h"

REGISTER_CLASS(RDlogView)
REGISTER_CLASS(RGroupView)
REGISTER_CLASS(RStaticText)
REGISTER_CLASS(RIcon)
REGISTER_CLASS(RSmallIcon)
REGISTER_CLASS(RPicture)
REGISTER_CLASS(RAutoDimBehavior)
// The standard dialog window that dialog templates are built on.
REGISTER_CLASS(RStdDialog)
REGISTER_CLASS_AS(RStdDialog, TStdDialog)

void InitDialogItemUnit() {
    // Has nothing to run, yet the reference links ButtonUnit in, and its static creators with it.
    InitButtonUnit();
    struct ClassId {
        uint32_t id;
        const char* name;
    };
    // Classes are given by name as text, so REditText and REditNumber can be listed without their
    // headers. The compiler does not check the spelling against the registered names.
    static constexpr ClassId kClassIds[] = {
        {MakeCode("dlog"), "RDlogView"},   {MakeCode("butn"), "RButton"},
        {MakeCode("stat"), "RStaticText"}, {MakeCode("chkb"), "RCheckBox"},
        {MakeCode("radb"), "RRadio"},      {MakeCode("clus"), "RGroupView"},
        {MakeCode("edit"), "REditText"},   {MakeCode("nmbr"), "REditNumber"},
        {MakeCode("popp"), "RPopupView"},  {MakeCode("icon"), "RIcon"},
        {MakeCode("sicn"), "RSmallIcon"},  {MakeCode("pict"), "RPicture"},
    };
    for (const ClassId& entry : kClassIds) RegisterClassId(entry.name, entry.id);
}
