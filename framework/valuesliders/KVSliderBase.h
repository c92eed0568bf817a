#pragma once
#include <cstdint>
#include <string>

#include "foundation/events/RMouseAction.h"
#include "foundation/geometry/FixedMath.h"
#include "framework/controls/RControl.h"

class RGDPort;

// Adds the bytes to the text, growing it as needed.
void AppendText(RString* text, const std::string& tail);

// Limiter modes of the value sliders.
inline constexpr int16_t kLimiterOff = 0;
inline constexpr int16_t kLimiterFree = 1;
inline constexpr int16_t kLimiterLimited = 3;

// A program-drawn control that edits up to three 16.16 knob values on a track. A knob's
// value is clamped to the range its subclass gives; it shows as value x display factor.
// The scale (how much of the value range the track spans) follows the largest enabled
// knob (see NormalizeScale). Keys and drags send 1601 while a value changes and 1600 when
// a change is complete.
class KVSliderBase : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x76736C69;  // 'vsli'
    static constexpr int16_t kMaxKnobs = 3;

    KVSliderBase();

    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    void BecomeTarget() override;
    void ResignTarget() override;

    virtual void GetKnobRange(int16_t knob, FixedNumber* minimum, FixedNumber* maximum);
    virtual int16_t GetKnobCount() { return knobCount_; }
    virtual bool IsKnobEnabled(int16_t) { return true; }
    virtual void FormatKnobValue(FixedNumber value, RString* text);
    // Positions are in the control's local coordinates.
    virtual FixedNumber PositionToValue(const LongPoint& point) = 0;
    // Draws in window coordinates into the offscreen port.
    virtual void DrawContents(RGDPort* port) = 0;
    virtual void GetTrackRect(LongRect* rect) = 0;
    virtual bool HitKnob(int16_t knob, const LongPoint& point) = 0;
    virtual void StepKnob(int16_t knob, bool up) = 0;
    virtual void GetKnobPosition(LongPoint* point, int16_t knob) = 0;

    void SetKnobValue(int16_t knob, FixedNumber value);
    FixedNumber GetKnobValue(int16_t knob) const { return values_[knob]; }
    void SetLimiterMode(int16_t mode);
    int16_t GetLimiterMode() const { return mode_; }
    void SetScale(FixedNumber scale);
    FixedNumber GetScale() const { return scale_; }
    int16_t GetCurrentKnob() const { return currentKnob_; }
    void SetCurrentKnob(int16_t knob) { currentKnob_ = knob; }
    FixedNumber GetDisplayFactor() const { return factor_; }
    // MIN / factor and MAX / factor.
    FixedNumber LowestValue() const;
    FixedNumber HighestValue() const;
    void SendEvent(int32_t event) { DoEvent(event, this, nullptr); }
    void RedrawNow();

protected:
    void SetKnobCount(int16_t count) { knobCount_ = count; }
    void SetDisplayFactor(FixedNumber factor) { factor_ = factor; }
    void StoreKnobValue(int16_t knob, FixedNumber value) { values_[knob] = value; }
    bool UsesThreeDLook() const { return look_ != 0; }
    // The largest enabled knob's magnitude bounds the scale from below; a scale of eight
    // times that or more shrinks to eight times it (at most MAX), unless the knobs are
    // all within 1/256 of zero.
    void NormalizeScale();

private:
    void RunValueDialog();
    int16_t NextEnabledKnob(int16_t from, int16_t direction);

    int16_t currentKnob_ = 0;
    int16_t knobCount_ = 1;
    int16_t mode_ = kLimiterOff;
    FixedNumber values_[kMaxKnobs] = {};
    uint8_t look_ = 0;
    FixedNumber factor_ = kFixedOne;
    FixedNumber scale_ = kFixedOne;
};

// Drags one knob: its new value follows the mouse's movement from the press.
class RKnobTracker : public RMouseAction {
public:
    static constexpr int32_t kCommandNumber = 1000;
    RKnobTracker(KVSliderBase* slider, int16_t knob, const LongPoint& point);
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

private:
    KVSliderBase* slider_;
    int16_t knob_;
    LongPoint pressed_[KVSliderBase::kMaxKnobs];
};
