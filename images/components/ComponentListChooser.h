#pragma once
#include <cstdint>

#include "framework/tables/TextTableViews.h"
#include "images/components/ComponentChooserView.h"

class RButton;

// The rows of an owner's list of instances, which it shows but does not own: each row
// the name of its instance's component, "None" for an empty element.
class ComponentListView : public RTextListView {
public:
    // A double click is for the selected component, never the dialog's default button.
    ComponentListView() { SetDoubleClickDismisses(false); }

    // One row per element; the selection is dropped.
    void SetList(PointerList* list);
    PointerList* GetList() const { return list_; }
    void GetItemText(int16_t item, RString& text) override;

private:
    PointerList* list_ = nullptr;
};

// A chooser over an ordered list of instances that stays the owner's and is edited in
// place: the list ('LIST'), buttons that add ('ADDB', from the family's records in dialog
// 2616), remove ('REMO'), and move the selected element up ('UPBU') and down ('DOWN'), and
// the chooser of the selected element's component, whose slot is that element. An element
// removed from the list is deleted; a double click in the list is the hosted view's 'EDTB'
// event (2600) for the instance.
class ComponentListChooserView : public TComponentChooserView {
public:
    static constexpr uint32_t kListIdentifier = FourCharCode("LIST");
    static constexpr uint32_t kAddButton = FourCharCode("ADDB");
    static constexpr uint32_t kRemoveButton = FourCharCode("REMO");
    static constexpr uint32_t kUpButton = FourCharCode("UPBU");
    static constexpr uint32_t kDownButton = FourCharCode("DOWN");
    static constexpr uint32_t kEditIdentifier = FourCharCode("EDTB");
    static constexpr int32_t kButtonEvent = 3;
    static constexpr int16_t kAddDialogView = 2616;

    // Raises -5 when one of the list and the four buttons is missing.
    void SetList(uint32_t family, PointerList* list);
    // A new instance of the record the user picks in dialog 2616, inserted after row n
    // (appended for 0), selected and given the 'EDTB' event. Raises -5 without the dialog
    // or its list; a failure closes the dialog first.
    void AddComponent(int16_t row);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void SelectionChanged(RObject* source) override;

    ComponentListView* GetListView() const { return listView_; }

private:
    // The selected row within the list; 0 when none.
    int16_t SelectedRow();
    void ButtonPressed(uint32_t button, int16_t row);
    void SwapAndSelect(int16_t first, int16_t selected);
    TComponentInstance* PickNewInstance();
    void EditSelected();

    PointerList* list_ = nullptr;
    ComponentListView* listView_ = nullptr;
};
