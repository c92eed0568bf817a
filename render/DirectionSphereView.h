#pragma once
#include <cstdint>

#include "components/DirectionViewFace.h"
#include "foundation/events/RMouseAction.h"
#include "foundation/geometry/FixedVector.h"
#include "framework/views/RView.h"
#include "platform/ports/PolygonBuffer.h"

class TDirectionSphereTracker;

// The point of a 2D position on a trackball of radius R about the centre (all 16.16): the
// offset from the centre with the height of the ball above it (0 on and beyond the rim),
// normalised. A zero offset on a zero ball stays zero.
FixedVector3 TrackballVector(const FixedVector2& point, const FixedVector2& centre,
                             FixedNumber radius);

// The control that edits a direction parameter: a disc seen as a sphere from outside, with
// a small cap where the direction points; the user drags the cap, and the radios 'FRNT' and
// 'BACK' of the group 'SPCH' below the disc choose the hemisphere that faces the viewer.
//
// A parameter direction (x, y, z) shows as the view vector (-x, z, y): +y points out of the
// screen in the front hemisphere, +z up and +x to the left. Screen y grows downwards.
class TDirectionSphereView : public RView, public TDirectionView {
public:
    static constexpr uint32_t kGroupIdentifier = 0x53504348;  // 'SPCH'
    static constexpr uint32_t kFrontIdentifier = 0x46524E54;  // 'FRNT'
    static constexpr uint32_t kBackIdentifier = 0x4241434B;   // 'BACK'
    static constexpr int32_t kCapPointCount = 13;

    TDirectionSphereView();
    ~TDirectionSphereView() override;

    uint32_t GetClassSignature() override { return TDirectionView::kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void Draw(const LongRect& rect) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;

    FixedVector3 GetDirection() const override { return direction_; }
    // A loaded parameter (fromParameter) with negative y turns the back hemisphere to the
    // viewer; nothing here turns it back.
    void SetDirection(const FixedVector3& direction, bool fromParameter) override;
    // A user's change: stored, then told to the view's own event handling as event 1600.
    void SetDirectionAndNotify(const FixedVector3& direction);

    bool ShowsBack() const { return backHemisphere_ != 0; }
    int16_t GetSphereRadius() const { return sphereRadius_; }
    FixedNumber GetTrackballRadius() const { return trackballRadius_; }
    // The cap's outline for a direction, in local coordinates: 13 points, the last equal to
    // the first.
    void GetCapOutline(const FixedVector3& direction, ShortPoint (&points)[kCapPointCount]) const;
    // The direction a point of the view gives: null at the disc's exact centre.
    bool DirectionAt(const LongPoint& localPoint, FixedVector3* direction) const;
    // Paints the face, the disc and the current direction's cap; the view is focused.
    void DrawSphere();
    // Fills and frames the outline on the focused port with the pen mode given.
    void DrawCap(const ShortPoint (&points)[kCapPointCount], int32_t penMode);

private:
    friend class TDirectionSphereTracker;

    FixedVector3 direction_{0, 0, kFixedOne};
    int16_t sphereRadius_ = 0;
    FixedNumber trackballRadius_;
    FixedVector3 capPoints_[kCapPointCount]{};
    uint8_t backHemisphere_ = 0;
    int16_t usableHeight_ = 0;
    FixedVector3 trackballCentre_{};
    FixedVector3 upVector_{0, 0, kFixedOne};
    FixedVector3 capAxis_{0, 0, kFixedOne};
    // The drag that may still undo or redo a change of this view; it forgets the view when
    // the view goes first.
    TDirectionSphereTracker* tracker_ = nullptr;
};

// A drag of the cap: the feedback follows the mouse, and the release sets the direction
// as an undoable command of the view's command context.
class TDirectionSphereTracker : public RMouseAction {
public:
    TDirectionSphereTracker(TDirectionSphereView* view, const LongPoint& point);
    ~TDirectionSphereTracker() override;

    void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                      const LongPoint& current, bool moved, bool on) override;
    RMouseAction* TrackMouse(int32_t, LongPoint*, LongPoint*, LongPoint*, bool) override {
        return this;
    }
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    const FixedVector3& GetTrackedDirection() const { return tracked_; }
    void ForgetView() { sphere_ = nullptr; }

private:
    FixedVector3 remembered_{0, 0, kFixedOne};
    FixedVector3 tracked_;
    TDirectionSphereView* sphere_;
    bool hasCap_ = false;
    ShortPoint cap_[TDirectionSphereView::kCapPointCount]{};
};
