#pragma once
#include <cstdint>

#include "framework/valuesliders/KVSliderBase.h"

// A percentage from 0 to 1.0 on a 100-pixel track, shown as a whole percent.
class KVPercentSlider : public KVSliderBase {
public:
    static constexpr int32_t kTrackLeft = 6;

    KVPercentSlider();

    void FinishCreate(RDocument* document) override;
    void GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum) override;
    void FormatKnobValue(FixedNumber value, RString* text) override;
    FixedNumber PositionToValue(const LongPoint& point) override;
    void DrawContents(RGDPort* port) override;
    void GetTrackRect(LongRect* rect) override;
    bool HitKnob(int16_t knob, const LongPoint& point) override;
    void StepKnob(int16_t knob, bool up) override;
    void GetKnobPosition(LongPoint* point, int16_t knob) override;

    // How far right of its position the knob is drawn and hit.
    virtual int32_t GetKnobOffset(int16_t) { return 0; }

private:
    bool IsOverKnob(int16_t knob, const LongPoint& point);
    // A knob at zero with the next one at zero too cannot be taken: the next one is.
    bool IsBlockedAtZero(int16_t knob);
};

// Two percentages that cannot cross: knob 0 up to knob 1, knob 1 from knob 0. The second
// knob sits 6 pixels right, so that equal values show side by side.
class KVNoOverlapSlider : public KVPercentSlider {
public:
    KVNoOverlapSlider();

    void FinishCreate(RDocument* document) override;
    void GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum) override;
    int32_t GetKnobOffset(int16_t knob) override { return knob == 1 ? 6 : 0; }
};
