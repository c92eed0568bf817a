/*
 * Switches between panes that stay alive, by hiding one and showing another, so a tab change
 * builds and deletes nothing. SelectTab first lets the shown pane refuse; the base class then
 * moves the selection and calls ShowTabPane for the swap.
 */
#include "framework/tabs/RShowHideTabView.h"

#include "foundation/failure/Failure.h"
#include "framework/tabs/RTabButton.h"
#include "framework/windows/RWindow.h"

RShowHideTabView::RShowHideTabView() {
    SetArrows(false);
    SetFramed(true);
}

RView* RShowHideTabView::GetShownPane() const {
    // The index counts from 1 and starts at 0, so null comes back until a first pane is shown;
    // index 2 reads panes_[1].
    if (currentIndex_ < 1 || currentIndex_ > CountPanes()) return nullptr;
    return panes_[static_cast<size_t>(currentIndex_ - 1)];
}

void RShowHideTabView::AddTabPane(RView* pane, const RString& title) {
    FailIfNull(pane);
    panes_.push_back(pane);
    // A pane that already has a superview stays where it is.
    if (pane->GetSuperview() == nullptr) FailIfNull(GetHostView())->AddSubview(pane);
    pane->SetEraseFlag(true);
    int32_t id = -1;
    AddTabButton(&id, kNoPane, title, true, false);
    if (RTabButton* button = FindTabButton(id)) {
        RGB16 color;
        pane->GetEraseColor(&color);
        button->SetTabColor(color);
        button->SetEraseView(pane);
    }
    SetTabState(id, false);
    SelectTab(id);
}

void RShowHideTabView::SelectTab(int32_t id) {
    RView* shown = GetShownPane();
    // Returning here leaves the selected tab and currentIndex_ as they were.
    if (shown != nullptr && !shown->ValidateAll()) return;
    TTabsView::SelectTab(id);
}

void RShowHideTabView::ShowTabPane(int32_t id, int32_t) {
    if (RView* shown = GetShownPane()) {
        shown->Show(false, false);
        shown->SetEnabled(false, false);
    }
    if (id >= 1 && id <= CountPanes()) {
        currentIndex_ = id;
        RView* pane = GetShownPane();
        if (RWindow* window = GetWindowView()) window->SetHelpID(pane->FindHelpID());
        pane->Show(true, false);
        pane->SetEnabled(true, false);
    }
    if (RView* host = GetHostView()) host->Redraw();
}
