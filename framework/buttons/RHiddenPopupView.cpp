/*
 * Owns a list of menu items, pops it up at the point pressed and reports the outcome as an event.
 */
#include "framework/buttons/RHiddenPopupView.h"

#include "foundation/menus/MenuItemList.h"
#include "platform/menus/PopUpMenus.h"

RHiddenPopupView::RHiddenPopupView() : items_(new MenuItemList(-1)) {}

RHiddenPopupView::~RHiddenPopupView() {
    delete items_;
}

void RHiddenPopupView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    // Built before the old list is deleted, so items_ still points to a valid list if construction
    // fails.
    auto* items = new MenuItemList(static_cast<int16_t>(GetTemplateValue()));
    delete items_;
    items_ = items;
}

void RHiddenPopupView::MouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    RView::MouseDown(localPoint, event, data);
    ShortPoint inWindow;
    LocalToWindowPoint(localPoint, &inWindow);
    // Stored before the event is sent, because the receiver reads the choice from this view.
    chosenItem_ = PopUpStringMenu(*items_, GetNativeWindow(), inWindow.h, inWindow.v);
    HandleEvent(kChoiceEvent, this, nullptr);
}
