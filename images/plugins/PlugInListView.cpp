/*
 * Shows a borrowed list of plug-in records as text rows and lets the user move through them and
 * pick one. SetPlugInList sets the rows and the list together; after that the row text is looked
 * up in the list on demand, so the list and its records must stay alive until another list or null
 * is set.
 */
#include "images/plugins/PlugInListView.h"

#include <algorithm>

#include "foundation/containers/PointerList.h"
#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "images/plugins/PlugInDialog.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TPlugListView)

const PlugInRecord* TPlugListView::RecordAt(int16_t row) const {
    // The row number is used as the list index unchanged.
    return records_ != nullptr ? static_cast<const PlugInRecord*>(records_->At(row)) : nullptr;
}

void TPlugListView::StepSelection(bool up) {
    const int16_t selected = GetFirstSelectedItem();
    const int16_t count = GetRowCount();
    int16_t next = selected;
    if (up && selected > 1) next = static_cast<int16_t>(selected - 1);
    if (!up && selected < count) next = static_cast<int16_t>(selected + 1);
    // Covers the missing selection, where stepping up would otherwise leave next unchanged. At
    // either end of the list next stays equal to selected, and the method returns without
    // selecting or scrolling.
    if (selected < 1 && count > 0) next = 1;
    if (next == selected) return;
    SelectItem(next, false, true, true);
    ScrollIntoView(true);
}

void TPlugListView::GetItemText(int16_t item, RString& text) {
    const PlugInRecord* record = RecordAt(item);
    if (record == nullptr) {
        text.AssignBytes("", 0);
        return;
    }
    text.Assign(record->GetName());
}

void TPlugListView::MouseDown(const LongPoint& point, REvent* event, void* data) {
    // The second click goes to DoEvent instead of the base class, so it does not start another
    // selection; other click counts are handled as usual.
    if (event != nullptr && event->clickCount == 2) {
        DoEvent(kDoubleClickEvent, this, event);
        return;
    }
    RTextListView::MouseDown(point, event, data);
}

void TPlugListView::SetPlugInList(const PointerList* records) {
    // The old selection and rows go before the pointer changes, so no old row is left to be
    // matched with a record of the new list.
    DeselectAll(false);
    DeleteFirstItems(GetRowCount());
    records_ = records;
    const int32_t count = records != nullptr ? records->Count() : 0;
    if (count > 0)
        AppendRows(static_cast<int16_t>(std::min<int32_t>(count, kMaxCount)), GetLineHeight());
    Invalidate();
}

void RegisterPlugInViewClasses() {
    RegisterClassId("TPlugListView", TPlugListView::kClassSignature);
    RegisterClassId("TPlugDialog", TPlugDialog::kClassSignature);
}
