#pragma once
#include <cstdint>

#include "framework/tables/RListView.h"

class RString;

// A list whose items are lines of text that a subclass supplies, with selection by a
// typed prefix (the type-ahead behaviour calls SelectByPrefix). Items are expected in
// ascending order of their texts.
class RTextListView : public RListView {
public:
    static constexpr uint32_t kClassSignature = 0x6C737467;  // 'lstg'

    // InitList, then the text style and the line height it gives.
    virtual void InitTextList(RView* superview, RDocument* document, const LongPoint& location,
                              const LongPoint& size, int32_t verticalDeterminer,
                              int32_t horizontalDeterminer, int16_t itemCount, int16_t itemHeight,
                              int16_t listWidth, bool rowLines, bool columnLines,
                              int16_t verticalGap, int16_t horizontalGap, bool singleCellSelection,
                              const UITextStyle& style);
    // Empty here.
    virtual void GetItemText(int16_t item, RString& text);
    virtual void GetCellText(ShortPoint cell, RString& text) { GetItemText(cell.v, text); }

    // Selects the first item whose text, cut to the typed length, does not sort before the
    // typed text ignoring case; the last item when there is none.
    void SelectByPrefix(const RString& typed) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    bool Focus(bool erase) override;
    // The table record, then the text style ID and its byte.
    void ReadFields(RObjectStream& stream) override;
    void DrawCell(ShortPoint cell, const LongRect& content) override;
};

// A table whose cells are texts that a subclass supplies.
class RTextTableView : public RTableView {
public:
    static constexpr uint32_t kClassSignature = 0x74787467;  // 'txtg'

    virtual void InitTextTable(RView* superview, RDocument* document, const LongPoint& location,
                               const LongPoint& size, int32_t verticalDeterminer,
                               int32_t horizontalDeterminer, int16_t rows, int16_t columns,
                               int16_t rowHeight, int16_t columnWidth, bool rowLines,
                               bool columnLines, int16_t verticalGap, int16_t horizontalGap,
                               bool singleCellSelection, const UITextStyle& style);
    // Empty here.
    virtual void GetCellText(ShortPoint cell, RString& text);

    uint32_t GetClassSignature() override { return kClassSignature; }
    bool Focus(bool erase) override;
    void ReadFields(RObjectStream& stream) override;
    void DrawCell(ShortPoint cell, const LongRect& content) override;
};
