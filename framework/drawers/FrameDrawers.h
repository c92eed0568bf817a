#pragma once
#include "framework/drawers/RDrawer.h"

// Sunken frames around a view: outside it (grown by the outset) or on its own edge.

class RFrameDrawer : public R3DLineDrawer {
public:
    RFrameDrawer() { inside_ = false; }
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;

protected:
    bool doubleFrame_ = true;
};

class RThinFrameDrawer : public RFrameDrawer {
public:
    RThinFrameDrawer() { doubleFrame_ = false; }
};

class RClippedFrameDrawer : public R3DLineDrawer {
public:
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;
};

class RShadowFrameDrawer : public R3DLineDrawer {
public:
    RShadowFrameDrawer();
    uint32_t GetIdentifier() override;
    void Draw(RView* view, const LongRect& rect) override;
};

// The open-topped frame of a tab's page.
class RTabContentDrawer : public R3DLineDrawer {
public:
    RTabContentDrawer() { inside_ = false; }
    void Draw(RView* view, const LongRect& rect) override;
};
