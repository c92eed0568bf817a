/*
 * Scrolls by dragging: a changed move is cut to the scroller's range, scrolled at once and then
 * made the new anchor, so the next move adds only its own distance.
 */
#include "foundation/events/RScrollByDragMouseAction.h"

#include <algorithm>

#include "foundation/events/ViewInterface.h"

namespace {

// The zero bound is applied last and so wins over a negative limit. With translation 90, delta 30
// and limit 100 the target is 100 and the answer 10.
int32_t LimitAxis(int32_t translation, int32_t delta, int32_t limit) {
    int64_t target = std::max<int64_t>(std::min<int64_t>(int64_t{translation} + delta, limit), 0);
    return static_cast<int32_t>(target - translation);
}

}  // namespace

RScrollByDragMouseAction::RScrollByDragMouseAction(int32_t number, RCommandContext* context,
                                                   RViewInterface* view,
                                                   RScrollerInterface* scroller,
                                                   const LongPoint& startPoint)
    : RMouseAction(number, context, false, false, nullptr, view, scroller, startPoint) {}

LongPoint RScrollByDragMouseAction::LimitToRange(const LongPoint& delta) {
    LongPoint translation;
    LongPoint limit;
    scroller_->GetTranslation(&translation);
    scroller_->GetTranslationLimit(&limit);
    return {LimitAxis(translation.v, delta.v, limit.v), LimitAxis(translation.h, delta.h, limit.h)};
}

RMouseAction* RScrollByDragMouseAction::TrackMouse(int32_t phase, LongPoint* anchor,
                                                   LongPoint* previous, LongPoint* current,
                                                   bool changed) {
    if (scroller_ == nullptr) return phase == kTrackPress ? nullptr : this;
    if (phase != kTrackMove || !changed) return this;
    LongPoint wanted;
    LongPoint delta = LimitToRange(*anchor->Minus(&wanted, *current));
    ScrollLinkedViews(delta);
    // A view other than the scroller moves with the scroll, so its current point is shifted by the
    // delta to stay under the mouse before it becomes the new anchor.
    if (static_cast<RViewInterface*>(scroller_) != view_) current->AddInPlace(delta);
    *anchor = *previous = *current;
    return this;
}
