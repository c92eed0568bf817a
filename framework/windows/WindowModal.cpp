// Modal dialogs: the window's side of its dialog behaviour.
#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/RWindow.h"

RDialogBehavior* RWindow::GetDialogBehavior() {
    return dynamic_cast<RDialogBehavior*>(FindBehavior(kDialogBehaviorID));
}

// A window gets its dialog behaviour from its template until the dialogs make one here.
void RWindow::SetModal(bool modal) {
    if (RDialogBehavior* dialog = GetDialogBehavior()) dialog->SetModal(modal);
}

void RWindow::SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem) {
    if (RDialogBehavior* dialog = GetDialogBehavior())
        dialog->SetDefaultAndCancelItems(defaultItem, cancelItem);
}

bool RWindow::IsModal() {
    RDialogBehavior* dialog = GetDialogBehavior();
    return dialog != nullptr && dialog->IsModal();
}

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

uint32_t RWindow::RunModal() {
    uint32_t item = kBlankItem;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        Open();
        BringToFront();
        RDialogBehavior* dialog = GetDialogBehavior();
        if (dialog != nullptr)
            item = dialog->RunModalLoop();
        else
            CloseWindow();
    });
    if (failure) {
        CloseWindow();
        RaiseFailure(failure->code, failure->message);
    }
    return item;
}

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
