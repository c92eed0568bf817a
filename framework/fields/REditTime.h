#pragma once
#include <cstdint>

#include "framework/dialogitems/RStaticText.h"

class RNumberArrows;

// A time-code field of three two-digit parts, minutes, seconds and frames, edited with
// digits, the arrow keys and a pair of step arrows within a range of times. It needs its
// frame rate (1 to 1800) before its time is read or set: until then those raise -5.
class REditTime : public RStaticText {
public:
    enum Part : int16_t { kNoPart = -1, kMinutes = 0, kSeconds = 1, kFrames = 2 };
    static constexpr int32_t kArrowsWidth = 12;

    REditTime();

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void ReadFields(RObjectStream& stream) override;

    virtual int32_t GetTime();
    virtual void SetTime(int32_t ticks, bool redraw);
    virtual void SetFrameRate(int16_t rate, bool redraw);
    virtual int16_t GetFrameRate() { return frameRate_; }
    virtual void StepPart(bool up);

    void SetMinimumTime(int32_t ticks) { minimumTime_ = ticks; }
    void SetMaximumTime(int32_t ticks) { maximumTime_ = ticks; }
    int16_t GetSelectedPart() const { return selectedPart_; }
    int16_t GetPartValue(int16_t part) const { return values_[part]; }
    const LongRect& GetPartRect(int16_t part) const { return partRects_[part]; }
    RNumberArrows* GetArrows() const { return arrows_; }

private:
    int16_t PartMaximum(int16_t part) const;
    bool TimeInRange();
    void Layout();
    // In the background of the view, or the window's colour where it has none.
    void Erase(const ShortRect& area);
    void SelectPart(int16_t part);
    void DrawPart(int16_t value, const LongRect& rect, bool selected);
    void DrawPartAt(int16_t part, bool selected);
    void SetSelectedPartValue(int16_t value, bool selected);
    // Sets the value; within the time range it is kept and announced, else the old comes back.
    void TryPartValue(int16_t value, REvent* event);
    bool TypeDigit(int16_t digit, REvent* event);

    int16_t selectedPart_ = kNoPart;
    int16_t values_[3] = {0, 0, 0};
    LongRect partRects_[3];
    RNumberArrows* arrows_ = nullptr;
    int16_t frameRate_ = 0;
    int32_t minimumTime_ = 0;
    int32_t maximumTime_ = 0x7FFFFFFF;
    int8_t lastDigit_ = -1;
    bool laidOut_ = false;
};
