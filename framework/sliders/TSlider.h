#pragma once
#include <cstdint>

#include "framework/dialogitems/RStaticText.h"

// Events of sliders and the views that edit values.
inline constexpr int32_t kValueChangedEvent = 1600;
inline constexpr int32_t kValueChangingEvent = 1601;

// A program-drawn horizontal slider: a track, a thumb and, when its text holds one of the
// markers "^", "*" or "~", the value shown at its right end in place of the marker. It
// keeps a 32-bit value in [minimum, maximum] and follows the mouse and the keys; a double
// click asks for a typed value. While the thumb is dragged it sends 1601 at each change
// (unless silent) and 1600 once at the release.
//
// The template value is the slider's kind: 2003 holds whole numbers that read as 16.16
// values shifted up, 2001, 2004 and 2008 change how the value text steps and reads.
class TSlider : public RStaticText {
public:
    static constexpr uint32_t kClassSignature = 0x736C6472;  // 'sldr'
    static constexpr int32_t kKindInteger = 2003;

    TSlider();

    bool DoKeyEvent(REvent* event) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void RedrawHilite() override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void ReadFields(RObjectStream& stream) override;
    void SetHilite(uint8_t state, bool redraw) override;

    virtual int32_t GetValue() { return value_; }
    // Clamps to the range, clears the mixed state and redraws at once when asked.
    virtual void SetValue(int32_t value, bool redraw);
    // One step up or down (ten while Shift is held), then 1600.
    virtual void Nudge(bool up);

    int32_t GetFixedValue();
    void SetFixedValue(int32_t value, bool redraw);
    // The value becomes the (clamped) minimum.
    void SetRange(int32_t minimum, int32_t maximum);
    void SetStep(int32_t step) { step_ = step; }
    void SetSilent(bool silent) { silent_ = silent; }

    int32_t GetMinimum() const { return minimum_; }
    int32_t GetMaximum() const { return maximum_; }
    int32_t GetStep() const { return step_; }
    int32_t GetStoredValue() const { return value_; }
    int16_t GetThumbHeight() const { return thumbHeight_; }
    bool ShowsValueText() const { return valueText_; }
    int32_t GetKind() { return GetTemplateValue(); }
    // The value text as it is drawn; it also takes the marker's step.
    void FormatValue(RString* text);
    // Every part of the slider over the extent, into the port (Draw composes it off screen
    // and copies it in one piece, so that dragging does not flicker).
    void DrawInto(RGDPort* port, const ShortRect& extent);
    // The track and the thumb rectangle in window coordinates.
    void GetTrackRect(ShortRect* track);
    void GetThumbRect(ShortRect* thumb);

protected:
    // Stores without clamping (the cubic slider keeps any position).
    void StoreValue(int32_t value) { value_ = value; }
    void RedrawNow();

private:
    // The value the subclass answers for a stored thumb position.
    int32_t ValueAtPosition(int32_t position);
    // Moves the thumb to the position through SetValue; answers whether the value changed.
    bool MoveThumbTo(int32_t position);
    int16_t ValueAreaWidth();
    void DrawValueText(RGDPort* port, const ShortRect& extent);
    void DrawTrack(RGDPort* port, const ShortRect& track, int16_t thumbPosition);
    void DrawThumb(RGDPort* port, const ShortRect& extent);
    void TrackThumb(int32_t offset, bool moveAtOnce);
    void RunValueDialog();
    void SendEvent(int32_t event) { DoEvent(event, this, nullptr); }

    int32_t value_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int16_t thumbHeight_ = 0;
    bool silent_ = false;
    bool valueText_ = false;
    int32_t step_ = 1;
    double displayFactor_ = 1.0;
};

// A slider that reports only the final value: dragging sends no 1601, the release 1600.
class TDifferedSlider : public TSlider {
public:
    TDifferedSlider() { SetSilent(true); }
};
