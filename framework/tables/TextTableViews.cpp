/*
 * Gives lists and tables cells that are drawn as text, and lets a list select by a typed prefix.
 * Drawing asks the virtual GetCellText for a cell's text, which a subclass overrides, and passes
 * it to DrawCellText. Both classes set the style before working out the line height, and apply it
 * again whenever Focus succeeds, so that text is drawn in the view's own style.
 */
#include "framework/tables/TextTableViews.h"

#include "foundation/strings/FixedStrings.h"
#include "platform/ports/RGDPort.h"

namespace {

// The cell's text into its content rectangle; nothing for a column without width.
void DrawCellText(RTableView* table, ShortPoint cell, const LongRect& content,
                  const RString& text) {
    if (table->GetColumnWidth(cell.h) <= 0) return;
    RGDPort* port = table->GetPort();
    if (port == nullptr) return;
    ShortRect area;
    table->LocalToWindowRect(content, &area);
    port->DrawTextInRect(area, text, table->GetJustification(), 0);
}

}  // namespace

void RTextListView::InitTextList(RView* superview, RDocument* document, const LongPoint& location,
                                 const LongPoint& size, int32_t verticalDeterminer,
                                 int32_t horizontalDeterminer, int16_t itemCount,
                                 int16_t itemHeight, int16_t listWidth, bool rowLines,
                                 bool columnLines, int16_t verticalGap, int16_t horizontalGap,
                                 bool singleCellSelection, const UITextStyle& style) {
    InitList(superview, document, location, size, verticalDeterminer, horizontalDeterminer,
             itemCount, itemHeight, listWidth, rowLines, columnLines, verticalGap, horizontalGap,
             singleCellSelection);
    SetTextStyle(style);
    UpdateLineHeight();
}

void RTextListView::GetItemText(int16_t, RString& text) {
    text.AssignNulTerminated("");
}

// Scans from the first row and stops at the first match, which is why the items must be in
// ascending order. With "apple", "banana" and "cherry", typing "bb" compares "ap", "ba" and "ch"
// and selects "cherry".
void RTextListView::SelectByPrefix(const RString& typed) {
    const int16_t count = GetRowCount();
    // The last row's item is the fallback when every text sorts before the typed one. An empty
    // list asks for row 1 instead of row 0.
    int16_t chosen = GetItemAtRow(count > 0 ? count : 1);
    RString255 text;
    for (int16_t row = 1; row <= count; ++row) {
        const int16_t item = GetItemAtRow(row);
        GetItemText(item, text);
        // Positions count from 1: for "banana" and two typed characters, four are deleted from
        // position 3, leaving "ba". Without the cut, a longer text could not compare equal to its
        // own prefix.
        if (text.GetCharCount() > typed.GetCharCount())
            text.Delete(typed.GetCharCount() + 1, text.GetCharCount() - typed.GetCharCount());
        if (CompareStringsIgnoringCase(text, typed) >= 0) {
            chosen = item;
            break;
        }
    }
    SelectItem(chosen, false, true, true);
    ScrollIntoView(true);
}

bool RTextListView::Focus(bool erase) {
    // The style is applied only after the base class has focused; a failed focus leaves it
    // unapplied and is passed on to the caller.
    if (!RListView::Focus(erase)) return false;
    ApplyTextStyle();
    return true;
}

void RTextListView::ReadFields(RObjectStream& stream) {
    // The base class must read first, because the text fields follow the table record in the
    // stream.
    RListView::ReadFields(stream);
    ReadTextFields(stream);
}

void RTextListView::DrawCell(ShortPoint cell, const LongRect& content) {
    RString255 text;
    GetCellText(cell, text);
    DrawCellText(this, cell, content, text);
}

void RTextTableView::InitTextTable(RView* superview, RDocument* document, const LongPoint& location,
                                   const LongPoint& size, int32_t verticalDeterminer,
                                   int32_t horizontalDeterminer, int16_t rows, int16_t columns,
                                   int16_t rowHeight, int16_t columnWidth, bool rowLines,
                                   bool columnLines, int16_t verticalGap, int16_t horizontalGap,
                                   bool singleCellSelection, const UITextStyle& style) {
    InitTable(superview, document, location, size, verticalDeterminer, horizontalDeterminer, rows,
              columns, rowHeight, columnWidth, rowLines, columnLines, verticalGap, horizontalGap,
              singleCellSelection);
    SetTextStyle(style);
    UpdateLineHeight();
    WidenLoneColumn(superview, horizontalDeterminer);
}

// A subclass that does not override this gets cells with empty text.
void RTextTableView::GetCellText(ShortPoint, RString& text) {
    text.AssignNulTerminated("");
}

bool RTextTableView::Focus(bool erase) {
    if (!RTableView::Focus(erase)) return false;
    ApplyTextStyle();
    return true;
}

void RTextTableView::ReadFields(RObjectStream& stream) {
    // Same order as in the list: table record first, then text fields.
    RTableView::ReadFields(stream);
    ReadTextFields(stream);
}

void RTextTableView::DrawCell(ShortPoint cell, const LongRect& content) {
    RString255 text;
    GetCellText(cell, text);
    DrawCellText(this, cell, content, text);
}
