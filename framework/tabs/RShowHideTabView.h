#pragma once
#include <cstdint>
#include <vector>

#include "framework/tabs/TTabsView.h"

// A tab view that keeps every pane alive in the host and shows one at a time; tab IDs are
// the panes' positions from 1. A pane that does not validate keeps its tab selected.
class RShowHideTabView : public TTabsView {
public:
    RShowHideTabView();

    void SelectTab(int32_t id) override;
    void ShowTabPane(int32_t id, int32_t previousID) override;

    // Adds the pane (-5 for none) with a new tab at the end and selects it.
    void AddTabPane(RView* pane, const RString& title);
    RView* GetShownPane() const;
    int32_t CountPanes() const { return static_cast<int32_t>(panes_.size()); }

private:
    std::vector<RView*> panes_;
    int32_t currentIndex_ = 0;
};
