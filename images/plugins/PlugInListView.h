#pragma once
#include <cstdint>

#include "framework/tables/TextTableViews.h"

class PlugInRecord;
class PointerList;

// The list of the plug-in chooser: one row per record of a list of plug-in records that
// stays the caller's, showing the record's name. A double click sends event 1 through
// DoEvent, for the dialog to end with 'ok  '.
class TPlugListView : public RTextListView {
public:
    static constexpr uint32_t kClassSignature = 0x706C676C;  // 'plgl'
    static constexpr int32_t kDoubleClickEvent = 1;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void GetItemText(int16_t item, RString& text) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;
    // One row per record; the selection is dropped. Null empties the list.
    virtual void SetPlugInList(const PointerList* records);
    // The single selection one row up or down within the list, scrolled into view;
    // without a selection the first row.
    void StepSelection(bool up);
    // The record of the row; null outside the list.
    const PlugInRecord* RecordAt(int16_t row) const;

private:
    const PointerList* records_ = nullptr;
};

// Registers the chooser's classes by name and class ID; the image layer's start-up calls
// it.
void RegisterPlugInViewClasses();

// The view template of the chooser: a TPlugDialog holding a TPlugListView 'PLUG'.
inline constexpr int16_t kPlugInChooserViewID = 6001;
inline constexpr uint32_t kPlugInListView = 0x504C5547;  // 'PLUG'
