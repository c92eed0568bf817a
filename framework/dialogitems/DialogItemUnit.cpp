#include "framework/dialogitems/DialogItemUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/ButtonUnit.h"
#include "framework/dialogitems/RDlogView.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewCodes.h"

REGISTER_CLASS(RDlogView)
REGISTER_CLASS(RGroupView)
REGISTER_CLASS(RStaticText)

void InitDialogItemUnit() {
    InitButtonUnit();
    struct ClassId {
        uint32_t id;
        const char* name;
    };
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
