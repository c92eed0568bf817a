/*
 * Shows the current clipboard item in a window that closing only hides. The clipboard behaviour
 * holds a RClipboardViewWindow, which forwards its calls to a RClipboardWindowView and does
 * nothing, or answers null or false, once that window is gone. The two point at each other, and
 * whichever is deleted first clears the other's pointer. Item views are only borrowed: they go
 * into the scroller and come out again without being deleted.
 */
#include "framework/clipboard/RClipboardViewWindow.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/views/ViewServer.h"

REGISTER_CLASS(RClipboardWindowView)

namespace {

constexpr uint32_t kViewType = FourCharCode("View");
constexpr uint32_t kScrollerID = FourCharCode("SCLR");
constexpr uint32_t kEmptyViewID = FourCharCode("CLIP");

}  // namespace

RClipboardWindowView::RClipboardWindowView() {
    // The show command hides it again; the application deletes it when it quits.
    SetFreesOnClose(false);
}

RClipboardWindowView::~RClipboardWindowView() {
    // Item views belong to their items, so they leave the tree before the base destructor runs.
    // The empty view may have been taken out as well, and then nothing but this destructor would
    // delete it.
    EmptyScroller();
    if (emptyView_ != nullptr && !IsDescendant(emptyView_)) delete emptyView_;
    if (owner_ != nullptr) owner_->WindowDeleted();
}

void RClipboardWindowView::FinishCreate(RDocument* document) {
    RWindow::FinishCreate(document);
    // Kept as a pointer because a search of the subviews cannot find it once EmptyScroller has
    // taken it out.
    emptyView_ = FindSubview(kEmptyViewID);
}

RView* RClipboardWindowView::EmptyScroller() {
    RView* scroller = FindSubview(kScrollerID);
    if (scroller == nullptr) return nullptr;
    const bool shown = IsShown();
    // Positions count from 1, so the count is also the last view's position; with no view left,
    // position 0 gives null and ends the loop.
    while (RView* view = scroller->GetSubviewAt(scroller->CountSubviews())) {
        view->Invalidate();
        scroller->RemoveSubview(view);
        if (shown) view->Close();
    }
    return scroller;
}

void RClipboardWindowView::ShowItemView(RView* view) {
    RView* scroller = EmptyScroller();
    if (scroller == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    // A null view is accepted and leaves the scroller empty.
    if (view == nullptr) return;
    scroller->AddSubview(view);
    if (IsShown()) view->Open();
    view->RecomputeFrame(false);
    view->ScrollIntoView(false);
    view->Invalidate();
    view->SetEnabled(false, false);
}

RClipboardWindow* RClipboardViewWindow::Create() {
    if (!std::unique_ptr<RResourceHandle>(GetResource(kViewType, kTemplateID))) return nullptr;
    RWindow* window = GetViewServer().CreateViewsByID(kTemplateID, nullptr);
    auto* clipboardWindow = dynamic_cast<RClipboardWindowView*>(window);
    if (clipboardWindow == nullptr) {
        delete window;
        RaiseFailure(kFailNullObject, 0);
        return nullptr;
    }
    return new RClipboardViewWindow(clipboardWindow);
}

RClipboardViewWindow::RClipboardViewWindow(RClipboardWindowView* window) : window_(window) {
    window_->SetOwner(this);
}

RClipboardViewWindow::~RClipboardViewWindow() {
    if (window_ == nullptr) return;
    // Cleared first, so that the window's destructor does not call back into this object while it
    // is being destroyed.
    window_->SetOwner(nullptr);
    if (window_->IsShown()) window_->Close();
    delete window_;
}

RViewInterface* RClipboardViewWindow::GetEmptyView() {
    return window_ != nullptr ? window_->GetEmptyView() : nullptr;
}

void RClipboardViewWindow::ShowItemView(RViewInterface* view) {
    if (window_ != nullptr) window_->ShowItemView(dynamic_cast<RView*>(view));
}

bool RClipboardViewWindow::IsShown() {
    return window_ != nullptr && window_->IsShown();
}

void RClipboardViewWindow::Open() {
    if (window_ == nullptr) return;
    window_->Open();
    window_->BringToFront();
}

void RClipboardViewWindow::Close() {
    if (window_ != nullptr) window_->Close();
}

void InstallClipboardWindowMaker() {
    ClipboardHooks& hooks = GetFoundationHooks().clipboard;
    // Only the default maker is replaced, so a second call changes nothing.
    if (hooks.createClipboardWindow == DefaultFoundationHooks().clipboard.createClipboardWindow)
        hooks.createClipboardWindow = RClipboardViewWindow::Create;
}
