/*
 * Lays out, draws and resizes a grid whose geometry comes from two size lists, one for columns and
 * one for rows. Points become cells by searching the lists, and cells become rectangles by summing
 * them; Draw uses the first to find the cells an update touches and the second to place them.
 * Inserting, deleting and resizing share one method per operation for both axes, which changes the
 * list, recomputes the frame and invalidates what moved. The row and column counts must agree with
 * the lengths of the lists, because range checks use the counts while positions use the lists.
 */
#include "framework/tables/RTableView.h"

#include <algorithm>
#include <vector>

#include "foundation/objects/RObjectStream.h"
#include "framework/drawers/SharedDrawers.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/DialogUnits.h"

namespace {

constexpr int8_t kSelectionDrawerPosition = 64;
constexpr int32_t kSelectionDrawerIndex = 7;

// Gaps go through EvenGap before they are stored, so the two halves normally add up to the whole:
// a gap of 5 is stored as 6 and split 3 and 3.
int16_t Half(int16_t gap) {
    return static_cast<int16_t>(gap / 2);
}

}  // namespace

RTableView::RTableView() = default;

RTableView::~RTableView() = default;

void RTableView::InitTable(RView* superview, RDocument* document, const LongPoint& location,
                           const LongPoint& size, int32_t verticalDeterminer,
                           int32_t horizontalDeterminer, int16_t rows, int16_t columns,
                           int16_t rowHeight, int16_t columnWidth, bool rowLines, bool columnLines,
                           int16_t verticalGap, int16_t horizontalGap, bool singleCellSelection) {
    // InitFromValues takes the horizontal determiner first, the reverse of this method's own
    // parameters. The view is set up before the grid because each insert recomputes the view's
    // frame.
    RView::InitFromValues(this, document, superview, location, size, horizontalDeterminer,
                          verticalDeterminer);
    rowLines_ = rowLines;
    columnLines_ = columnLines;
    SetUpGrid(rows, columns, rowHeight, columnWidth, verticalGap, horizontalGap,
              singleCellSelection);
    AddDrawer(GetSharedDrawer(kSelectionDrawerIndex), kSelectionDrawerPosition, false);
}

void RTableView::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    // Inserting the grid lays the frame out over it; a lone column may want this width.
    templateWidth_ = GetSize().h;
    // The reads must keep this order, since the stream holds the values one after another without
    // names: counts, sizes, gaps, then three flag bytes.
    const int16_t rows = stream.ReadShort();
    const int16_t columns = stream.ReadShort();
    // The sizes are held in 32 bits so that scaling from dialog units can work on wider values;
    // they are clamped to 16 bits only when the grid is set up.
    int32_t rowHeight = stream.ReadShort();
    int32_t columnWidth = stream.ReadShort();
    const int16_t verticalGap = stream.ReadShort();
    const int16_t horizontalGap = stream.ReadShort();
    rowLines_ = stream.ReadByte() != 0;
    columnLines_ = stream.ReadByte() != 0;
    const bool single = stream.ReadByte() != 0;
    if (UsesDialogUnits() && ConvertsCellSizeFromDialogUnits())
        ScaleFromDialogUnits(&columnWidth, &rowHeight);
    SetUpGrid(rows, columns, ClampToShort(rowHeight), ClampToShort(columnWidth), verticalGap,
              horizontalGap, single);
}

void RTableView::SetUpGrid(int16_t rows, int16_t columns, int16_t rowHeight, int16_t columnWidth,
                           int16_t verticalGap, int16_t horizontalGap, bool singleCellSelection) {
    verticalGap_ = EvenGap(verticalGap);
    horizontalGap_ = EvenGap(horizontalGap);
    singleCell_ = singleCellSelection;
    // A count of 0 leaves that axis empty, to be filled by a later insert.
    if (columns > 0) InsertFirstColumns(columns, columnWidth);
    if (rows > 0) InsertFirstRows(rows, rowHeight);
}

void RTableView::ReadTextFields(RObjectStream& stream) {
    textStyleID_ = stream.ReadShort();
    if (textStyleID_ != -1) textStyle_.ReadFromResource(textStyleID_);
    templateByte_ = stream.ReadByte();
    // The line height has to be known before the rows are sized from it below.
    UpdateLineHeight();
    // A height of 0 stands for one line of text: a line height of 12 and a gap of 4 give rows of
    // 16. Testing row 1 is enough for freshly read rows, as SetUpGrid gives them all the same
    // height.
    if (rowCount_ > 0 && GetRowHeight(1) == 0)
        SetRowHeight(1, rowCount_, static_cast<int16_t>(lineHeight_ + verticalGap_));
    // The width comes from templateWidth_ and not from the current size, because inserting a
    // column of width 0 has already laid the frame out again.
    if (columnCount_ == 1 && GetHorizontalDeterminer() != kStoredLength && GetColumnWidth(1) == 0)
        SetColumnWidth(1, 1, ClampToShort(templateWidth_));
}

void RTableView::WidenLoneColumn(RView* superview, int32_t horizontalDeterminer) {
    if (columnCount_ == 1 && GetColumnWidth(1) == 0 && horizontalDeterminer != kStoredLength &&
        superview != nullptr)
        SetColumnWidth(1, 1, ClampToShort(superview->GetSize().h));
}

// lineHeight_ is a stored copy. SetTextStyle does not refresh it, so this must run after a change
// of style before new rows are sized from the line height.
void RTableView::UpdateLineHeight() {
    ApplyTextStyle();
    lineHeight_ = textStyle_.GetLineHeight();
}

void RTableView::ApplyTextStyle() {
    if (RGDPort* port = GetPort()) port->SetTextStyle(textStyle_);
}

// Derived classes may narrow this to cells that can be chosen. Code that only needs to know
// whether a cell exists calls this version by its class name.
bool RTableView::IsValidCell(ShortPoint cell) {
    return cell.h >= 1 && cell.h <= columnCount_ && cell.v >= 1 && cell.v <= rowCount_;
}

int16_t RTableView::GetColumnWidth(int16_t column) {
    return columnSizes_.GetSize(column);
}

int16_t RTableView::GetRowHeight(int16_t row) {
    return rowSizes_.GetSize(row);
}

void RTableView::GetCellRect(ShortPoint cell, LongRect* rect) {
    // A cell that cannot be chosen still has its place in the grid.
    if (!RTableView::IsValidCell(cell)) {
        *rect = {};
        return;
    }
    // The start is the sum of the entries before the cell, so with columns 50 wide column 3 runs
    // from 100 to 150, and column 1 starts at 0.
    rect->left = columnSizes_.GetStart(cell.h);
    rect->right = rect->left + GetColumnWidth(cell.h);
    rect->top = rowSizes_.GetStart(cell.v);
    rect->bottom = rect->top + GetRowHeight(cell.v);
}

// For an invalid cell the zero rectangle is still inset, so a gap of 4 gives top 2 and bottom -2.
// Test the cell first instead of comparing the result with zero.
void RTableView::GetContentRect(ShortPoint cell, LongRect* rect) {
    GetCellRect(cell, rect);
    rect->top += Half(verticalGap_);
    rect->bottom -= Half(verticalGap_);
    rect->left += Half(horizontalGap_);
    rect->right -= Half(horizontalGap_);
}

void RTableView::GetColumnsRect(int16_t first, int16_t count, LongRect* rect) {
    // The sum is computed in 32 bits, so a large count is rejected here and does not wrap round.
    if (first < 1 || count < 1 || first + count - 1 > columnCount_) {
        *rect = {};
        return;
    }
    rect->top = 0;
    rect->bottom = rowSizes_.GetTotal();
    rect->left = columnSizes_.GetStart(first);
    rect->right = rect->left + columnSizes_.SumRange(first, count);
}

void RTableView::GetRowsRect(int16_t first, int16_t count, LongRect* rect) {
    if (first < 1 || count < 1 || first + count - 1 > rowCount_) {
        *rect = {};
        return;
    }
    rect->left = 0;
    rect->right = columnSizes_.GetTotal();
    rect->top = rowSizes_.GetStart(first);
    rect->bottom = rect->top + rowSizes_.SumRange(first, count);
}

// Only the far ends miss: a point left of or above the grid still yields the first column or row,
// as FindIndex gives entry 1 for a negative offset. Missing on one axis clears both coordinates.
void RTableView::PointToCell(const LongPoint& point, ShortPoint* cell) {
    const int32_t column = columnSizes_.FindIndex(point.h);
    const int32_t row = rowSizes_.FindIndex(point.v);
    if (column == 0 || row == 0)
        *cell = {};
    else
        *cell = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

void RTableView::PointToCellClamped(const LongPoint& point, ShortPoint* cell) {
    int32_t column = columnSizes_.FindIndex(point.h);
    int32_t row = rowSizes_.FindIndex(point.v);
    // On an empty axis the count is 0 too, so the result can still hold a 0; Draw returns early
    // for that reason.
    if (column == 0) column = columnCount_;
    if (row == 0) row = rowCount_;
    *cell = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// A gap belongs to the cell after it, whichever half the point is in. With columns 50 wide and a
// gap of 10, column 1 has content from 5 to 45, so points at 47 and 52 both answer column 2 with
// kInGapLeft. Past the content of the last column or row there is no next cell, and the answer is
// kNoCell.
int32_t RTableView::FindCell(const LongPoint& point, ShortPoint* cell) {
    PointToCell(point, cell);
    if (*cell == kZeroShortPoint) return kNoCell;
    LongRect content;
    GetContentRect(*cell, &content);
    int32_t code = kInContent;
    if (horizontalGap_ > 0) {
        if (point.h < content.left) {
            code = kInGapLeft;
        } else if (point.h >= content.right) {
            if (cell->h >= columnCount_) {
                *cell = {};
                return kNoCell;
            }
            ++cell->h;
            code = kInGapLeft;
        }
    }
    if (verticalGap_ > 0) {
        // Moving on to the next column above does not upset this test, because top and bottom
        // depend on the row alone.
        const bool above = point.v < content.top;
        const bool below = point.v >= content.bottom;
        if (below) {
            if (cell->v >= rowCount_) {
                *cell = {};
                return kNoCell;
            }
            ++cell->v;
        }
        if (above || below) code = code == kInGapLeft ? kInGapAboveAndLeft : kInGapAbove;
    }
    return code;
}

void RTableView::GetLayoutFrame(LongRect* frame) {
    GetFrame(frame);
    // The position stays and only the extent follows the grid. The sum is made in 64 bits because
    // signed 32-bit overflow would be undefined.
    frame->bottom = WrapLong(int64_t{frame->top} + rowSizes_.GetTotal());
    frame->right = WrapLong(int64_t{frame->left} + columnSizes_.GetTotal());
}

void RTableView::Draw(const LongRect& update) {
    if (rowCount_ <= 0 || columnCount_ <= 0) return;
    ShortPoint first;
    ShortPoint last;
    PointToCellClamped({update.top, update.left}, &first);
    PointToCellClamped({update.bottom, update.right}, &last);
    LongRect firstSlot;
    LongRect lastSlot;
    GetCellRect(first, &firstSlot);
    GetCellRect(last, &lastSlot);
    const LongRect span = {firstSlot.top, firstSlot.left, lastSlot.bottom, lastSlot.right};
    ShortPoint start = first;
    LongRect drawing = span;
    // An update that starts in the lower half gap of the first row needs none of that row's
    // content. With a height of 20 and a gap of 4 the content ends at 18, so an update from 18
    // starts with row 2. The top moves down by the same row to keep cells and positions in step.
    if (update.top >= firstSlot.bottom - Half(verticalGap_)) {
        ++start.v;
        drawing.top += GetRowHeight(first.v);
    }
    DrawCellRange(start, last, drawing);
    if (columnLines_) {
        // The lines start again from the full span, since the border under a row whose content was
        // skipped may still need drawing. They come after the cells and so lie on top of them.
        LongRect line = span;
        // The 16-bit counter can step past the last column because counts stop at 32766.
        for (int16_t column = first.h; column <= last.h; ++column) {
            line.right = line.left + GetColumnWidth(column);
            DrawColumnLine(column, line);
            line.left = line.right;
        }
    }
    if (rowLines_) {
        LongRect line = span;
        for (int16_t row = first.v; row <= last.v; ++row) {
            line.bottom = line.top + GetRowHeight(row);
            DrawRowLine(row, line);
            line.top = line.bottom;
        }
    }
}

void RTableView::DrawCellRange(ShortPoint first, ShortPoint last, const LongRect& rect) {
    if (RGDPort* port = GetPort()) port->SetForeColor({0, 0, 0});
    // Cells without content area are passed over, so that a grid of empty rows or columns
    // costs no more than the cells that can show anything.
    struct Span {
        int16_t column;
        int32_t left, right;
    };
    std::vector<Span> columns;
    int32_t left = rect.left + Half(horizontalGap_);
    // left is the content's left edge. With a gap of 10 and widths of 50 it runs 5, 55, 105, and
    // each right edge is 40 further on. left must advance for skipped columns too: a width of 0
    // gives a right edge 10 before left, and adding the gap brings left back to where it was.
    for (int32_t column = std::max<int16_t>(first.h, 1); column <= last.h; ++column) {
        const auto h = static_cast<int16_t>(column);
        const int32_t right = left - horizontalGap_ + GetColumnWidth(h);
        if (right > left) columns.push_back({h, left, right});
        left = right + horizontalGap_;
    }
    int32_t top = rect.top + Half(verticalGap_);
    for (int32_t row = std::max<int16_t>(first.v, 1); row <= last.v; ++row) {
        const auto v = static_cast<int16_t>(row);
        const int32_t bottom = top - verticalGap_ + GetRowHeight(v);
        // Column spans were measured once above and serve every row; a row whose height is no more
        // than the gap draws nothing.
        if (bottom > top)
            for (const Span& span : columns)
                DrawCell({span.column, v}, {top, span.left, bottom, span.right});
        top = bottom + verticalGap_;
    }
}

void RTableView::DrawColumnLine(int16_t column, const LongRect& rect) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect area;
    LocalToWindowRect(rect, &area);
    port->DrawLine(area.right, area.top, area.right, area.bottom);
    // Each column draws only its right border, so neighbours do not draw the shared one twice; the
    // first column adds the grid's left edge.
    if (column == 1) port->DrawLine(area.left, area.top, area.left, area.bottom);
}

void RTableView::DrawRowLine(int16_t row, const LongRect& rect) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect area;
    LocalToWindowRect(rect, &area);
    port->DrawLine(area.left, area.bottom, area.right, area.bottom);
    if (row == 1) port->DrawLine(area.left, area.top, area.right, area.top);
}

void RTableView::InsertColumns(int16_t before, int16_t count, int16_t width) {
    InsertIndexes(true, before, count, width);
}

void RTableView::InsertRows(int16_t before, int16_t count, int16_t height) {
    InsertIndexes(false, before, count, height);
}

void RTableView::AppendColumns(int16_t count, int16_t width) {
    InsertColumns(static_cast<int16_t>(columnCount_ + 1), count, width);
}

void RTableView::AppendRows(int16_t count, int16_t height) {
    InsertRows(static_cast<int16_t>(rowCount_ + 1), count, height);
}

void RTableView::DeleteColumns(int16_t first, int16_t count) {
    DeleteIndexes(true, first, count);
}

void RTableView::DeleteRows(int16_t first, int16_t count) {
    DeleteIndexes(false, first, count);
}

void RTableView::DeleteLastColumns(int16_t count) {
    // Asking for more than exist deletes nothing: with 4 columns and a count of 5 the first index
    // is 0, which DeleteIndexes refuses.
    DeleteColumns(static_cast<int16_t>(columnCount_ - count + 1), count);
}

void RTableView::DeleteLastRows(int16_t count) {
    DeleteRows(static_cast<int16_t>(rowCount_ - count + 1), count);
}

void RTableView::SetColumnWidth(int16_t first, int16_t count, int16_t width) {
    SetIndexSizes(true, first, count, width);
}

void RTableView::SetRowHeight(int16_t first, int16_t count, int16_t height) {
    SetIndexSizes(false, first, count, height);
}

// Resizing or inserting shifts everything after it, so the area runs from first to the end of the
// axis. When first lies past the last entry the count drops below 1, the rectangle is zero and
// nothing is invalidated.
void RTableView::InvalidateFrom(bool columns, int16_t first) {
    const int16_t from = std::max<int16_t>(first, 1);
    const int16_t total = columns ? columnCount_ : rowCount_;
    LongRect rect;
    if (columns)
        GetColumnsRect(from, static_cast<int16_t>(total - from + 1), &rect);
    else
        GetRowsRect(from, static_cast<int16_t>(total - from + 1), &rect);
    if (rect != LongRect{}) InvalidateLocalRect(rect);
}

void RTableView::InsertIndexes(bool columns, int16_t before, int16_t count, int16_t size) {
    // A reference, so that the assignment below updates the member count of the chosen axis.
    int16_t& total = columns ? columnCount_ : rowCount_;
    if (before < 1 || count < 1 || before > total + 1 || count > kMaxCount - total) return;
    (columns ? columnSizes_ : rowSizes_).Insert(before, count, size);
    total = static_cast<int16_t>(total + count);
    RecomputeFrame(true);
    // This must follow the new count: after appending to 4 columns, index 5 is in range only once
    // the count has grown.
    InvalidateFrom(columns, before);
}

void RTableView::DeleteIndexes(bool columns, int16_t first, int16_t count) {
    int16_t& total = columns ? columnCount_ : rowCount_;
    if (first < 1 || count < 1 || first + count - 1 > total) return;
    // The area is taken while the entries still exist. Deleting rows 9 and 10 of ten rows 20 high
    // must invalidate 160 to 200, which no remaining row covers afterwards.
    LongRect before;
    if (columns)
        GetColumnsRect(first, static_cast<int16_t>(total - first + 1), &before);
    else
        GetRowsRect(first, static_cast<int16_t>(total - first + 1), &before);
    (columns ? columnSizes_ : rowSizes_).Delete(first, count);
    total = static_cast<int16_t>(total - count);
    RecomputeFrame(true);
    InvalidateLocalRect(before);
}

void RTableView::SetIndexSizes(bool columns, int16_t first, int16_t count, int16_t size) {
    CellSizeList& sizes = columns ? columnSizes_ : rowSizes_;
    const int16_t total = columns ? columnCount_ : rowCount_;
    if (sizes.IsUniform() && total > 0 && sizes.GetCommonSize() == size) return;
    // Only existing entries change, so that the count stays that of the sizes.
    if (first < 1 || first > total || count < 1) return;
    // With 5 entries, a first of 4 and a count of 9, only 2 are changed. Delete then leaves 3
    // entries, and Insert at 4 appends the 2 new ones, so the length is 5 again.
    count = std::min<int16_t>(count, static_cast<int16_t>(total - first + 1));
    // Invalidated here at the old positions and again below at the new ones, as either area may be
    // the larger.
    InvalidateFrom(columns, first);
    sizes.Delete(first, count);
    sizes.Insert(first, count, size);
    RecomputeFrame(true);
    InvalidateFrom(columns, first);
}
