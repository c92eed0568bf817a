#pragma once
#include "framework/controls/RPlatformControl.h"

// The platform control of kind 16. It takes only the part codes the platform sends when a
// scroll ends; its hilite is the native control's own.
class RScrollBar : public RPlatformControl {
public:
    static constexpr uint32_t kClassSignature = 0x73626172;  // 'sbar'
    static constexpr int32_t kHorizontal = 1;
    static constexpr int32_t kVertical = 0;
    static constexpr int32_t kHorizontalHitEvent = 14;
    static constexpr int32_t kVerticalHitEvent = 15;

    RScrollBar();

    // Building in code; a failure deletes the bar and passes on.
    static void InitScrollBar(RScrollBar* bar, RView* superview, const LongPoint& location,
                              const LongPoint& size, int32_t horizontalDeterminer,
                              int32_t verticalDeterminer, int32_t axis, int32_t value,
                              int32_t minimum, int32_t maximum);

    void* HandleEvent(int32_t number, RObject* source, void* data) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void ReadFields(RObjectStream& stream) override;
    void DoScrollPart(int16_t part) override { DoPart(part); }

    virtual void ScrollBy(int32_t delta);
    virtual void ScrollForPart(int16_t part);
    virtual void ValueChanged(int32_t oldValue, int32_t newValue);
    // One arrow or page step while the user scrolls.
    void DoPart(int16_t part);

    int32_t GetAxis() const { return axis_; }

private:
    int32_t axis_ = kHorizontal;
};
