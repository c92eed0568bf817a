#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/FixedStrings.h"

class RView;

// The application's tooltip: one tip at a time, registered by a view for a rectangle of
// its own. A tip registered with a delay shows once the mouse has rested in the rectangle
// for more than 30 ticks after the registration; one without shows at once. The tip goes
// when the mouse leaves the rectangle.
class RTooltipBehavior final : public RBehavior {
public:
    static constexpr uint32_t kIdentifier = 0x74746970;  // 'ttip'
    static constexpr int32_t kIdleTicks = 10;
    static constexpr uint32_t kDelayTicks = 30;

    RTooltipBehavior();

    // delayTick is the caller's tick from which the delay counts; 0 shows at once.
    void SetTip(RView* view, const LongRect& rect, const RString& text, uint32_t delayTick);
    // Hides the tip; with restart the delay counts again from now.
    void HideTip(bool restart);
    bool DoIdle(int32_t phase) override;

    bool IsPending() const { return pending_; }
    RView* GetView() const { return view_; }
    const ShortRect& GetScreenRect() const { return screenRect_; }

private:
    void Show();

    RString63 text_;
    uint32_t registrationTick_ = 0;
    RView* view_ = nullptr;
    LongRect rect_;
    ShortRect screenRect_;
    bool pending_ = false;
};
