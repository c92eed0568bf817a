#pragma once
#include <cstdint>

#include "foundation/geometry/RectList.h"
#include "foundation/utilities/UITextStyle.h"
#include "framework/tables/CellSizeList.h"
#include "framework/views/RView.h"

class RObjectStream;

// A grid of cells in rows and columns, each column with its own width and each row with
// its own height, with optional even gaps between cells and optional grid lines. A cell
// is (h = column, v = row), both from 1; (0, 0) is no cell. A cell range is a ShortRect of
// cells with all four sides inclusive; a CellSet holds cells with bottom and right one past
// the last. Pixel geometry is in the table's own coordinates: cell (1, 1) starts at (0, 0).
// A cell's slot includes its gaps; its content (what DrawCell gets and FindCell tests) is
// the slot less half the gaps on every side.
//
// The table draws no content: derived classes draw cells in DrawCell. It keeps the
// selection (changed only by SetSelection) and the shown selection (the cells whose hilite
// is on screen), selects with the arrow keys and, through RCellTracker, with the mouse.
//
// The iterations over a set (ForEachCellIn, ForEachSelectedCell) visit every cell of the
// set's bounding rectangle, selected or not; a caller that acts on selected cells only
// tests IsCellSelected for each.
//
// Counts stay at most kMaxCount, so that a range one past the last cell fits 16 bits; an
// insert that would pass it inserts nothing.
class RTableView : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x67726964;  // 'grid'
    static constexpr int16_t kMaxCount = 32766;
    // FindCell's answers.
    enum FindCode : int32_t {
        kNoCell = 0,
        kInContent = 1,
        kInGapAbove = 2,
        kInGapLeft = 3,
        kInGapAboveAndLeft = 4,
    };
    static constexpr int32_t kSelectAllCommand = 110;
    static constexpr int32_t kPressDefaultItemCommand = 34;
    static constexpr int32_t kDoubleClickSelectedEvent = 46;

    // An index (column or row) or a cell, and the caller's value.
    using IndexFunction = void (*)(int16_t index, intptr_t data);
    using CellFunction = void (*)(ShortPoint cell, intptr_t data);

    RTableView();
    ~RTableView() override;

    // Creation in code: the view, then the line flags, the gaps (made even), the selection
    // mode, the columns and rows, and the shared selection drawer at position 64.
    virtual void InitTable(RView* superview, RDocument* document, const LongPoint& location,
                           const LongPoint& size, int32_t verticalDeterminer,
                           int32_t horizontalDeterminer, int16_t rows, int16_t columns,
                           int16_t rowHeight, int16_t columnWidth, bool rowLines, bool columnLines,
                           int16_t verticalGap, int16_t horizontalGap, bool singleCellSelection);
    virtual void DrawColumnLine(int16_t column, const LongRect& rect);
    virtual void DrawRowLine(int16_t row, const LongRect& rect);
    virtual bool IsValidCell(ShortPoint cell);
    // Draws only between the normal state (1) and a selected one (4): each window
    // rectangle of the cells, inset by 1, framed with an inverting black pen 2 wide.
    virtual void SetCellHilite(const CellSet& cells, uint8_t from, uint8_t to);
    virtual void DrawCellRange(ShortPoint first, ShortPoint last, const LongRect& rect);
    // Draws a cell's content; nothing here.
    virtual void DrawCell(ShortPoint, const LongRect&) {}
    virtual void ForEachCell(CellFunction function, intptr_t data);
    // All zero for an invalid cell.
    virtual void GetCellRect(ShortPoint cell, LongRect* rect);
    // All zero unless first >= 1, count >= 1 and the last of them exists.
    virtual void GetColumnsRect(int16_t first, int16_t count, LongRect* rect);
    virtual void GetRowsRect(int16_t first, int16_t count, LongRect* rect);
    // The cells' window rectangles: the exact one for a single rectangle, else one per run
    // of selected rows in each visible column.
    virtual void SetSelectionHilite(const CellSet& cells, CellSet* windowRects);
    virtual void DeleteColumns(int16_t first, int16_t count);
    virtual void DeleteRows(int16_t first, int16_t count);
    virtual void DeleteFirstColumns(int16_t count) { DeleteColumns(1, count); }
    virtual void DeleteFirstRows(int16_t count) { DeleteRows(1, count); }
    virtual void DeleteLastColumns(int16_t count);
    virtual void DeleteLastRows(int16_t count);
    // Row by row, columns fastest; each axis clamped to 1..count.
    virtual void ForEachCellInRange(ShortPoint first, ShortPoint last, CellFunction function,
                                    intptr_t data);
    virtual void ForEachColumnIndex(int16_t first, int16_t last, IndexFunction function,
                                    intptr_t data);
    virtual void ForEachRowIndex(int16_t first, int16_t last, IndexFunction function,
                                 intptr_t data);
    // Every cell of the selection's bounding rectangle (see the class comment).
    virtual void ForEachSelectedCell(CellFunction function, intptr_t data);
    // Every cell of the set's bounding rectangle (see the class comment).
    virtual void ForEachCellIn(const CellSet& cells, CellFunction function, intptr_t data);
    // The top-most, then left-most selected cell; (0, 0) without a selection.
    virtual void GetFirstSelectedCell(ShortPoint* cell);
    virtual int16_t GetColumnWidth(int16_t column);
    virtual int16_t GetRowHeight(int16_t row);
    virtual int32_t FindCell(const LongPoint& point, ShortPoint* cell);
    // Nothing when before lies outside 1..count + 1, count < 1 or the count would pass
    // kMaxCount.
    virtual void InsertColumns(int16_t before, int16_t count, int16_t width);
    virtual void InsertRows(int16_t before, int16_t count, int16_t height);
    virtual void InsertFirstColumns(int16_t count, int16_t width) {
        InsertColumns(1, count, width);
    }
    virtual void InsertFirstRows(int16_t count, int16_t height) { InsertRows(1, count, height); }
    virtual void AppendColumns(int16_t count, int16_t width);
    virtual void AppendRows(int16_t count, int16_t height);
    virtual void InvalidateCell(ShortPoint cell);
    virtual void RedrawSelection();
    virtual bool IsCellSelected(ShortPoint cell);
    virtual bool HasSelection();
    // The bottom-most, then right-most selected cell; (0, 0) without a selection.
    virtual void GetLastSelectedCell(ShortPoint* cell);
    // Columns first..first + count - 1 (those that exist) take the width.
    virtual void SetColumnWidth(int16_t first, int16_t count, int16_t width);
    virtual void SetRowHeight(int16_t first, int16_t count, int16_t height);
    virtual void SelectCell(ShortPoint cell, bool extend, bool hilite, bool select);
    virtual void DeselectAll(bool hilite);
    // The one change of the selection: the cells cut to the grid are added (extend and
    // select), replace it (select alone) or are removed (no select).
    virtual void SetSelection(const CellSet& cells, bool extend, bool hilite, bool select);
    // An all-zero range stands for no cells.
    virtual void SelectCellRange(const ShortRect& range, bool extend, bool hilite, bool select);
    virtual void SetSingleCellSelection(bool single) { singleCell_ = single; }
    // (0, 0) beyond the last column or row on either axis.
    virtual void PointToCell(const LongPoint& point, ShortPoint* cell);
    // Beyond the end, the last column or row.
    virtual void PointToCellClamped(const LongPoint& point, ShortPoint* cell);
    virtual void UpdateLineHeight();
    virtual void ApplyTextStyle();
    // The 'TxSt' ID (-1 none) and one byte that text tables and lists append.
    virtual void ReadTextFields(RObjectStream& stream);
    virtual bool ConvertsCellSizeFromDialogUnits() { return false; }
    // Adds the window rectangle of a run of cells in one column.
    virtual void AddCellRunRect(int16_t column, int16_t firstRow, int16_t lastRow,
                                CellSet* windowRects);

    bool DoKeyEvent(REvent* event) override;
    bool DoMenuCommand(int32_t number) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void GetLayoutFrame(LongRect* frame) override;
    void HiliteSelection(uint8_t from, uint8_t to) override;
    void Draw(const LongRect& rect) override;
    void ScrollIntoView(bool redraw) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;
    // The view's fields, then the table record.
    void ReadFields(RObjectStream& stream) override;

    int16_t GetRowCount() const { return rowCount_; }
    int16_t GetColumnCount() const { return columnCount_; }
    int16_t GetVerticalGap() const { return verticalGap_; }
    int16_t GetHorizontalGap() const { return horizontalGap_; }
    bool IsSingleCellSelection() const { return singleCell_; }
    CellSizeList& GetColumnSizes() { return columnSizes_; }
    CellSizeList& GetRowSizes() { return rowSizes_; }
    const CellSet& GetSelection() const { return selection_; }
    // The cells whose hilite is on screen; a cell tracker changes it while it runs.
    CellSet& GetShownSelection() { return shownSelection_; }
    // The slot less half the gaps on every side.
    void GetContentRect(ShortPoint cell, LongRect* rect);
    void SetDoubleClickDismisses(bool dismisses) { doubleClickDismisses_ = dismisses; }
    UITextStyle& GetTextStyle() { return textStyle_; }
    void SetTextStyle(const UITextStyle& style) { textStyle_ = style; }
    int16_t GetTextStyleID() const { return textStyleID_; }
    int16_t GetJustification() const { return justification_; }
    void SetJustification(int16_t justification) { justification_ = justification; }
    int16_t GetLineHeight() const { return lineHeight_; }

protected:
    // A lone column of width 0 takes the superview's width, unless the view keeps its
    // stored width.
    void WidenLoneColumn(RView* superview, int32_t horizontalDeterminer);

private:
    // Gaps, selection mode, columns and rows: the steps that both creations share.
    void SetUpGrid(int16_t rows, int16_t columns, int16_t rowHeight, int16_t columnWidth,
                   int16_t verticalGap, int16_t horizontalGap, bool singleCellSelection);
    // Shared by the axes: the insert, delete and resize of columns or of rows.
    void InsertIndexes(bool columns, int16_t before, int16_t count, int16_t size);
    void DeleteIndexes(bool columns, int16_t first, int16_t count);
    void SetIndexSizes(bool columns, int16_t first, int16_t count, int16_t size);
    void InvalidateFrom(bool columns, int16_t first);
    void PressDefaultItem();
    // SetSelection's change of the selection and its hilite, without the notice.
    void ApplySelection(const CellSet& cells, bool extend, bool hilite, bool select);

    UITextStyle textStyle_;
    int16_t textStyleID_ = -1;
    int16_t justification_ = 0;
    uint8_t templateByte_ = 0;
    int16_t lineHeight_ = 0;
    int16_t rowCount_ = 0;
    int16_t columnCount_ = 0;
    CellSizeList columnSizes_;
    CellSizeList rowSizes_;
    bool rowLines_ = false;
    bool columnLines_ = false;
    bool singleCell_ = true;
    int16_t verticalGap_ = 0;
    int16_t horizontalGap_ = 0;
    CellSet selection_;
    CellSet shownSelection_;
    CellSet scratch_;
    bool doubleClickDismisses_ = true;
    // The width the template gave, before the grid's layout replaced it.
    int32_t templateWidth_ = 0;
};

// A gap stored as even: an odd one is raised by 1.
constexpr int16_t EvenGap(int16_t gap) {
    return static_cast<int16_t>(gap % 2 != 0 && gap < INT16_MAX ? gap + 1 : gap);
}
