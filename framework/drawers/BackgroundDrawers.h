#pragma once
#include "framework/drawers/RDrawer.h"

// Background drawers: each fills with one colour of the user-interface settings.

class REraseDrawer : public RBackgroundDrawer {
public:
    void GetColor(RGB16* color) override;
};

class RGrayDrawer : public RBackgroundDrawer {
public:
    void GetColor(RGB16* color) override;
};

class RWhiteDrawer : public RBackgroundDrawer {
public:
    void GetColor(RGB16* color) override;
};

class RMenuColorDrawer : public RBackgroundDrawer {
public:
    void GetColor(RGB16* color) override;
};

// Fills the face colour around the view's content: the host view of its tab view, or
// else the union of its subviews' frames; the whole view when there is none.
class RBorderGrayDrawer : public RGrayDrawer {
public:
    void Draw(RView* view, const LongRect& rect) override;
};

// The settings' colours by role.
const RGB16& GetEraseColorSetting();
const RGB16& GetFaceColorSetting();
const RGB16& GetHighlightColorSetting();
const RGB16& GetShadowColorSetting();
const RGB16& GetMenuColorSetting();
