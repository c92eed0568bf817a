#pragma once
#include <cstdint>

#include "framework/views/RView.h"

class MenuItemList;

// An invisible view that pops up the items of the 'CMNU' its template value names where it
// is pressed, and then sends event 0 through its chain whatever the user did; the receiver
// reads the chosen item (0 for none) from the view.
class RHiddenPopupView : public RView {
public:
    static constexpr int32_t kChoiceEvent = 0;

    RHiddenPopupView();
    ~RHiddenPopupView() override;

    void FinishCreate(RDocument* document) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;

    int32_t GetChosenItem() const { return chosenItem_; }
    const MenuItemList& GetItems() const { return *items_; }

private:
    MenuItemList* items_;
    int32_t chosenItem_ = 0;
};
