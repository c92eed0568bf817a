#pragma once
#include "foundation/events/RBehavior.h"

class RView;

// Moves the application's target to the next (Tab) or previous (Shift+Tab) view that can
// take it. The search visits views depth first in template order, a container before its
// contents going forwards and after them going backwards, and wraps around to the first
// candidate met when nothing follows the current target.
class RTabOrderBehavior : public RBehavior {
public:
    bool HandleKeyEvent(REvent* event) override;

    virtual void MoveTarget(bool backwards);
    virtual void ResetSearch();
    // True once a view after the current target was found.
    virtual bool SearchView(RView* view, bool backwards);
    virtual void SearchRoots(bool backwards) = 0;

    void SetDescend(bool descend) { descend_ = descend; }

protected:
    RView* GetFound() const { return found_; }

private:
    bool descend_ = true;
    bool passedTarget_ = false;
    RView* firstCandidate_ = nullptr;
    RView* found_ = nullptr;
};

// Cycles through the subtree of the view that owns it.
class RViewTabBehavior : public RTabOrderBehavior {
public:
    void SearchRoots(bool backwards) override;
};

// The application's own: cycles through the window of the current target; with the target
// in no window, through the active window while it runs a modal loop, else through every
// program window from the active one backwards in the z-order.
class RAppTabBehavior : public RTabOrderBehavior {
public:
    void SearchRoots(bool backwards) override;
};
