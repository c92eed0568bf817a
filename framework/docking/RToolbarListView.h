#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "framework/tables/TextTableViews.h"

class RDockableWindow;

// The list of the Toolbars dialog: one row per dockable window in dock order, its name
// and a check that says whether it is to be shown. A press toggles the row's check; rows
// are never highlighted.
class RToolbarListView : public RTextListView {
public:
    static constexpr uint32_t kIdentifier = 0x74626C74;  // 'tblt'
    static constexpr int16_t kTextInset = 10;

    struct Row {
        RString255 name;
        bool checked = false;
        RDockableWindow* window = nullptr;
    };

    void FinishCreate(RDocument* document) override;
    void DrawCell(ShortPoint cell, const LongRect& content) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;
    void SetSelectionHilite(const CellSet&, CellSet*) override {}
    void GetItemText(int16_t item, RString& text) override;

    // Shows or hides every window whose shown state differs from its row's check.
    void ApplyChecks();
    std::vector<Row>& GetRows() { return rows_; }

private:
    std::vector<Row> rows_;
};

// The application's command: the Toolbars dialog ('View' 852) over the dockable windows.
inline constexpr int32_t kToolbarsCommand = 67;
void RunToolbarsDialog();
