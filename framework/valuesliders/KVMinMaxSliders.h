#pragma once
#include <cstdint>

#include "foundation/strings/RHeapString.h"
#include "framework/valuesliders/KVSliderBase.h"

// Three knobs: 0 the minimum limiter, 1 the value, 2 the maximum limiter. The value knob
// works in every mode but off; the limiters only in the limited mode, where they bound the
// value. The minimum limiter never rises above zero or the value, the maximum limiter
// never falls below either.
class KVMinMaxSliderBase : public KVSliderBase {
public:
    static constexpr int16_t kMinimumKnob = 0;
    static constexpr int16_t kValueKnob = 1;
    static constexpr int16_t kMaximumKnob = 2;

    KVMinMaxSliderBase();

    void GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum) override;
    bool IsKnobEnabled(int16_t knob) override;
    void GetKnobPosition(LongPoint* point, int16_t knob) override;

    virtual void SetValue(FixedNumber value) { SetKnobValue(kValueKnob, value); }
    virtual void SetMinimum(FixedNumber value) { SetKnobValue(kMinimumKnob, value); }
    virtual void SetMaximum(FixedNumber value) { SetKnobValue(kMaximumKnob, value); }
    virtual FixedNumber GetLowerLimit();
    virtual FixedNumber GetUpperLimit();
    virtual void ValueToPosition(FixedNumber value, LongPoint* point) = 0;
};

// The linear slider in the 3D measuring unit: the track spans -scale .. +scale over x 10
// to 160 of the middle line; two zoom icons to its right double and halve the scale.
class KVMinMaxValueSlider : public KVMinMaxSliderBase {
public:
    static constexpr int16_t kZoomOutX = 184;
    static constexpr int16_t kZoomInX = 168;

    KVMinMaxValueSlider();

    void FinishCreate(RDocument* document) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void FormatKnobValue(FixedNumber value, RString* text) override;
    FixedNumber PositionToValue(const LongPoint& point) override;
    void DrawContents(RGDPort* port) override;
    void GetTrackRect(LongRect* rect) override;
    bool HitKnob(int16_t knob, const LongPoint& point) override;
    void StepKnob(int16_t knob, bool up) override;
    void ValueToPosition(FixedNumber value, LongPoint* point) override;

    int32_t GetMiddleLine() const { return middle_; }
    const RString& GetUnitName() const { return unitName_; }

private:
    // Whether the point hit the zoom icon at x; the scale changed then.
    bool Zoom(const LongPoint& point);
    void DrawTrack(RGDPort* port);
    void DrawKnobs(RGDPort* port);

    int32_t middle_ = 0;
    FixedNumber unitSize_ = kFixedOne;
    RHeapString unitName_;
};

// The angle dial: the value and the limiters are angles in radians, shown in degrees,
// 0 pointing right and growing counter-clockwise.
class KVMinMaxValueAngle : public KVMinMaxSliderBase {
public:
    static constexpr int32_t kLargestRadius = 32;

    KVMinMaxValueAngle();

    void FinishCreate(RDocument* document) override;
    void FormatKnobValue(FixedNumber value, RString* text) override;
    FixedNumber PositionToValue(const LongPoint& point) override;
    void DrawContents(RGDPort* port) override;
    void GetTrackRect(LongRect* rect) override;
    bool HitKnob(int16_t knob, const LongPoint& point) override;
    void StepKnob(int16_t knob, bool up) override;
    void ValueToPosition(FixedNumber value, LongPoint* point) override;

    LongPoint GetCentre() const { return {centreV_, centreH_}; }
    int32_t GetRadius() const { return radius_; }

private:
    void DrawGroove(RGDPort* port);

    int32_t centreH_ = 0;
    int32_t centreV_ = 0;
    int32_t radius_ = kLargestRadius;
};
