/*
 * Makes each item the owner of one view: replacing the view or destroying the item deletes it,
 * unless ReleaseView gave it up first.
 */
#include "foundation/clipboard/RClipboardItem.h"

#include "foundation/events/ViewInterface.h"

RClipboardItem::~RClipboardItem() {
    delete view_;
}

void RClipboardItem::SetView(RViewInterface* view) {
    // Without this the view would be deleted and then stored again.
    if (view == view_) return;
    delete view_;
    view_ = view;
}

RViewInterface* RClipboardItem::ReleaseView() {
    RViewInterface* view = view_;
    view_ = nullptr;
    return view;
}
