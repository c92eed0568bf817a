#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"
#include "framework/buttons/TNonPlatformButton.h"

// A tab of a tab view's strip: a program-drawn button in a tab's shape, either rounded (over
// a host without a colour of its own) or square with a light edge, filled with the colour of
// the page below it. Framed tabs take the keyboard; the others show their selection in bold.
// The grey-title flag is the tab's state.
class RTabButton : public TNonPlatformButton {
public:
    static constexpr uint32_t kClassSignature = 0x73687462;  // 'shtb'
    static constexpr int32_t kTabHitEvent = 3;
    static constexpr int32_t kForwardedEvent = 9805;

    RTabButton();

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override { return RView::DoKeyEvent(event); }
    bool WantsToBeTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void RedrawHilite() override { SetHilite(1, true); }
    void Draw(const LongRect& rect) override;
    void DrawAll(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    RView* FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current) override;
    void SetHilite(uint8_t state, bool redraw) override;
    void DrawTitle(const RString& title, const ShortRect& rect, bool flag) override;
    void DrawFrame(RGDPort* port, const ShortRect& rect, bool hilite) override;

    // Whether the button's extent lies inside its nearest scroll view; without one it does.
    bool IsFullyVisible();

    void SetFramed(bool framed) { framed_ = framed; }
    bool IsFramed() const { return framed_; }
    void SetRounded(bool rounded) { rounded_ = rounded; }
    bool IsRounded() const { return rounded_; }
    void SetTabColor(const RGB16& color) { tabColor_ = color; }
    const RGB16& GetTabColor() const { return tabColor_; }
    void SetCapitalise(bool capitalise) { capitalise_ = capitalise; }
    void SetEraseView(RView* view) { eraseView_ = view; }
    RView* GetEraseView() const { return eraseView_; }

private:
    // The part of the window that the tab's rectangle covers, for the title and the frame.
    void GetTabRect(ShortRect* rect);
    void FillFace(RGDPort* port, const ShortRect& rect);

    bool framed_ = false;
    bool rounded_ = false;
    RGB16 tabColor_;
    bool capitalise_ = true;
    RView* eraseView_ = nullptr;
};

// Follows a press on a tab: pushed while the mouse is over it, the tab's hit event on a
// release there, and the tab's own look back otherwise.
class RTabButtonTracker : public RControlTracker {
public:
    RTabButtonTracker(RTabButton* button, const LongPoint& point);
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

private:
    RTabButton* button_;
    uint8_t hiliteAtPress_ = 0;
};
