#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/geometry/LongRect.h"

class RGDPort;
class RScrollerInterface;

// What mouse actions need of the view they track in. The view framework's views implement
// it; the foundation never sees the views themselves. Points are in the view's own
// coordinates unless named otherwise.
class RViewInterface {
public:
    virtual ~RViewInterface() = default;

    // Makes the view the focused view (SetFocusedView) for drawing; false when it cannot
    // draw now.
    virtual bool Focus(bool erase) = 0;
    virtual void GetLocalExtent(LongRect* extent) = 0;
    virtual bool ContainsPoint(const LongPoint& point) = 0;
    // Screen coordinates through the view's window into view coordinates.
    virtual void ScreenToLocal(const ShortPoint& screenPoint, LongPoint* point) = 0;
    virtual void LocalToRoot(LongPoint* point) = 0;
    virtual void RootToLocal(LongPoint* point) = 0;
    // Draws the pending updates of the view's window at once.
    virtual void UpdateNow() = 0;
    virtual RGDPort* GetPort() = 0;
};

// One scroll view that follows a scroll, with its share of the scroll's delta.
struct LinkedScroll {
    RScrollerInterface* scroller;
    LongPoint share;
};

// What mouse actions need of the scroll view that scrolls while they track.
class RScrollerInterface : public RViewInterface {
public:
    // The delta to scroll by for a point outside the local extent; zero along an axis
    // that does not scroll.
    virtual void GetAutoScrollDelta(const LongPoint& point, LongPoint* delta) = 0;
    virtual void GetTranslation(LongPoint* translation) = 0;
    // The largest translation along each axis; the smallest is 0.
    virtual void GetTranslationLimit(LongPoint* limit) = 0;
    // Appends a LinkedScroll for this view and each view linked to it, in scrolling order.
    virtual void CollectLinkedScrolls(const LongPoint& delta, ElementArray* scrolls) = 0;
    virtual void ScrollWithBars(const LongPoint& delta, bool redraw, bool updateBars,
                                bool updateFirst) = 0;
};

// The focused view: the one that drawing goes to now, null when none.
RViewInterface* GetFocusedView();
void SetFocusedView(RViewInterface* view);
