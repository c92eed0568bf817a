#pragma once
#include <cstdint>

#include "framework/tables/RTableView.h"

// A table of one column whose rows are items (an item is a row number from 1). The
// column follows the view's width, and selected items are repainted in the system's
// selection colours instead of being outlined.
//
// ForEachSelectedItem visits every row of the selection's bounding range, selected or
// not; a caller that acts on selected items only tests IsItemSelected for each.
class RListView : public RTableView {
public:
    using ItemFunction = IndexFunction;

    virtual void InitList(RView* superview, RDocument* document, const LongPoint& location,
                          const LongPoint& size, int32_t verticalDeterminer,
                          int32_t horizontalDeterminer, int16_t itemCount, int16_t itemHeight,
                          int16_t listWidth, bool rowLines, bool columnLines, int16_t verticalGap,
                          int16_t horizontalGap, bool singleCellSelection);
    // The item a row shows: the row itself here.
    virtual int16_t GetItemAtRow(int16_t row) { return row; }
    virtual bool IsValidItem(int16_t item) { return item >= 1 && item <= GetRowCount(); }
    virtual void ForEachItem(ItemFunction function, intptr_t data);
    virtual void DeleteItems(int16_t first, int16_t count) { DeleteRows(first, count); }
    virtual void DeleteFirstItems(int16_t count) { DeleteItems(1, count); }
    virtual void DeleteLastItems(int16_t count);
    // first..last without clamping.
    virtual void ForEachIndexInRange(int16_t first, int16_t last, ItemFunction function,
                                     intptr_t data);
    // Every existing row of the selection's bounding range (see the class comment).
    virtual void ForEachSelectedItem(ItemFunction function, intptr_t data);
    virtual int16_t GetItemHeight(int16_t item) { return GetRowHeight(item); }
    // Rows of the line height plus the vertical gap.
    virtual void InsertItems(int16_t before, int16_t count);
    virtual void InsertFirstItems(int16_t count) { InsertItems(1, count); }
    virtual void AppendItems(int16_t count);
    virtual bool IsItemSelected(int16_t item) { return IsCellSelected({1, item}); }
    // The item is brought within 1..count first.
    virtual void SelectItem(int16_t item, bool extend, bool hilite, bool select);
    virtual void SetItemHeight(int16_t first, int16_t count, int16_t height) {
        SetRowHeight(first, count, height);
    }
    virtual int16_t GetFirstSelectedItem();
    virtual int16_t GetLastSelectedItem();
    virtual void InvalidateItem(int16_t item) { InvalidateCell({1, item}); }
    virtual int16_t GetListWidth() { return GetColumnWidth(1); }
    virtual void SetListWidth(int16_t width) { SetColumnWidth(1, 1, width); }

    void SelectByPrefix(const RString&) override {}
    // A list of one column keeps that column as wide as the view.
    void SetFrame(const LongRect& rect, bool invalidate) override;
    bool IsValidCell(ShortPoint cell) override;
    // Selected cells are painted in the selection colours, others in the erase colour,
    // and their content drawn again over it.
    void SetCellHilite(const CellSet& cells, uint8_t from, uint8_t to) override;
    void SelectCell(ShortPoint cell, bool extend, bool hilite, bool select) override;
};
