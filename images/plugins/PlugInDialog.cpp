/*
 * Catches the list's double click and the two arrow keys ahead of the standard dialog, which gets
 * whatever is not matched here.
 */
#include "images/plugins/PlugInDialog.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "images/plugins/PlugInListView.h"

REGISTER_CLASS(TPlugDialog)

void* TPlugDialog::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == TPlugListView::kDoubleClickEvent) {
        EndModal(kOKItem, true);
        return nullptr;
    }
    return RStdDialog::DoEvent(number, source, data);
}

bool TPlugDialog::DoKeyEvent(REvent* event) {
    TPlugListView* list = GetPlugInList();
    const bool up = event->character == kUpKey;
    // Without a list the arrow keys go to the standard dialog too, so the list is not used when
    // null.
    if (list == nullptr || (!up && event->character != kDownKey))
        return RStdDialog::DoKeyEvent(event);
    list->StepSelection(up);
    return true;
}

TPlugListView* TPlugDialog::GetPlugInList() {
    return dynamic_cast<TPlugListView*>(FindSubview(kPlugInListView));
}
