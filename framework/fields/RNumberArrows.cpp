/*
 * Draws an up and a down arrow, with an optional drag strip between them, and turns mouse presses
 * into events. MouseDown posts a tracker, which repeats steps while the mouse is held over the
 * pressed arrow and sends one more on release there, or drags the number of an enclosing
 * REditNumber up and down. A press that ends in a step or a drag is closed by
 * kFieldValueAcceptedEvent. The part rectangles are in window coordinates, so drawing and hit
 * testing recompute them first.
 */
#include "framework/fields/RNumberArrows.h"

#include "foundation/utilities/UISettings.h"
#include "framework/fields/REditNumber.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxTime.h"

namespace {

constexpr int kButtonTextColor = 10;
constexpr int kGreyTextColor = 9;

// The signature has to match exactly before the cast. For arrows in another kind of view this is
// null, and dragging then does nothing.
REditNumber* NumberFieldOf(RView* arrows) {
    RView* superview = arrows->GetSuperview();
    if (superview == nullptr || superview->GetClassSignature() != REditNumber::kClassSignature)
        return nullptr;
    return static_cast<REditNumber*>(superview);
}

// Right and bottom edges lie outside, so a point on the border of two adjoining parts belongs to
// one of them only.
bool Contains(const ShortRect& rect, const ShortPoint& point) {
    return point.h >= rect.left && point.h < rect.right && point.v >= rect.top &&
           point.v < rect.bottom;
}

// A triangle of horizontal lines, its apex up or down, centred in the part.
void DrawTriangle(RGDPort* port, const ShortRect& part, bool pointsUp) {
    // In a part from 0 to 10 there are 3 rows and apex is 3, giving lines at 3, 4 and 5. The
    // widest reaches 2 to each side of the centre, at 5 when pointing up and at 3 when pointing
    // down. Parts less than 6 high get fewer rows.
    const int centre = (part.left + part.right) / 2;
    const int rows = (part.bottom - part.top) / 2 > 3 ? 3 : (part.bottom - part.top) / 2;
    const int apex = (part.top + part.bottom - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        const int v = pointsUp ? apex + row : apex + rows - 1 - row;
        port->DrawLine(static_cast<int16_t>(centre - row), static_cast<int16_t>(v),
                       static_cast<int16_t>(centre + row), static_cast<int16_t>(v));
    }
}

}  // namespace

RNumberArrows::RNumberArrows() = default;

void RNumberArrows::InitNumberArrows(RNumberArrows* arrows, RView* superview,
                                     const LongPoint& location, const LongPoint& size,
                                     bool hasMiddle) {
    arrows->hasMiddle_ = hasMiddle;
    InitControl(arrows, superview, location, size, kStoredLength, kStoredLength);
    arrows->ComputeParts();
}

void RNumberArrows::FinishCreate(RDocument* document) {
    RControl::FinishCreate(document);
    ComputeParts();
}

// At a height of 20 without a middle, up takes 0 to 10 and down 10 to 20. With one, the arrows
// take 9 rows each, the middle is 9 to 11 and its hit area 8 to 12. An odd height without a middle
// leaves one row that belongs to neither arrow.
void RNumberArrows::ComputeParts() {
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    area.left = 1;
    const int16_t half = static_cast<int16_t>((area.bottom - area.top) / 2 - (hasMiddle_ ? 1 : 0));
    up_ = {area.top, area.left, static_cast<int16_t>(area.top + half), area.right};
    down_ = {static_cast<int16_t>(area.bottom - half), area.left, area.bottom, area.right};
    if (hasMiddle_) {
        middle_ = {up_.bottom, area.left, down_.top, area.right};
        middleHit_ = {static_cast<int16_t>(middle_.top - 1), static_cast<int16_t>(middle_.left - 1),
                      static_cast<int16_t>(middle_.bottom + 1),
                      static_cast<int16_t>(middle_.right + 1)};
    } else {
        middle_ = middleHit_ = ShortRect{};
    }
}

int32_t RNumberArrows::PartAt(const LongPoint& localPoint) {
    // The parts are wider than the view, so a point outside the view has to be turned away before
    // they are tested.
    if (!ContainsPoint(localPoint)) return kNoPart;
    ComputeParts();
    ShortPoint point;
    LocalToWindowPoint(localPoint, &point);
    // The arrows come before the middle because middleHit_ overlaps each of them by one row; there
    // the arrow wins.
    if (Contains(down_, point)) return kDownPart;
    if (Contains(up_, point)) return kUpPart;
    if (hasMiddle_ && Contains(middleHit_, point)) return kMiddlePart;
    return kNoPart;
}

void RNumberArrows::AdjustCursor(const LongPoint& point) {
    SetCursorById(hasMiddle_ && PartAt(point) == kMiddlePart ? kDragCursor : kArrowCursor);
}

// The middle has no rectangle to paint, so pressing it changes nothing on the screen.
const ShortRect* RNumberArrows::PartRect(int32_t part) const {
    if (part == kUpPart) return &up_;
    if (part == kDownPart) return &down_;
    return nullptr;
}

void RNumberArrows::DrawPart(int32_t part, bool pressed) {
    RGDPort* port = GetPort();
    const ShortRect* rect = PartRect(part);
    if (port == nullptr || rect == nullptr) return;
    // The parts reach the window's left edge; only the arrows' own columns are painted.
    LongRect extent;
    GetExtent(&extent);
    ShortRect shown;
    LocalToWindowRect(extent, &shown);
    const ShortRect face{rect->top, shown.left, rect->bottom, rect->right};
    const UISettings& settings = GetUISettings();
    if (settings.threeDLook != 0) {
        const RGB16& faceColor = settings.colors[0];
        port->FillRectWithColor(face, faceColor.red, faceColor.green, faceColor.blue);
        if (pressed)
            DrawSunkenBevel(port, face, false);
        else
            DrawRaisedBevel(port, face, false);
    } else {
        port->FillRectWithColor(face, 0xFFFF, 0xFFFF, 0xFFFF);
        port->ResetPen();
        port->FrameRect(face);
    }
    port->ResetPen();
    const RGB16& ink = settings.colors[IsDimmed() ? kGreyTextColor : kButtonTextColor];
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, ink.red, ink.green, ink.blue);
    DrawTriangle(port, face, part == kUpPart);
    port->ResetPen();
    // The flat look shows a press by inverting, which has to come last so that the triangle is
    // inverted along with the face.
    if (settings.threeDLook == 0 && pressed) port->InvertRect(face);
}

void RNumberArrows::SetPartPressed(int32_t part, bool pressed) {
    if (!Focus(true)) return;
    ComputeParts();
    // The 3D look redraws on each call and records nothing; the flat look remembers the state and
    // skips a call that would not change it.
    if (GetUISettings().threeDLook != 0) {
        DrawPart(part, pressed);
        return;
    }
    bool* state = part == kUpPart ? &upPressed_ : (part == kDownPart ? &downPressed_ : nullptr);
    if (state == nullptr || *state == pressed) return;
    *state = pressed;
    DrawPart(part, pressed);
}

void RNumberArrows::Draw(const LongRect& rect) {
    ComputeParts();
    DrawPart(kUpPart, upPressed_);
    DrawPart(kDownPart, downPressed_);
    RControl::Draw(rect);
}

void RNumberArrows::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    PostCommand(new RNumberArrowsTracker(this, localPoint));
}

RNumberArrowsTracker::RNumberArrowsTracker(RNumberArrows* arrows, const LongPoint& point)
    : RControlTracker(arrows, point), arrows_(arrows) {}

RMouseAction* RNumberArrowsTracker::TrackMouse(int32_t phase, LongPoint*, LongPoint*,
                                               LongPoint* current, bool) {
    switch (phase) {
        case kTrackPress:
            Press(*current);
            return pressedPart_ == RNumberArrows::kNoPart ? nullptr : this;
        case kTrackMove:
            Move(*current);
            return this;
        default:
            Release(*current);
            return this;
    }
}

// No step is sent yet. The tick count starts the wait for the first repeat, and a short click gets
// its single step from Release.
void RNumberArrowsTracker::Press(const LongPoint& point) {
    pressPoint_ = point;
    pressedPart_ = partUnderMouse_ = arrows_->PartAt(point);
    if (pressedPart_ == RNumberArrows::kNoPart) return;
    arrows_->SetPartPressed(pressedPart_, true);
    lastStepTick_ = ReadTickCount();
    if (pressedPart_ == RNumberArrows::kMiddlePart) StartDrag();
}

void RNumberArrowsTracker::StartDrag() {
    REditNumber* field = NumberFieldOf(arrows_);
    if (field == nullptr) return;
    dragging_ = true;
    startValue_ = field->GetNumber();
    SetCursorById(RNumberArrows::kDragCursor);
}

// Upward travel raises the number: from 100 with an increment of 5, 7 pixels up give 135, which a
// step of 10 cuts to 130. A drag begun on an arrow is held at the start value when it goes the
// other way. The sum is kept in 64 bits and limited to the 32-bit range before it is stored.
void RNumberArrowsTracker::Drag(const LongPoint& point) {
    REditNumber* field = NumberFieldOf(arrows_);
    if (field == nullptr) return;
    const int64_t travel = int64_t{pressPoint_.v} - point.v;
    int64_t value = startValue_ + travel * field->GetIncrement();
    if (pressedPart_ == RNumberArrows::kUpPart && value < startValue_) value = startValue_;
    if (pressedPart_ == RNumberArrows::kDownPart && value > startValue_) value = startValue_;
    const int64_t step = field->GetStep(true);
    if (step != 0) value = value / step * step;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    field->SetNumber(static_cast<int32_t>(value), true);
    arrows_->Focus(true);
}

void RNumberArrowsTracker::SendStep() {
    arrows_->HandleEvent(pressedPart_, arrows_, nullptr);
    lastStepTick_ = ReadTickCount();
    // The count passes this value once, so the delay is halved a single time per press.
    if (++stepCount_ == kStepsBeforeFaster) repeatDelay_ /= 2;
}

void RNumberArrowsTracker::Move(const LongPoint& point) {
    const int32_t part = arrows_->PartAt(point);
    // Leaving the parts altogether turns a press on an arrow into a drag, which lasts until
    // release; sliding straight onto the other arrow does not.
    if (part == RNumberArrows::kNoPart && !dragging_) StartDrag();
    if (dragging_) Drag(point);
    if (part != partUnderMouse_) {
        arrows_->SetPartPressed(partUnderMouse_, false);
        partUnderMouse_ = part;
    }
    // Steps repeat only over the part first pressed, and no longer once a drag has begun.
    if (part != pressedPart_ || dragging_ || pressedPart_ == RNumberArrows::kMiddlePart) return;
    arrows_->SetPartPressed(part, true);
    if (ReadTickCount() - lastStepTick_ > repeatDelay_) SendStep();
}

// Release over the pressed arrow sends a last step and then the accepted event; the end of a drag
// sends the accepted event even away from the arrow. Release elsewhere without a drag just
// restores the look, and steps already sent stay in force.
void RNumberArrowsTracker::Release(const LongPoint& point) {
    const bool overPressed = arrows_->PartAt(point) == pressedPart_;
    if (overPressed && pressedPart_ != RNumberArrows::kMiddlePart) {
        arrows_->SetPartPressed(pressedPart_, false);
        SendStep();
    } else if (!dragging_) {
        arrows_->SetPartPressed(partUnderMouse_, false);
        return;
    }
    arrows_->SetPartPressed(pressedPart_, false);
    arrows_->HandleEvent(kFieldValueAcceptedEvent, arrows_, nullptr);
}
