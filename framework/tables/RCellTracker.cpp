/*
 * Turns a mouse drag over a table into a set of selected cells whose hilite follows the mouse.
 * Each move to a new cell runs ComputeSelection, which rewrites the table's shown selection in
 * place, then HiliteChange, which repaints only the difference from shown_; after that shown_
 * catches up. The order matters, because both steps read shown_ as the state before the move. At
 * the end DoIt hands the tracked cells to the table.
 */
#include "framework/tables/RCellTracker.h"

#include <algorithm>

#include "framework/tables/RTableView.h"

namespace {

RScrollerInterface* ScrollerOf(RTableView* table) {
    return dynamic_cast<RScrollerInterface*>(table->GetScroller(false));
}

}  // namespace

RCellTracker::RCellTracker(RTableView* table, const LongPoint& point, bool extend, bool toggle)
    : RMouseAction(0, table, false, false, nullptr, table, ScrollerOf(table), point),
      table_(table),
      extend_(extend),
      toggle_(toggle),
      tracked_(&table->GetShownSelection()),
      shown_(table->GetSelection()) {
    // shown_ has already copied the selection, so the first HiliteChange still knows which cells
    // to return to normal.
    tracked_->Clear();
    // The cell under the mouse comes from the point pinned to the whole grid, not to the
    // part of the view in sight.
    SetPinToView(false);
}

RMouseAction* RCellTracker::TrackMouse(int32_t phase, LongPoint*, LongPoint*, LongPoint* current,
                                       bool moved) {
    if (!moved) return this;
    LongPoint point = *current;
    LongRect extent;
    table_->GetLocalExtent(&extent);
    point.PinToRect(extent);
    ShortPoint cell;
    table_->PointToCell(point, &cell);
    if (phase == kTrackPress) {
        SetAnchor(cell);
        if (toggle_) removeMode_ = table_->GetSelection().Contains(anchorCell_);
    }
    if (cell == lastCell_) return this;
    ComputeSelection(cell);
    HiliteChange();
    shown_.CopyFrom(*tracked_);
    lastCell_ = cell;
    return this;
}

void RCellTracker::SetAnchor(ShortPoint cell) {
    anchorCell_ = cell;
    if (!extend_ || shown_.IsEmpty()) return;
    ShortRect bounds;
    shown_.GetBounds(&bounds);
    // With columns 3 to 5 selected (left 3, right 6), a press in column 8 anchors at 3 and gives 3
    // to 8, while a press in column 1 anchors at 5 and gives 1 to 5.
    anchorCell_.h = cell.h >= bounds.left ? bounds.left : static_cast<int16_t>(bounds.right - 1);
    anchorCell_.v = cell.v >= bounds.top ? bounds.top : static_cast<int16_t>(bounds.bottom - 1);
}

void RCellTracker::ComputeSelection(ShortPoint cell) {
    // Over an invalid cell the tracked cells stay as the last valid one left them.
    if (!table_->IsValidCell(cell)) return;
    const bool single = table_->IsSingleCellSelection();
    ShortRect range = {cell.v, cell.h, static_cast<int16_t>(cell.v + 1),
                       static_cast<int16_t>(cell.h + 1)};
    if (!single && extend_) {
        range = {std::min(anchorCell_.v, cell.v), std::min(anchorCell_.h, cell.h),
                 static_cast<int16_t>(std::max(anchorCell_.v, cell.v) + 1),
                 static_cast<int16_t>(std::max(anchorCell_.h, cell.h) + 1)};
    }
    tracked_->Clear();
    tracked_->AddRect(range);
    if (!toggle_ || single) return;
    // shown_ holds the result of the previous move, so toggled cells accumulate along the mouse's
    // path.
    if (removeMode_) {
        tracked_->CopyFrom(shown_);
        tracked_->SubtractRect(range);
    } else {
        tracked_->AddSet(shown_);
    }
}

void RCellTracker::HiliteChange() {
    scratch_.CopyFrom(shown_);
    scratch_.SubtractSet(*tracked_);
    table_->SetCellHilite(scratch_, RView::kHiliteActive, RView::kHiliteNormal);
    scratch_.CopyFrom(*tracked_);
    scratch_.SubtractSet(shown_);
    table_->SetCellHilite(scratch_, RView::kHiliteNormal, RView::kHiliteActive);
}

void RCellTracker::DoIt() {
    if (!table_->IsSingleCellSelection()) {
        table_->SetSelection(*tracked_, false, false, true);
        return;
    }
    ShortPoint first;
    tracked_->GetTopLeft(&first);
    table_->SelectCell(first, false, false, true);
}
