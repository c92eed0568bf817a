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
    if (list == nullptr || (!up && event->character != kDownKey))
        return RStdDialog::DoKeyEvent(event);
    const int16_t selected = list->GetFirstSelectedItem();
    const int16_t count = list->GetRowCount();
    int16_t next = selected;
    if (up && selected > 1) next = static_cast<int16_t>(selected - 1);
    if (!up && selected < count) next = static_cast<int16_t>(selected + 1);
    // Without a selection the first key picks the first item.
    if (selected < 1 && count > 0) next = 1;
    if (next != selected) {
        list->SelectItem(next, false, true, true);
        list->ScrollIntoView(true);
    }
    return true;
}

TPlugListView* TPlugDialog::GetPlugInList() {
    return dynamic_cast<TPlugListView*>(FindSubview(kPlugInListView));
}
