#pragma once
#include "framework/drawers/RDrawer.h"

// Lines along one edge of the view. The black lines draw with the normal pen inside the
// view; the two-tone lines draw outside it in the 3D look (shadow, then highlight, leaving
// that pen set) and as one black line otherwise.

class REdgeLineDrawer : public RDrawer {
public:
    void Draw(RView* view, const LongRect& rect) override;

protected:
    enum Edge { kTop, kLeft, kBottom, kRight };
    explicit REdgeLineDrawer(Edge edge) : edge_(edge) {}

private:
    Edge edge_;
};

class RLineTopDrawer : public REdgeLineDrawer {
public:
    RLineTopDrawer() : REdgeLineDrawer(kTop) {}
    uint32_t GetIdentifier() override;
};

class RLineLeftDrawer : public REdgeLineDrawer {
public:
    RLineLeftDrawer() : REdgeLineDrawer(kLeft) {}
    uint32_t GetIdentifier() override;
};

class RLineBottomDrawer : public REdgeLineDrawer {
public:
    RLineBottomDrawer() : REdgeLineDrawer(kBottom) {}
    uint32_t GetIdentifier() override;
};

class RLineRightDrawer : public REdgeLineDrawer {
public:
    RLineRightDrawer() : REdgeLineDrawer(kRight) {}
    uint32_t GetIdentifier() override;
};

class R3DEdgeLineDrawer : public R3DLineDrawer {
public:
    void Draw(RView* view, const LongRect& rect) override;

protected:
    enum Edge { kTop, kLeft, kBottom, kRight, kChiseledBottom };
    explicit R3DEdgeLineDrawer(Edge edge);

private:
    Edge edge_;
};

class R3DLineTopDrawer : public R3DEdgeLineDrawer {
public:
    R3DLineTopDrawer() : R3DEdgeLineDrawer(kTop) {}
};

class R3DLineLeftDrawer : public R3DEdgeLineDrawer {
public:
    R3DLineLeftDrawer() : R3DEdgeLineDrawer(kLeft) {}
};

class R3DLineBottomDrawer : public R3DEdgeLineDrawer {
public:
    R3DLineBottomDrawer() : R3DEdgeLineDrawer(kBottom) {}
};

class R3DLineRightDrawer : public R3DEdgeLineDrawer {
public:
    R3DLineRightDrawer() : R3DEdgeLineDrawer(kRight) {}
};

// A shortened two-tone line on the bottom edge, inside the view.
class RChiseledLineBottomDrawer : public R3DEdgeLineDrawer {
public:
    RChiseledLineBottomDrawer() : R3DEdgeLineDrawer(kChiseledBottom) {}
};
