#pragma once
#include "foundation/events/RMouseAction.h"

// Scrolls a scroll view (and the views linked to it) with the mouse: each move scrolls by
// the distance from the anchor, cut so that the translation stays within its range. It
// draws no feedback and does not scroll automatically; without a scroller it cancels.
class RScrollByDragMouseAction : public RMouseAction {
public:
    RScrollByDragMouseAction(int32_t number, RCommandContext* context, RViewInterface* view,
                             RScrollerInterface* scroller, const LongPoint& startPoint);

    void DrawFeedback(int32_t, const LongPoint&, const LongPoint&, const LongPoint&, bool,
                      bool) override {}
    void AutoScroll(const LongPoint&) override {}
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

private:
    // The delta cut so that translation + delta stays within 0 and the limit.
    LongPoint LimitToRange(const LongPoint& delta);
};
