/*
 * Turns arrow keys, the select-all command and mouse clicks into selection changes, and scrolls
 * the selected area into view. Keys and select-all go straight to SelectCell, while a click is
 * wrapped in an RCellTracker and posted as a command. Rows and columns count from 1, so {0, 0} can
 * stand for no selected cell. ShortPoint is written column first, LongPoint row first.
 */
#include <algorithm>

#include "foundation/events/REvent.h"
#include "framework/tables/RCellTracker.h"
#include "framework/tables/RTableView.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/RWindow.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr uint16_t kLeftArrow = 28;
constexpr uint16_t kRightArrow = 29;
constexpr uint16_t kUpArrow = 30;
constexpr uint16_t kDownArrow = 31;

}  // namespace

// The step starts from the first selected cell whichever arrow is pressed: {2, 3} with the down
// arrow gives {2, 4}, column 2 of row 4.
bool RTableView::DoKeyEvent(REvent* event) {
    ShortPoint step;
    switch (event->character) {
        case kLeftArrow:
            step = {-1, 0};
            break;
        case kRightArrow:
            step = {1, 0};
            break;
        case kUpArrow:
            step = {0, -1};
            break;
        case kDownArrow:
            step = {0, 1};
            break;
        default:
            return RView::DoKeyEvent(event);
    }
    ShortPoint cell;
    GetFirstSelectedCell(&cell);
    // Without a selection, or at the grid's edge, the key is taken and changes nothing.
    if (cell == kZeroShortPoint) return true;
    cell.AddInPlace(step);
    if (!IsValidCell(cell)) return true;
    const bool shift = (GetModifierKeys() & kShiftKeyDown) != 0;
    SelectCell(cell, shift && !singleCell_, true, true);
    ScrollIntoView(true);
    return true;
}

bool RTableView::DoMenuCommand(int32_t number) {
    if (number != kSelectAllCommand) return RView::DoMenuCommand(number);
    // Cells are added one at a time so that invalid ones can be left out. Each addition reports
    // its own selection change, 12 of them for a fully valid 3 by 4 grid.
    for (int16_t row = 1; row <= rowCount_; ++row)
        for (int16_t column = 1; column <= columnCount_; ++column)
            if (IsValidCell({column, row})) SelectCell({column, row}, true, true, true);
    return true;
}

void RTableView::MouseDown(const LongPoint& point, REvent* event, void*) {
    ShortPoint cell;
    if (FindCell(point, &cell) == kNoCell || !IsValidCell(cell)) return;
    if (event != nullptr && event->clickCount == 2) {
        ShortPoint first;
        GetFirstSelectedCell(&first);
        // A double click counts only on the first selected cell; on another cell it goes on to the
        // tracker like a single click.
        if (first == cell) {
            if (doubleClickDismisses_)
                PressDefaultItem();
            else
                HandleEvent(kDoubleClickSelectedEvent, this, event);
            return;
        }
    }
    const bool extend = event != nullptr && event->IsShiftKeyDown();
    const bool toggle = event != nullptr && event->IsCommandKeyDown();
    PostCommand(new RCellTracker(this, point, extend, toggle));
}

void RTableView::PressDefaultItem() {
    RWindow* window = GetWindowView();
    if (window == nullptr) return;
    RDialogBehavior* dialog = window->GetDialogBehavior();
    if (dialog == nullptr) return;
    RView* item = window->FindSubview(dialog->GetDefaultItem());
    if (item == nullptr) return;
    QueueCommand(new RCommandBase(kPressDefaultItemCommand, item, window));
}

void RTableView::ScrollIntoView(bool redraw) {
    if (!HasSelection()) {
        RView::ScrollIntoView(redraw);
        return;
    }
    ShortRect bounds;
    selection_.GetBounds(&bounds);
    // The selection may reach past a grid that shrank, and std::clamp needs an upper limit no
    // lower than 1 even for an empty grid. With 3 columns, bounds from 2 to 5 (exclusive) give
    // columns 2 and 3.
    auto clamp = [](int32_t value, int16_t count) {
        return static_cast<int16_t>(std::clamp<int32_t>(value, 1, std::max<int16_t>(count, 1)));
    };
    const ShortPoint first = {clamp(bounds.left, columnCount_), clamp(bounds.top, rowCount_)};
    const ShortPoint last = {clamp(bounds.right - 1, columnCount_),
                             clamp(bounds.bottom - 1, rowCount_)};
    LongRect firstSlot;
    LongRect lastSlot;
    GetCellRect(first, &firstSlot);
    GetCellRect(last, &lastSlot);
    const LongRect area = {firstSlot.top, firstSlot.left, lastSlot.bottom, lastSlot.right};
    // Height and width are chosen separately: corner cells of 20 by 80 and 30 by 50 give {30, 80}.
    const LongPoint minimum = {
        std::max(firstSlot.bottom - firstSlot.top, lastSlot.bottom - lastSlot.top),
        std::max(firstSlot.right - firstSlot.left, lastSlot.right - lastSlot.left)};
    ScrollRectIntoView(area, minimum, redraw);
}

void RTableView::BecomeTarget() {
    ShortPoint cell;
    GetFirstSelectedCell(&cell);
    InvalidateCell(cell);
    RView::BecomeTarget();
}

void RTableView::ResignTarget() {
    ShortPoint cell;
    GetFirstSelectedCell(&cell);
    InvalidateCell(cell);
    RView::ResignTarget();
}
