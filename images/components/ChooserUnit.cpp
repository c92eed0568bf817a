#include "images/components/ChooserUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "images/components/ChooserPreview.h"
#include "images/components/CompListView.h"
#include "images/components/ComponentListChooser.h"

REGISTER_CLASS(TComponentChooserView)
REGISTER_CLASS(TCoChViewWithPrvw)
REGISTER_CLASS(TCoChPreview)
REGISTER_CLASS(ComponentListView)
REGISTER_CLASS(ComponentListChooserView)

void InitComponentChooserUnit() {
    // The registrations above come with this unit; the list of records files itself with
    // its own unit, which the list chooser links in.
}
