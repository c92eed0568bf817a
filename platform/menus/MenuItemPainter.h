#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// What draws the items of a menu whose items it paints itself (a menu view): the size and
// number of its items, whether they stand in one column, and the painting of one item
// (numbered from 1) on the device context of the menu.
class MenuItemPainter {
public:
    virtual int16_t GetMenuItemWidth() const = 0;
    virtual int16_t GetMenuItemHeight() const = 0;
    virtual int16_t GetMenuItemCount() const = 0;
    virtual bool IsSingleColumn() const = 0;
    virtual void PaintMenuItem(HDC dc, int16_t item, const RECT& rect, bool selected) = 0;

protected:
    MenuItemPainter() = default;
    MenuItemPainter(const MenuItemPainter&) = default;
    MenuItemPainter& operator=(const MenuItemPainter&) = default;
    ~MenuItemPainter() = default;
};
