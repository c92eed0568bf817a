#pragma once
#include "framework/drawers/RDrawer.h"

// Drawers that stand for a part of the view's own drawing.

// Draws the view's content: RView::Draw with the rectangle.
class RMainDrawer : public RDrawer {
public:
    RMainDrawer();
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;
};

// Dims the view's extent.
class RDimDrawer : public RDrawer {
public:
    RDimDrawer();
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;
};

// Lets the view redraw its hilite.
class RHiliteDrawer : public RDrawer {
public:
    RHiliteDrawer();
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;
};

// Passes hilite changes to the view's selection.
class RSelectionDrawer : public RDrawer {
public:
    RSelectionDrawer();
    uint32_t GetIdentifier() override;
    void HiliteChanged(RView* view, const LongRect& rect, uint8_t from, uint8_t to) override;
};

// Redraws the window's grow box on every hilite change; -5 for a view in no window.
class RGrowBoxDrawer : public RDrawer {
public:
    RGrowBoxDrawer();
    uint32_t GetIdentifier() override;
    void HiliteChanged(RView* view, const LongRect& rect, uint8_t from, uint8_t to) override;
};

// Marks a view as round-cornered; draws nothing.
class RRoundRectDrawer : public RDrawer {
public:
    uint32_t GetIdentifier() override;
};
