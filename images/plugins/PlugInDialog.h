#pragma once
#include <cstdint>

#include "framework/dialogs/RStdDialog.h"

class TPlugListView;

// The modal plug-in chooser around its 'PLUG' list: the list's double click ends it as OK
// does, and the up and down keys move the list's single selection within the list.
class TPlugDialog : public RStdDialog {
public:
    static constexpr uint32_t kClassSignature = 0x706C6764;  // 'plgd'
    static constexpr uint16_t kUpKey = 30;
    static constexpr uint16_t kDownKey = 31;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    // The 'PLUG' list, or null when the template has none.
    TPlugListView* GetPlugInList();
};
