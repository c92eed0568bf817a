#pragma once
#include <cstdint>

#include "foundation/utilities/UITextStyle.h"
#include "framework/views/RView.h"

class RMenuBar;

// A window's own menu bar: a strip along the top of its superview that shows the menus of
// one or two 'MBAR' resources and tracks them inside the window. While its window is active
// (or floats) the bar is listed with the application's bars, so its commands are enabled
// and answered like the main bar's; a bar that is not drawn has height 0 and still does.
class TWindowMenu : public RView {
public:
    static constexpr int16_t kTextStyle = 2700;

    ~TWindowMenu() override;

    void Activate(bool active) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;

    // The tag is kept for the owner; mbar2 0 is none.
    void Init(RView* superview, int16_t mbar1, int16_t mbar2, uint8_t tag, bool drawn);
    void BuildMenuBar();
    // Lists the bar (and shows it), or takes it out of the list with its items greyed.
    void ActivateBar();
    void DeactivateBar();
    // Moves a listed bar to the end of the list.
    void Reinstall();
    void DisableItems();
    void EnableTitles(bool flag);

    RMenuBar* GetMenuBar() const { return bar_; }
    bool IsListed() const { return listed_; }
    bool IsDrawn() const { return drawn_; }
    uint8_t GetTag() const { return tag_; }

private:
    void RedrawOrInvalidate();

    bool drawn_ = false;
    bool listed_ = true;
    int16_t mbar1_ = 0;
    int16_t mbar2_ = 0;
    uint8_t tag_ = 0;
    RMenuBar* bar_ = nullptr;
    UITextStyle style_;
};
