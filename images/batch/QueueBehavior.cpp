/*
 * Ties the batch queue to the menu commands and to its window. The window is built on the first
 * batch command and kept, so later commands only open it again, and jobs may be queued before it
 * exists. Queue and view point at each other, so teardown has to unhook the view first.
 */
#include "images/batch/QueueBehavior.h"

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "images/batch/QueueItem.h"
#include "images/batch/QueueViews.h"

REGISTER_CLASS(TQueueBehavior)

namespace {

constexpr uint32_t kRootView = 0x524F4F54;  // 'ROOT'

TQueueBehavior* gBatchQueue = nullptr;

}  // namespace

TQueueBehavior* GetBatchQueue() {
    return gBatchQueue;
}

TQueueBehavior::TQueueBehavior() {
    SetIdentifier(kIdentifier);
    gBatchQueue = this;
}

TQueueBehavior::~TQueueBehavior() {
    if (gBatchQueue == this) gBatchQueue = nullptr;
    // queue_ is destroyed after this body and may still kill a worker and update buttons; without
    // a view it cannot reach the deleted window.
    queue_.SetView(nullptr);
    if (window_ != nullptr) {
        window_->Close();
        delete window_;
    }
}

void TQueueBehavior::OpenWindow() {
    RWindow* window = GetViewServer().CreateViewsByID(TBatchQueueWindow::kTemplateID, nullptr);
    auto* root = dynamic_cast<TQueueView*>(window->FindSubview(kRootView));
    // window_ is set only after this test, so a failed build leaves it null and the next command
    // tries again.
    if (root == nullptr || root->GetList() == nullptr) {
        delete window;
        RaiseFailure(kFailNullObject, 0);
    }
    window_ = window;
    root_ = root;
    root->SetQueue(&queue_, this);
    queue_.SetView(root);
    // Jobs added before the window existed got no rows, because AddItem skips a null view; three
    // such jobs get their three rows here.
    if (queue_.CountItems() > 0) root->GetList()->AppendItems(queue_.CountItems());
    root->UpdateButtons();
}

bool TQueueBehavior::HandleMenuCommand(int32_t number) {
    if (number == kCommandBatchQueue) {
        if (window_ == nullptr) OpenWindow();
        window_->Open();
        window_->BringToFront();
        return true;
    }
    if (number == kCommandQuit && queue_.IsRunningItem()) queue_.Pause();
    return RBehavior::HandleMenuCommand(number);
}

void TQueueBehavior::HandlePrepareMenus() {
    RBehavior::HandlePrepareMenus();
    EnableCommand(kCommandBatchQueue, true);
}
