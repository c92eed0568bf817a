#pragma once
#include <cstdint>

#include "foundation/events/RMouseAction.h"
#include "foundation/geometry/RectList.h"

class RTableView;

// The mouse action a table posts on a press: it follows the mouse over the cells, hilites
// the growing selection as it goes and gives it to the table at the release. Extend (the
// shift key) grows a range from the selection's near corner; toggle (the command key)
// adds the cells passed over to the selection, or removes them when the press was on a
// selected cell. While it runs the table's shown selection is the tracked selection.
class RCellTracker : public RMouseAction {
public:
    RCellTracker(RTableView* table, const LongPoint& point, bool extend, bool toggle);

    virtual void SetAnchor(ShortPoint cell);
    virtual void ComputeSelection(ShortPoint cell);
    virtual void HiliteChange();

    // Applies the tracked selection; its hilite is on screen already.
    void DoIt() override;
    void DrawFeedback(int32_t, const LongPoint&, const LongPoint&, const LongPoint&, bool,
                      bool) override {}
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool moved) override;

    ShortPoint GetAnchorCell() const { return anchorCell_; }

private:
    RTableView* table_;
    bool extend_;
    bool toggle_;
    bool removeMode_ = false;
    ShortPoint anchorCell_;
    ShortPoint lastCell_ = {-1, -1};
    CellSet* tracked_;
    CellSet shown_;
    CellSet scratch_;
};
