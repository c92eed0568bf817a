#pragma once
#include <cstdint>

#include "framework/windows/RAcceleratorKeyBehavior.h"

class RView;

// The behaviour (identifier 'dlog') that makes a window a dialog. It knows the default
// item, which Return and Enter press, and the cancel item, which Escape and Ctrl+'.'
// press; items that end the dialog send event 34. It runs the modal loop that
// RWindow::RunModal drives and records the item that dismissed the dialog.
//
// Outside a loop the behaviour counts as dismissed. Reset arms it, Dismiss ends it; a
// modeless dialog is stepped by its owner through ModalStep, which fails silently once the
// dialog has been dismissed, so that a long operation stepping it is aborted.
class RDialogBehavior : public RAcceleratorKeyBehavior {
public:
    static constexpr uint32_t kBlankItem = 0x20202020;
    static constexpr uint32_t kIdentifier = 0x646C6F67;  // 'dlog'
    // Event numbers the dialog answers and sends.
    static constexpr int32_t kDismissEvent = 34;
    static constexpr int32_t kWindowBecameActiveEvent = 37;
    static constexpr int32_t kDefaultLookOnEvent = 38;
    static constexpr int32_t kDefaultLookOffEvent = 39;
    static constexpr int32_t kButtonTookTargetEvent = 40;
    static constexpr int32_t kNoCancelItemEvent = 21;
    // The silent failure of ModalStep on a dismissed dialog.
    static constexpr int32_t kDismissedMessage = 0x820000;

    // Identifier four blanks (a template supplies 'dlog'), not modal, no items.
    RDialogBehavior() = default;
    RDialogBehavior(bool modal, uint32_t defaultItem, uint32_t cancelItem);

    // The behaviour's fields, then modal (byte), default and cancel item (codes).
    void ReadFrom(RObjectStream& stream) override;
    void* HandleEvent(int32_t number, RObject* source, void* data) override;
    bool HandleKeyEvent(REvent* event) override;
    bool HandleCommandKey(REvent* event) override;

    bool IsModal() const { return modal_; }
    void SetModal(bool modal) { modal_ = modal; }
    bool IsDismissed() const { return dismissed_; }
    uint32_t GetDismissingItem() const { return dismissingItem_; }
    void SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem);
    uint32_t GetDefaultItem() const { return defaultItem_; }
    uint32_t GetCancelItem() const { return cancelItem_; }

    // Ends the dialog with the item when the behaviour has a window and, if asked, every
    // view of it validates; otherwise nothing changes and the loop goes on.
    virtual void Dismiss(uint32_t item, bool validate);
    // Dismissed with no item and without validation.
    void Cancel() { Dismiss(kBlankItem, false); }
    // Not dismissed, no dismissing item.
    void Reset();
    // Resets, then steps until dismissed; answers the dismissed flag.
    virtual bool RunModalLoop();
    // Has the application process one event; raises the silent failure when dismissed.
    virtual void ModalStep();

private:
    RView* FindItem(uint32_t identifier) const;
    // Presses the item as a click would: its hit event from the window.
    void PressItem(RView* item);
    bool PressCancelItem();
    // Dismissed with no item, even without a window: nothing can answer the dialog.
    void EndUnanswered();

    bool modal_ = false;
    uint32_t defaultItem_ = kBlankItem;
    uint32_t cancelItem_ = kBlankItem;
    uint32_t dismissingItem_ = kBlankItem;
    bool dismissed_ = true;
    bool looping_ = false;
};
