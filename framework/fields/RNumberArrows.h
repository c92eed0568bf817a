#pragma once
#include <cstdint>

#include "framework/controls/RControl.h"

// Events of number arrows: a step up or down, sent by the arrows to themselves and passed
// on to the field they sit in.
inline constexpr int32_t kStepUpEvent = 42;
inline constexpr int32_t kStepDownEvent = 43;

// A pair of step arrows, optionally with a middle part between them that drags the value of
// the number field they sit in. The parts are kept in window coordinates and run from the
// window's left edge, so that hit tests are bounded only by the control rectangle.
class RNumberArrows : public RControl {
public:
    static constexpr int32_t kNoPart = 0;
    static constexpr int32_t kUpPart = 42;
    static constexpr int32_t kDownPart = 43;
    static constexpr int32_t kMiddlePart = 44;
    static constexpr int16_t kDragCursor = 5;
    static constexpr int16_t kArrowCursor = 1;

    RNumberArrows();

    static void InitNumberArrows(RNumberArrows* arrows, RView* superview, const LongPoint& location,
                                 const LongPoint& size, bool hasMiddle);

    void FinishCreate(RDocument* document) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void AdjustCursor(const LongPoint& point) override;

    void ComputeParts();
    // kUpPart, kDownPart, kMiddlePart or kNoPart for a point in the view's coordinates.
    int32_t PartAt(const LongPoint& localPoint);
    void SetPartPressed(int32_t part, bool pressed);

    const ShortRect& GetUpRect() const { return up_; }
    const ShortRect& GetDownRect() const { return down_; }
    const ShortRect& GetMiddleRect() const { return middle_; }
    bool HasMiddle() const { return hasMiddle_; }

private:
    const ShortRect* PartRect(int32_t part) const;
    void DrawPart(int32_t part, bool pressed);

    ShortRect up_;
    ShortRect down_;
    ShortRect middle_;
    ShortRect middleHit_;
    bool upPressed_ = false;
    bool downPressed_ = false;
    bool hasMiddle_ = true;
};

// Follows a press on the arrows: a held arrow repeats its step, faster after the third; a
// press on the middle part, or one that leaves the arrows, drags the field's value with the
// mouse's vertical travel, never against the arrow first pressed.
class RNumberArrowsTracker : public RControlTracker {
public:
    static constexpr uint32_t kFirstRepeatDelay = 15;
    static constexpr int32_t kStepsBeforeFaster = 3;

    RNumberArrowsTracker(RNumberArrows* arrows, const LongPoint& point);
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

private:
    void Press(const LongPoint& point);
    void Move(const LongPoint& point);
    void Release(const LongPoint& point);
    void StartDrag();
    void Drag(const LongPoint& point);
    void SendStep();

    RNumberArrows* arrows_;
    int32_t pressedPart_ = RNumberArrows::kNoPart;
    int32_t partUnderMouse_ = RNumberArrows::kNoPart;
    uint32_t lastStepTick_ = 0;
    int32_t stepCount_ = 0;
    uint32_t repeatDelay_ = kFirstRepeatDelay;
    bool dragging_ = false;
    int32_t startValue_ = 0;
    LongPoint pressPoint_;
};
