/*
 * Edits an owner's ordered list of component instances in place, through a list view and the
 * inherited chooser. The selected row drives the rest: SelectionChanged points the chooser's slot
 * at that element, so a component picked in the pop-up lands in the owner's list, and with no row
 * selected the slot goes back to the chooser's own. Buttons and double clicks arrive in DoEvent.
 * Rows and list positions share the same numbers, counted from 1, so each edit has to change both.
 * SetList comes first; until then the handlers find no list and leave the event to the base class.
 */
#include "images/components/ComponentListChooser.h"

#include <optional>

#include "components/ComponentInstance.h"
#include "components/ComponentRecord.h"
#include "components/ComponentView.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "images/components/CompListView.h"

namespace {

constexpr uint32_t kConfirmItem = FourCharCode("ok  ");

}  // namespace

// The rows are dropped and made anew, with the selection cleared first so that it cannot name a
// row that is gone. Elements beyond kMaxCount stay in the list without a row.
void ComponentListView::SetList(PointerList* list) {
    DeselectAll(false);
    DeleteFirstItems(GetRowCount());
    list_ = list;
    if (list != nullptr && list->Count() > 0)
        AppendItems(static_cast<int16_t>(std::min<int32_t>(list->Count(), kMaxCount)));
    Invalidate();
}

// The name is read from the element on each call and not cached, so repainting is enough after an
// instance has been replaced.
void ComponentListView::GetItemText(int16_t item, RString& text) {
    auto* instance = list_ != nullptr ? static_cast<TComponentInstance*>(list_->At(item)) : nullptr;
    if (instance == nullptr) {
        text.AssignNulTerminated("None");
        return;
    }
    instance->GetComponentName(text);
}

void ComponentListChooserView::SetList(uint32_t family, PointerList* list) {
    listView_ = dynamic_cast<ComponentListView*>(FindSubview(kListIdentifier));
    if (listView_ == nullptr) RaiseFailure(kFailNullObject, 0);
    for (const uint32_t button : {kAddButton, kRemoveButton, kUpButton, kDownButton})
        if (FindSubview(button) == nullptr) RaiseFailure(kFailNullObject, 0);
    // The list's selection drives the slot only once the list is in place.
    list_ = nullptr;
    UseOwnSlot();
    SetFamily(family, nullptr, true);
    listView_->SetList(list);
    list_ = list;
    // Selecting the first row now reaches SelectionChanged with list_ set, which moves the slot to
    // element 1. An empty list stays on the chooser's own slot.
    if (listView_->GetRowCount() > 0) listView_->SelectItem(1, false, true, true);
}

int16_t ComponentListChooserView::SelectedRow() {
    if (listView_ == nullptr || list_ == nullptr) return 0;
    const int16_t row = listView_->GetFirstSelectedItem();
    return row >= 1 && row <= list_->Count() ? row : 0;
}

void ComponentListChooserView::SelectionChanged(RObject* source) {
    if (source != listView_ || list_ == nullptr) {
        TComponentChooserView::SelectionChanged(source);
        return;
    }
    const int16_t row = SelectedRow();
    if (row == 0) {
        // The slot leaves the list before it is emptied. In the other order the element selected
        // last would become null in the owner's list.
        UseOwnSlot();
        SetComponentByID(kEmptyChoice, nullptr, false, false);
        GetMenu()->SetShortValue(ItemOf(kEmptyChoice), true);
        return;
    }
    UseListSlot(list_, row);
    TComponentInstance* instance = GetInstance();
    // Selecting an empty element fills it: it gets a new instance of the menu's first component,
    // and its row is repainted because it read "None" until now.
    if (instance == nullptr) {
        const uint32_t first = FirstComponentInMenu();
        instance = first != 0 ? CreateComponent(GetFamily(), first) : nullptr;
        if (instance == nullptr) RaiseFailure(kFailNullObject, 0);
        PutInstance(instance);
        listView_->InvalidateItem(row);
    }
    // The old instance must not be deleted here, since the instance handed in is the one already
    // in the slot.
    SelectComponentByID(instance->GetComponentID(), instance, false, true);
}

void* ComponentListChooserView::DoEvent(int32_t number, RObject* source, void* data) {
    auto* view = dynamic_cast<RView*>(source);
    if (number == kButtonEvent && view != nullptr && list_ != nullptr)
        ButtonPressed(view->GetViewIdentifier(), SelectedRow());
    if (number == RTableView::kDoubleClickSelectedEvent && source == listView_) EditSelected();
    void* result = TComponentChooserView::DoEvent(number, source, data);
    // The base class has replaced the instance by now, so the repaint picks up the new component's
    // name.
    if (number == RPopupView::kHitEvent && source == GetMenu() && listView_ != nullptr)
        listView_->Invalidate();
    return result;
}

void ComponentListChooserView::ButtonPressed(uint32_t button, int16_t row) {
    const int32_t count = list_->Count();
    if (button == kAddButton) {
        AddComponent(row);
    } else if (button == kRemoveButton && row > 0) {
        // The slot leaves the element before it goes.
        listView_->DeselectAll(true);
        auto* removed = static_cast<TComponentInstance*>(list_->At(row));
        list_->RemoveAt(row);
        listView_->DeleteItems(row, 1);
        delete removed;
    } else if (button == kUpButton && row > 1) {
        // For row 3, up swaps elements 2 and 3 and selects 2, while down swaps 3 and 4 and selects
        // 4, so the selection follows the moved instance.
        SwapAndSelect(static_cast<int16_t>(row - 1), static_cast<int16_t>(row - 1));
    } else if (button == kDownButton && row > 0 && row < count) {
        SwapAndSelect(row, static_cast<int16_t>(row + 1));
    } else {
        return;
    }
    listView_->Invalidate();
}

void ComponentListChooserView::SwapAndSelect(int16_t first, int16_t selected) {
    void* upper = list_->At(first);
    list_->SetAt(first, list_->At(first + 1));
    list_->SetAt(first + 1, upper);
    listView_->SelectItem(selected, false, true, true);
}

void ComponentListChooserView::EditSelected() {
    RView* hosted = GetHostedView();
    if (SelectedRow() == 0 || hosted == nullptr) return;
    if (RView* edit = hosted->FindSubview(kEditIdentifier))
        edit->HandleEvent(TComponentView::kComponentEvent, edit, nullptr);
}

// With four elements, row 2 inserts at 3 and row 0 at 5. The list grows before the view, so the
// new row already has its element when it is selected.
void ComponentListChooserView::AddComponent(int16_t row) {
    TComponentInstance* added = PickNewInstance();
    if (added == nullptr) return;
    const auto at = static_cast<int16_t>(row == 0 ? list_->Count() + 1 : row + 1);
    list_->InsertAt(at, added);
    listView_->InsertItems(at, 1);
    listView_->SelectItem(at, false, true, true);
    listView_->HandleEvent(RTableView::kDoubleClickSelectedEvent, listView_, nullptr);
}

TComponentInstance* ComponentListChooserView::PickNewInstance() {
    RWindow* dialog = GetViewServer().CreateViewsByID(kAddDialogView, nullptr);
    if (dialog == nullptr) RaiseFailure(kFailNullObject, 0);
    // The list is read after the modal loop, so the dialog outlives its closing.
    dialog->SetFreesOnClose(false);
    TComponentInstance* picked = nullptr;
    // A failure is held until the dialog has been closed and deleted, and is then raised again
    // with its code and message.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        auto* records = dynamic_cast<TCompListView*>(dialog->FindSubview(kListIdentifier));
        if (records == nullptr) RaiseFailure(kFailNullObject, 0);
        records->SetFamily(GetFamily());
        if (records->GetRowCount() > 0) records->SelectItem(1, false, true, true);
        if (dialog->RunModal() != kConfirmItem) return;
        if (TComponentRecord* record = records->RecordAt(records->GetFirstSelectedItem()))
            picked = CreateComponent(GetFamily(), record->GetComponentID());
    });
    dialog->CloseWindow();
    delete dialog;
    if (failure) RaiseFailure(failure->code, failure->message);
    return picked;
}
