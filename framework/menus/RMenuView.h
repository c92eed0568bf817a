#pragma once
#include <cstdint>
#include <memory>

#include "framework/views/RView.h"
#include "platform/menus/MenuItemPainter.h"

class RGDPort;

// A view that draws the items of a pop-up menu itself, such as a palette of tools: the
// menu shows its items (numbered from 1) in one column or, unless single-column, in one
// row, and the view paints each when the menu asks. Its creator pops it up with
// PopUpMenuAt (PopUpMenus.h) and deletes it after the choice.
class RMenuView : public RView, public MenuItemPainter {
public:
    RMenuView() = default;
    RMenuView(int16_t itemWidth, int16_t itemHeight, int16_t itemCount, bool singleColumn);
    ~RMenuView() override;

    // Draws one item into its rectangle on the item port.
    virtual void DrawItem(int16_t item, const ShortRect& rect, bool selected) = 0;
    // Left to derived views; does nothing here.
    virtual void MenuViewHook() {}
    // The port of the item being drawn, null before the first.
    virtual RGDPort* GetItemPort() { return itemPort_.get(); }

    // The item width includes the room the menu keeps for a check mark.
    int16_t GetMenuItemWidth() const override { return itemWidth_; }
    int16_t GetMenuItemHeight() const override { return itemHeight_; }
    int16_t GetMenuItemCount() const override { return itemCount_; }
    bool IsSingleColumn() const override { return singleColumn_; }
    // A new port on the menu's context replaces the previous item port, then DrawItem.
    void PaintMenuItem(HDC dc, int16_t item, const RECT& rect, bool selected) override;

private:
    bool singleColumn_ = true;
    int16_t itemWidth_ = 0;
    int16_t itemHeight_ = 0;
    int16_t itemCount_ = 0;
    std::unique_ptr<RGDPort> itemPort_;
};
