#include "framework/windows/RDialogBehavior.h"

RDialogBehavior::RDialogBehavior() {
    SetIdentifier(0x646C6F67);
}  // 'dlog'

void RDialogBehavior::SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem) {
    defaultItem_ = defaultItem;
    cancelItem_ = cancelItem;
}

void RDialogBehavior::Dismiss(uint32_t item, bool) {
    item_ = item;
    dismissed_ = true;
}

void RDialogBehavior::Reset() {
    dismissed_ = false;
    item_ = kBlankItem;
}

uint32_t RDialogBehavior::RunModalLoop() {
    dismissed_ = false;
    while (!dismissed_) ModalStep();
    return item_;
}
