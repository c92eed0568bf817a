/*
 * Holds the item measurements a menu asks for and paints each item by wrapping the menu's device
 * context in a port for the derived view's DrawItem.
 */
#include "framework/menus/RMenuView.h"

#include "platform/ports/RWinGDPort.h"

RMenuView::RMenuView(int16_t itemWidth, int16_t itemHeight, int16_t itemCount, bool singleColumn)
    : singleColumn_(singleColumn),
      itemWidth_(itemWidth),
      itemHeight_(itemHeight),
      itemCount_(itemCount) {}

RMenuView::~RMenuView() = default;

void RMenuView::PaintMenuItem(HDC dc, int16_t item, const RECT& rect, bool selected) {
    // Destroys the old port before the new one is built; assignment alone would let both exist for
    // a moment.
    itemPort_.reset();
    itemPort_ = std::make_unique<RWinGDPort>(dc);
    const ShortRect itemRect{static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                             static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
    DrawItem(item, itemRect, selected);
}
