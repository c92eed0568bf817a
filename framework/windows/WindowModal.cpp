// Modal dialogs: the window's side of its dialog behaviour.
#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/RWindow.h"

// Only looks the behaviour up: the answer is null when the window has none under this identifier
// or one of another class. SetModal and SetDefaultAndCancelItems go through EnsureDialogBehavior
// instead, which adds one.
RDialogBehavior* RWindow::GetDialogBehavior() {
    return dynamic_cast<RDialogBehavior*>(FindBehavior(kDialogBehaviorID));
}

namespace {

// The window's dialog behaviour, made when its template gave it none.
RDialogBehavior* EnsureDialogBehavior(RWindow* window) {
    if (RDialogBehavior* dialog = window->GetDialogBehavior()) return dialog;
    auto* dialog = new RDialogBehavior(false, RWindow::kBlankItem, RWindow::kBlankItem);
    window->AddBehavior(dialog);
    return dialog;
}

}  // namespace

void RWindow::SetModal(bool modal) {
    EnsureDialogBehavior(this)->SetModal(modal);
}

void RWindow::SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem) {
    EnsureDialogBehavior(this)->SetDefaultAndCancelItems(defaultItem, cancelItem);
}

bool RWindow::IsModal() {
    RDialogBehavior* dialog = GetDialogBehavior();
    return dialog != nullptr && dialog->IsModal();
}

// Without a dialog behaviour a window counts as dismissed, so waiting for its dismissal ends at
// once.
bool RWindow::IsDismissed() {
    RDialogBehavior* dialog = GetDialogBehavior();
    return dialog == nullptr || dialog->IsDismissed();
}

bool RWindow::IsInModalLoop() {
    RDialogBehavior* dialog = GetDialogBehavior();
    return dialog != nullptr && dialog->IsModal() && !dialog->IsDismissed();
}

void RWindow::EndModal(uint32_t item, bool validate) {
    if (RDialogBehavior* dialog = GetDialogBehavior()) dialog->Dismiss(item, validate);
}

// Answers the dismissing item, or kBlankItem when the window has no dialog behaviour and so no
// loop to run. This method closes the window itself only in that case and after a failure; after a
// normal run closing is left to the caller.
uint32_t RWindow::RunModal() {
    uint32_t item = kBlankItem;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        Open();
        BringToFront();
        RDialogBehavior* dialog = GetDialogBehavior();
        if (dialog == nullptr) {
            CloseWindow();
            return;
        }
        dialog->RunModalLoop();
        item = dialog->GetDismissingItem();
    });
    // The window is closed first and the failure then passed on, so a caller that catches it has
    // no open dialog left over.
    if (failure) {
        CloseWindow();
        RaiseFailure(failure->code, failure->message);
    }
    return item;
}

// Shows the dialog without running a loop: Reset prepares the behaviour, and the caller then
// drives it through ModalStep.
void RWindow::ShowAsDialog() {
    Open();
    BringToFront();
    if (RDialogBehavior* dialog = GetDialogBehavior()) dialog->Reset();
}

void RWindow::ModalStep() {
    if (RDialogBehavior* dialog = GetDialogBehavior()) dialog->ModalStep();
}

void RWindow::CancelDialog() {
    EndModal(kBlankItem, false);
}
