/*
 * Adds dialog handling to the shortcut behaviour: keys become presses of the default or cancel
 * item, and a dismiss event sent by an item ends the dialog. Ending it only records the item and
 * sets a flag, which RunModalLoop tests between steps, so the event in progress is finished first.
 * Another flag tells ModalStep whether it runs inside that loop or is called by the owner of a
 * modeless dialog. Items are kept as identifiers and looked up in the window at each use.
 */
#include "framework/windows/RDialogBehavior.h"

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "framework/application/RApplication.h"
#include "framework/windows/RWindow.h"
#include "winsys/api/WinBase.h"

REGISTER_CLASS(RDialogBehavior)
REGISTER_CLASS_AS(RDialogBehavior, TDialogBehavior)

namespace {

constexpr uint16_t kEnterCharacter = 3;
constexpr uint16_t kTabCharacter = 9;
constexpr uint16_t kReturnCharacter = 13;
constexpr uint16_t kEscapeCharacter = 27;
constexpr uint32_t kTabViewIdentifier = 0x54414256;  // 'TABV'

uint32_t IdentifierOf(RObject* object) {
    uint32_t identifier = kNoIdentifier;
    // An object that is null or no event handler leaves the identifier at kNoIdentifier.
    if (auto* handler = dynamic_cast<REventHandler*>(object)) handler->GetIdentifier(&identifier);
    return identifier;
}

}  // namespace

RDialogBehavior::RDialogBehavior(bool modal, uint32_t defaultItem, uint32_t cancelItem)
    : modal_(modal), defaultItem_(defaultItem), cancelItem_(cancelItem) {
    SetIdentifier(kIdentifier);
}

void RDialogBehavior::ReadFrom(RObjectStream& stream) {
    RAcceleratorKeyBehavior::ReadFrom(stream);
    modal_ = stream.ReadByte() != 0;
    defaultItem_ = stream.ReadFourCharCode();
    cancelItem_ = stream.ReadFourCharCode();
}

void RDialogBehavior::SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem) {
    defaultItem_ = defaultItem;
    cancelItem_ = cancelItem;
}

RView* RDialogBehavior::FindItem(uint32_t identifier) const {
    RWindow* window = GetOwnerWindow();
    // Four blanks stand for no item and are not searched for, as a view with a blank identifier
    // could match by accident.
    if (window == nullptr || identifier == kBlankItem) return nullptr;
    return window->FindSubview(identifier);
}

void RDialogBehavior::Dismiss(uint32_t item, bool validate) {
    RWindow* window = GetOwnerWindow();
    if (window == nullptr || (validate && !window->ValidateAll())) return;
    dismissingItem_ = item;
    dismissed_ = true;
}

void RDialogBehavior::Reset() {
    dismissed_ = false;
    dismissingItem_ = kBlankItem;
}

bool RDialogBehavior::RunModalLoop() {
    // The behaviour starts out dismissed, so without this the loop would end before its first
    // step.
    Reset();
    // Restored however the loop ends, a failure leaving it included.
    struct LoopingFlag {
        bool& flag;
        // The earlier value is put back rather than false, so a loop nested in another of the same
        // behaviour leaves the outer one marked as looping.
        const bool saved;
        ~LoopingFlag() { flag = saved; }
    } restore{looping_, looping_};
    looping_ = true;
    while (!dismissed_) ModalStep();
    return dismissed_;
}

void RDialogBehavior::ModalStep() {
    // RunModalLoop tests the flag before each step, so this failure meets other callers, such as
    // the owner of a modeless dialog.
    if (dismissed_) return RaiseFailure(0, kDismissedMessage);
    RApplication* application = GetApplication();
    // In the modal loop, with nothing queued or once the event source says no input can
    // come, the loop would wait for ever: the dialog ends as cancelled instead. A modeless
    // dialog's owner steps it on its own account.
    if (looping_ && (application == nullptr || application->CountQueuedItems() == 0))
        return EndUnanswered();
    if (application == nullptr) return;
    // Cleared first, so that a timeout left over from an earlier call is not taken for one of this
    // step.
    SetLastError(0);
    application->ProcessOneEvent();
    // A dialog dismissed during the step is left alone, as EndUnanswered would overwrite the item
    // that ended it.
    if (looping_ && !dismissed_ && GetLastError() == ERROR_TIMEOUT) EndUnanswered();
}

void RDialogBehavior::EndUnanswered() {
    // Set directly and not through Dismiss, which does nothing without a window and would leave
    // the loop running.
    dismissingItem_ = kBlankItem;
    dismissed_ = true;
}

void* RDialogBehavior::HandleEvent(int32_t number, RObject* source, void* data) {
    RView* defaultView = FindItem(defaultItem_);
    switch (number) {
        case kDismissEvent: {
            // The default item taking the target commits a field being edited.
            if (defaultView != nullptr) defaultView->MakeTarget();
            const uint32_t item = IdentifierOf(source);
            // Only a source with the cancel item's identifier skips validation; for others a
            // refusal keeps the dialog open.
            Dismiss(item, item != cancelItem_);
            return nullptr;
        }
        case kWindowBecameActiveEvent:
            if (defaultView != nullptr)
                defaultView->DoEvent(kDefaultLookOnEvent, GetOwnerWindow(), nullptr);
            return nullptr;
        case kButtonTookTargetEvent:
            // The default look stays on when the default item itself takes the target or already
            // has it.
            if (defaultView != nullptr && !defaultView->IsTarget() && source != defaultView)
                defaultView->DoEvent(kDefaultLookOffEvent, GetOwnerWindow(), nullptr);
            return nullptr;
        default:
            return RAcceleratorKeyBehavior::HandleEvent(number, source, data);
    }
}

void RDialogBehavior::PressItem(RView* item) {
    item->HandleEvent(item->GetHitEventNumber(), GetOwnerWindow(), nullptr);
}

// Escape's rule: the cancel item pressed, or the window told there is none to press.
bool RDialogBehavior::PressCancelItem() {
    // False lets the key go on to the base class, which happens only when the dialog names no
    // cancel item.
    if (cancelItem_ == kBlankItem) return false;
    if (RView* cancel = FindItem(cancelItem_)) {
        if (cancel->IsEnabled()) PressItem(cancel);
    } else if (RWindow* window = GetOwnerWindow()) {
        window->HandleEvent(kNoCancelItemEvent, this, nullptr);
    }
    // The key is used up even when the cancel item is disabled or not found.
    return true;
}

bool RDialogBehavior::HandleKeyEvent(REvent* event) {
    RWindow* window = GetOwnerWindow();
    // A window that is missing or disabled gets no presses; the key goes straight to the base
    // class.
    if (window == nullptr || !window->IsEnabled())
        return RAcceleratorKeyBehavior::HandleKeyEvent(event);
    switch (event->character) {
        case kEnterCharacter:
        case kReturnCharacter:
            // Without a default item, Return and Enter go on to the base class.
            if (defaultItem_ == kBlankItem) break;
            // A field that refuses to give up the target has reported why; no press.
            if (RView* item = FindItem(defaultItem_);
                item != nullptr && item->IsEnabled() && item->MakeTarget())
                PressItem(item);
            // Reached also when nothing was pressed, so a disabled default item still uses up the
            // key.
            return true;
        case kEscapeCharacter:
            if (PressCancelItem()) return true;
            break;
        default:
            break;
    }
    return RAcceleratorKeyBehavior::HandleKeyEvent(event);
}

bool RDialogBehavior::HandleCommandKey(REvent* event) {
    RWindow* window = GetOwnerWindow();
    if (window == nullptr || !window->IsEnabled())
        return RAcceleratorKeyBehavior::HandleKeyEvent(event);
    if (event->character == kTabCharacter) {
        // Tab is used up even when the window has no such view.
        if (RView* tabs = window->FindSubview(kTabViewIdentifier)) tabs->DoKeyEvent(event);
        return true;
    }
    if (event->character == '.' && PressCancelItem()) return true;
    // Remaining command keys go to the base class's HandleKeyEvent, so one with the character 's'
    // is tried as shortcut 'S'.
    return RAcceleratorKeyBehavior::HandleKeyEvent(event);
}
