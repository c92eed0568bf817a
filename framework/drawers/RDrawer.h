#pragma once
#include <cstdint>

#include "foundation/geometry/LongRect.h"
#include "foundation/objects/RObject.h"
#include "foundation/utilities/RGB16.h"

class RView;

// A small object attached to a view that draws for it: around its content (frames and
// lines, the outside pass, which grows the view's drawn area by an outset), as its
// background, as its content (the main drawer) or after it. Drawers also hear of the
// view's hilite changes, frame changes and removal from its window.
//
// A drawer freed with its view deletes itself on the view's ViewDestroyed, so it belongs
// to one view at one position. The shared drawers (InitDrawerUnit) are never freed and may
// sit in any number of lists. Rectangles handed to Draw are in view coordinates.
class RDrawer : public RObject {
public:
    static constexpr uint32_t kNoIdentifier = 0x20202020;

    RDrawer() = default;
    RDrawer(const RDrawer&) = delete;
    RDrawer& operator=(const RDrawer&) = delete;

    // The identifier (four bytes) and the freed-with-view flag (one byte).
    void ReadFrom(RObjectStream& stream) override;

    virtual void ViewDestroyed(RView* view);
    virtual void Draw(RView*, const LongRect&) {}
    // States: 1 not hilited, 2 hilited in an inactive window, 4 in the active window.
    virtual void HiliteChanged(RView*, const LongRect&, uint8_t, uint8_t) {}
    virtual void WindowChanged(RView*) {}
    virtual void FrameChanged(RView*, const LongRect&, const LongRect&, bool) {}
    virtual uint32_t GetIdentifier() { return identifier_; }
    virtual void AddOutset(ShortRect*) {}
    // One line in window coordinates with the port's current pen: horizontal from (a, b)
    // to (c, b), vertical from (a, b) to (a, c).
    virtual void DrawLine(RView* view, bool horizontal, int16_t a, int16_t b, int16_t c);

    bool IsInside() const { return inside_; }
    bool IsFreedWithView() const { return freedWithView_; }
    void SetFreedWithView(bool freed) { freedWithView_ = freed; }
    uint32_t GetIdentifierField() const { return identifier_; }
    void SetIdentifierField(uint32_t identifier) { identifier_ = identifier; }

protected:
    uint32_t identifier_ = kNoIdentifier;
    bool freedWithView_ = true;
    bool inside_ = true;
};

// The base of the frame and line drawers that draw outside their view: their outset is 2
// pixels on every side in the 3D look and 1 otherwise.
class R3DLineDrawer : public RDrawer {
public:
    void AddOutset(ShortRect* rect) override;
};

// The background drawers: each answers 'eras' and fills with its colour.
class RBackgroundDrawer : public RDrawer {
public:
    static constexpr uint32_t kEraseIdentifier = 0x65726173;  // 'eras'

    RBackgroundDrawer() { identifier_ = kEraseIdentifier; }

    uint32_t GetIdentifier() override { return kEraseIdentifier; }
    void Draw(RView* view, const LongRect& rect) override;
    virtual void GetColor(RGB16* color) = 0;
    virtual bool IsTextured() { return textured_; }

protected:
    bool textured_ = false;
};
