#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"

// The behaviour (identifier 'dlog') that makes a window a dialog: its modal flag, the item
// that dismissed it, and the modal loop that RWindow::RunModal runs. The loop steps until
// the dialog is dismissed; how a step waits for and handles input belongs to the dialogs.
class RDialogBehavior : public RBehavior {
public:
    static constexpr uint32_t kBlankItem = 0x20202020;

    RDialogBehavior();

    bool IsModal() const { return modal_; }
    void SetModal(bool modal) { modal_ = modal; }
    bool IsDismissed() const { return dismissed_; }
    uint32_t GetDismissingItem() const { return item_; }
    void SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem);
    uint32_t GetDefaultItem() const { return defaultItem_; }
    // Ends the modal loop with the item.
    virtual void Dismiss(uint32_t item, bool validate);
    // Not dismissed, no item: for a dialog shown again.
    void Reset();
    // Steps until dismissed and answers the dismissing item.
    virtual uint32_t RunModalLoop();
    // One step of the loop: waits for input and handles it.
    virtual void ModalStep() = 0;

private:
    bool modal_ = false;
    bool dismissed_ = false;
    uint32_t item_ = kBlankItem;
    uint32_t defaultItem_ = kBlankItem;
    uint32_t cancelItem_ = kBlankItem;
};
