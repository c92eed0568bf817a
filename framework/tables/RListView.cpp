/*
 * Presents a one-column table as a list of numbered items, mapping item calls onto row calls and
 * cells in column 1. Selection by cell and by item both end in SelectItem, which clamps the number
 * before the base class acts on it. A change of the view's size flows into the column width
 * through SetFrame. Hiliting fills the cells' rectangles with a background colour and then draws
 * the content again, so it depends on DrawCell.
 */
#include "framework/tables/RListView.h"

#include <algorithm>

#include "foundation/utilities/UISettings.h"
#include "framework/tables/TableUnit.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kSelectionColor = 6;
constexpr int32_t kSelectedTextColor = 7;

}  // namespace

void RListView::InitList(RView* superview, RDocument* document, const LongPoint& location,
                         const LongPoint& size, int32_t verticalDeterminer,
                         int32_t horizontalDeterminer, int16_t itemCount, int16_t itemHeight,
                         int16_t listWidth, bool rowLines, bool columnLines, int16_t verticalGap,
                         int16_t horizontalGap, bool singleCellSelection) {
    InitTable(superview, document, location, size, verticalDeterminer, horizontalDeterminer,
              itemCount, 1, itemHeight, listWidth, rowLines, columnLines, verticalGap,
              horizontalGap, singleCellSelection);
    // This works on the column InitTable has just inserted, and changes it only if listWidth was
    // 0.
    WidenLoneColumn(superview, horizontalDeterminer);
}

void RListView::ForEachItem(ItemFunction function, intptr_t data) {
    ForEachIndexInRange(1, GetRowCount(), function, data);
}

void RListView::ForEachIndexInRange(int16_t first, int16_t last, ItemFunction function,
                                    intptr_t data) {
    // The 32-bit counter lets the loop end even when last is 32767, where a 16-bit one could not
    // step past it.
    for (int32_t index = first; index <= last; ++index) function(static_cast<int16_t>(index), data);
}

void RListView::ForEachSelectedItem(ItemFunction function, intptr_t data) {
    ShortRect bounds;
    GetSelection().GetBounds(&bounds);
    if (bounds.IsZero()) return;
    ForEachIndexInRange(std::max<int16_t>(bounds.top, 1),
                        std::min(static_cast<int16_t>(bounds.bottom - 1), GetRowCount()), function,
                        data);
}

void RListView::DeleteLastItems(int16_t count) {
    // With 10 rows and a count of 3 this deletes from row 8. A count above the number of rows
    // gives a first row below 1, and DeleteRows then removes nothing.
    DeleteItems(static_cast<int16_t>(GetRowCount() - count + 1), count);
}

void RListView::InsertItems(int16_t before, int16_t count) {
    // The content area is the row less the vertical gap, so a line of 16 with a gap of 4 needs a
    // row of 20 to keep its full height.
    InsertRows(before, count, static_cast<int16_t>(GetLineHeight() + GetVerticalGap()));
}

void RListView::AppendItems(int16_t count) {
    InsertItems(static_cast<int16_t>(GetRowCount() + 1), count);
}

void RListView::SelectItem(int16_t item, bool extend, bool hilite, bool select) {
    // In an empty list the upper bound wins and the item becomes 0, which is no valid cell.
    item = std::min(std::max<int16_t>(item, 1), GetRowCount());
    // The call names the base class because the virtual SelectCell leads back to SelectItem and
    // would recurse without end.
    RTableView::SelectCell({1, item}, extend, hilite, select);
}

void RListView::SelectCell(ShortPoint cell, bool extend, bool hilite, bool select) {
    SelectItem(cell.v, extend, hilite, select);
}

int16_t RListView::GetFirstSelectedItem() {
    ShortPoint cell;
    GetFirstSelectedCell(&cell);
    return cell.v;
}

int16_t RListView::GetLastSelectedItem() {
    ShortPoint cell;
    GetLastSelectedCell(&cell);
    return cell.v;
}

bool RListView::IsValidCell(ShortPoint cell) {
    return RTableView::IsValidCell(cell) && IsValidItem(cell.v);
}

void RListView::SetFrame(const LongRect& rect, bool invalidate) {
    const LongPoint before = GetSize();
    RView::SetFrame(rect, invalidate);
    // The comparison keeps a mere move of the view from touching the column. A change of height
    // alone does reach SetColumnWidth, which has nothing to do when the width is already the same.
    if (GetColumnCount() == 1 && GetSize() != before)
        SetColumnWidth(1, 1, ClampToShort(GetSize().h));
}

void RListView::SetCellHilite(const CellSet& cells, uint8_t from, uint8_t to) {
    if (from == to || !Focus(true)) return;
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    SharedCellSetLease rects(SharedCellSet::kListHiliteRects);
    SetSelectionHilite(cells, &rects.Get());
    const UISettings& settings = GetUISettings();
    RGB16 background;
    if (to == kHiliteActive) {
        background = settings.colors[kSelectionColor];
    } else {
        GetEraseColor(&background);
    }
    // The fill covers the old content, so it has to come before the DrawCell calls below.
    // Rectangles are numbered from 1.
    for (int32_t i = 1; i <= rects.Get().Count(); ++i)
        port->FillRectWithColor(*rects.Get().RectAt(i), background.red, background.green,
                                background.blue);
    port->SetForeColor(to == kHiliteActive ? settings.colors[kSelectedTextColor] : RGB16{});
    // Only the cells in sight are drawn again; the others are clipped away.
    ShortRect bounds;
    cells.GetBounds(&bounds);
    const LongRect& visible = GetVisibleExtent();
    ShortPoint firstVisible;
    ShortPoint lastVisible;
    PointToCellClamped({visible.top, visible.left}, &firstVisible);
    PointToCellClamped({visible.bottom, visible.right}, &lastVisible);
    // A cell set's bottom and right are one past the last cell, hence the added 1: visible rows 4
    // to 9 become top 4, bottom 10.
    const ShortRect inSight = {firstVisible.v, firstVisible.h, WrapShort(lastVisible.v + 1),
                               WrapShort(lastVisible.h + 1)};
    bounds.Intersection(&bounds, inSight);
    for (int32_t row = bounds.top; row < bounds.bottom; ++row) {
        for (int32_t column = bounds.left; column < bounds.right; ++column) {
            const ShortPoint cell = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
            // The base class test asks only whether the cell exists, so an item that IsValidItem
            // refuses is still drawn again.
            if (!RTableView::IsValidCell(cell)) continue;
            LongRect content;
            GetContentRect(cell, &content);
            DrawCell(cell, content);
        }
    }
    port->SetForeColor({});
}
