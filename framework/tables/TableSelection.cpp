/*
 * Keeps the selection as a set of cell rectangles, whose bottom and right are exclusive, and shows
 * it by framing cells with an inverting pen. Selection changes funnel into SetSelection, which
 * cuts them to the grid, lets ApplySelection update the set and the screen, and then calls
 * SelectionChanged. For drawing, SetSelectionHilite turns cells into window rectangles. The nested
 * steps each lease a different shared set, so one must not be changed to use a set its caller
 * still holds.
 */
#include <algorithm>

#include "framework/tables/RTableView.h"
#include "framework/tables/TableUnit.h"
#include "platform/ports/RGDPort.h"

namespace {

// The non-empty rectangles of a set, in its order.
template <typename Visit>
void ForEachRect(const CellSet& cells, Visit&& visit) {
    for (int32_t i = 1; i <= cells.Count(); ++i) {
        const ShortRect* rect = cells.RectAt(i);
        if (rect->top < rect->bottom && rect->left < rect->right) visit(*rect);
    }
}

}  // namespace

void RTableView::SetSelection(const CellSet& cells, bool extend, bool hilite, bool select) {
    CellSet copy(cells);
    // The limits are exclusive, hence the added 1: a grid of 10 rows and 4 columns cuts to {1, 1,
    // 11, 5}. The cut is made in a copy because the argument is the caller's set, often scratch_.
    copy.Intersect(
        {1, 1, static_cast<int16_t>(rowCount_ + 1), static_cast<int16_t>(columnCount_ + 1)});
    ApplySelection(copy, extend, hilite, select);
    // Told once the shared old selection is given back, so that whoever listens may
    // select in another table (or this one) in turn.
    SelectionChanged(this);
}

// With select false the cells are removed and extend plays no part; with select true, extend
// decides between adding to the selection and replacing it. The lease on the old selection ends
// when this returns, before SelectionChanged runs.
void RTableView::ApplySelection(const CellSet& cells, bool extend, bool hilite, bool select) {
    SharedCellSetLease old(SharedCellSet::kOldSelection);
    if (hilite) old.Get().CopyFrom(selection_);
    if (extend && select)
        selection_.AddSet(cells);
    else if (select)
        selection_.CopyFrom(cells);
    else
        selection_.SubtractSet(cells);
    shownSelection_.CopyFrom(selection_);
    if (!hilite) return;
    const uint8_t state = IsActive() ? GetActiveHilite() : GetInactiveHilite();
    // Framing inverts pixels, so only the difference may be drawn. If rows 1 to 3 were selected
    // and rows 2 to 4 now are, row 1 is switched off, row 4 is switched on, and rows 2 and 3 are
    // left alone.
    CellSet change(old.Get());
    change.SubtractSet(selection_);
    SetCellHilite(change, state, kHiliteNormal);
    change.CopyFrom(selection_);
    change.SubtractSet(old.Get());
    SetCellHilite(change, kHiliteNormal, state);
}

// The range includes its last row and column, so {2, 1, 4, 3} is stored as {2, 1, 5, 4}. A zero
// range leaves the set empty, which clears the selection when select is true and extend is false.
void RTableView::SelectCellRange(const ShortRect& range, bool extend, bool hilite, bool select) {
    scratch_.Clear();
    if (!range.IsZero())
        scratch_.AddRect(
            {range.top, range.left, WrapShort(range.bottom + 1), WrapShort(range.right + 1)});
    SetSelection(scratch_, extend, hilite, select);
}

void RTableView::SelectCell(ShortPoint cell, bool extend, bool hilite, bool select) {
    SelectCellRange({cell.v, cell.h, cell.v, cell.h}, extend, hilite, select);
}

void RTableView::DeselectAll(bool hilite) {
    const CellSet none;
    SetSelection(none, false, hilite, true);
}

bool RTableView::IsCellSelected(ShortPoint cell) {
    // Rectangles may reach past a grid that shrank; those cells no longer exist.
    return IsValidCell(cell) && selection_.Contains(cell);
}

// Also true when the remaining rectangles lie wholly past a grid that shrank, so callers that need
// an existing cell must check or clamp it.
bool RTableView::HasSelection() {
    return !selection_.IsEmpty();
}

// Finds the lowest row, then the leftmost column in it, without relying on the order of the
// rectangles. Corners at row 3, column 1 and at row 2, column 5 give {5, 2}; an empty selection
// gives {0, 0}.
void RTableView::GetFirstSelectedCell(ShortPoint* cell) {
    *cell = {};
    ForEachRect(selection_, [&](const ShortRect& rect) {
        if (*cell == kZeroShortPoint || rect.top < cell->v ||
            (rect.top == cell->v && rect.left < cell->h))
            *cell = {rect.left, rect.top};
    });
}

void RTableView::GetLastSelectedCell(ShortPoint* cell) {
    *cell = {};
    ForEachRect(selection_, [&](const ShortRect& rect) {
        // Right and bottom are exclusive, so a rectangle {1, 1, 4, 3} has its last cell at column
        // 2, row 3.
        const ShortPoint corner = {static_cast<int16_t>(rect.right - 1),
                                   static_cast<int16_t>(rect.bottom - 1)};
        if (*cell == kZeroShortPoint || corner.v > cell->v ||
            (corner.v == cell->v && corner.h > cell->h))
            *cell = corner;
    });
}

void RTableView::InvalidateCell(ShortPoint cell) {
    LongRect slot;
    GetCellRect(cell, &slot);
    if (slot != LongRect{}) InvalidateLocalRect(slot);
}

void RTableView::RedrawSelection() {
    if (!Focus(true)) return;
    SharedCellSetLease rects(SharedCellSet::kRedrawRects);
    SetSelectionHilite(selection_, &rects.Get());
    ShortRect bounds;
    rects.Get().GetBounds(&bounds);
    // One rectangle around the whole selection is invalidated, including any unselected cells that
    // lie between.
    if (!bounds.IsZero()) InvalidateWindowRect(bounds);
}

void RTableView::HiliteSelection(uint8_t from, uint8_t to) {
    if (shownSelection_.IsEmpty()) return;
    SetCellHilite(shownSelection_, from, to);
}

void RTableView::SetCellHilite(const CellSet& cells, uint8_t from, uint8_t to) {
    if (from == to || !Focus(true)) return;
    SharedCellSetLease rects(SharedCellSet::kHiliteRects);
    SetSelectionHilite(cells, &rects.Get());
    // The sum is the same for normal to active and for active to normal, so one path both draws
    // and removes the frame. Other sums leave the screen as it is.
    if (from + to != kHiliteNormal + kHiliteActive) return;
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    // Framing the same rectangle a second time with an inverting pen restores the pixels, so the
    // inset below must be the same for drawing and removing.
    port->SetPen(RGDPort::kPenInverting, RGDPort::kPenSolid, 2, 0, 0, 0);
    ForEachRect(rects.Get(), [&](ShortRect rect) {
        rect.Inset({1, 1});
        port->FrameRect(rect);
    });
    port->ResetPen();
}

// Draws nothing itself: it fills windowRects with window coordinates, even though the type is a
// cell set. A single block becomes one rectangle and is not cut to the visible part; other shapes
// are split into vertical runs of visible cells, column by column.
void RTableView::SetSelectionHilite(const CellSet& cells, CellSet* windowRects) {
    windowRects->Clear();
    if (cells.IsEmpty() || !Focus(true)) return;
    if (cells.IsSingleRect()) {
        const ShortRect& range = *cells.RectAt(1);
        const int32_t left = columnSizes_.GetStart(range.left);
        const int32_t top = rowSizes_.GetStart(range.top);
        const LongRect slots = {top, left,
                                top + rowSizes_.SumRange(range.top, range.bottom - range.top),
                                left + columnSizes_.SumRange(range.left, range.right - range.left)};
        ShortRect area;
        LocalToWindowRect(slots, &area);
        windowRects->AddRect(area);
        return;
    }
    const LongRect& visible = GetVisibleExtent();
    ShortPoint first;
    ShortPoint last;
    PointToCellClamped({visible.top, visible.left}, &first);
    PointToCellClamped({visible.bottom, visible.right}, &last);
    SharedCellSetLease cut(SharedCellSet::kVisibleCells);
    cut.Get().CopyFrom(cells);
    cut.Get().Intersect({first.v, first.h, WrapShort(last.v + 1), WrapShort(last.h + 1)});
    for (int32_t column = first.h; column >= 1 && column <= last.h; ++column) {
        const auto h = static_cast<int16_t>(column);
        int32_t runStart = 0;
        // The loop goes one row past the last visible one, where selected is false, to close a run
        // that reaches the bottom. With rows 3, 4 and 6 selected and 1 to 6 visible, row 5 closes
        // 3 to 4 and row 7 closes 6.
        for (int32_t row = first.v; row >= 1 && row <= last.v + 1; ++row) {
            const bool selected =
                row <= last.v && cut.Get().Contains({h, static_cast<int16_t>(row)});
            if (selected && runStart == 0) runStart = row;
            if (!selected && runStart != 0) {
                AddCellRunRect(h, static_cast<int16_t>(runStart), static_cast<int16_t>(row - 1),
                               windowRects);
                runStart = 0;
            }
        }
    }
}

void RTableView::AddCellRunRect(int16_t column, int16_t firstRow, int16_t lastRow,
                                CellSet* windowRects) {
    LongRect slots;
    slots.left = columnSizes_.GetStart(column);
    slots.right = slots.left + GetColumnWidth(column);
    slots.top = rowSizes_.GetStart(firstRow);
    // Both ends of the run count, so rows 3 to 4 sum two heights.
    slots.bottom = slots.top + rowSizes_.SumRange(firstRow, lastRow - firstRow + 1);
    ShortRect area;
    LocalToWindowRect(slots, &area);
    windowRects->AddRect(area);
}

// Goes row by row over the part of the range inside the grid, both ends included. The limits are
// fixed before the first call, so a function that changes the grid's size does not move them.
void RTableView::ForEachCellInRange(ShortPoint first, ShortPoint last, CellFunction function,
                                    intptr_t data) {
    const int16_t top = std::max<int16_t>(first.v, 1);
    const int16_t bottom = std::min(last.v, rowCount_);
    const int16_t left = std::max<int16_t>(first.h, 1);
    const int16_t right = std::min(last.h, columnCount_);
    for (int16_t row = top; row <= bottom; ++row)
        for (int16_t column = left; column <= right; ++column) function({column, row}, data);
}

void RTableView::ForEachCell(CellFunction function, intptr_t data) {
    ForEachCellInRange({1, 1}, {columnCount_, rowCount_}, function, data);
}

void RTableView::ForEachColumnIndex(int16_t first, int16_t last, IndexFunction function,
                                    intptr_t data) {
    // Unlike the cell walk, this reads the column count again on each round, so a change made by
    // the function takes effect at once.
    for (int16_t column = std::max<int16_t>(first, 1); column <= std::min(last, columnCount_);
         ++column)
        function(column, data);
}

void RTableView::ForEachRowIndex(int16_t first, int16_t last, IndexFunction function,
                                 intptr_t data) {
    for (int16_t row = std::max<int16_t>(first, 1); row <= std::min(last, rowCount_); ++row)
        function(row, data);
}

void RTableView::ForEachCellIn(const CellSet& cells, CellFunction function, intptr_t data) {
    ShortRect bounds;
    cells.GetBounds(&bounds);
    if (bounds.IsZero()) return;
    ForEachCellInRange(
        {bounds.left, bounds.top},
        {static_cast<int16_t>(bounds.right - 1), static_cast<int16_t>(bounds.bottom - 1)}, function,
        data);
}

void RTableView::ForEachSelectedCell(CellFunction function, intptr_t data) {
    ForEachCellIn(selection_, function, data);
}
