#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"
#include "foundation/geometry/LongRect.h"

class RGDPort;
class RScrollerInterface;
class RViewInterface;

// The class ID under which templates name RMouseAction; the application maps it to the
// class name at start-up.
inline constexpr uint32_t kMouseActionClassId = 0x7472616B;  // 'trak'

// Phases of mouse tracking.
enum RTrackPhase : int32_t { kTrackPress = 0, kTrackMove = 1, kTrackRelease = 2 };

// A command that tracks the mouse from a press to a release: BeginTracking at the press,
// ContinueTracking once per turn while the button is held, EndTracking at the release.
// Each step answers the action to continue with: this one, another that takes over (and
// is handed the points and phase), or null, which cancels. Points are in the view's
// coordinates. The mouse counts as moved once it went at least the hysteresis away from
// the anchor; before that only the first constraint runs, unless track-before-move is set.
// Feedback is erased with the points it was drawn with.
class RMouseAction : public RCommand {
public:
    // The action a template creates by class name: no number, context, view or scroller;
    // it cannot undo and causes no change.
    RMouseAction();
    RMouseAction(int32_t number, RCommandContext* context, bool canUndo, bool causesChange,
                 RObject* objectToNotify, RViewInterface* view, RScrollerInterface* scroller,
                 const LongPoint& startPoint);

    bool IsMouseAction() override { return true; }
    // Tracks through the application's loop with a hysteresis of (1, 1), then performs the
    // final action through its command handler. This action may be gone afterwards.
    void Process() override;

    virtual bool IsMouseReleased();
    virtual void ConstrainPoint(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                                LongPoint* current, bool changed);
    virtual void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                              const LongPoint& current, bool changed, bool on);
    // Answers the action to continue with. The base cancels a release when there is no
    // view or the view does not contain the current point.
    virtual RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                                     LongPoint* current, bool changed);
    // Scrolls the scroller and the views linked to it by the delta.
    virtual void AutoScroll(const LongPoint& delta);
    // The view's port, else the screen's.
    virtual RGDPort* GetDrawingPort();
    // Focuses the view for drawing; raises -1 when it cannot draw now.
    virtual void FocusView();
    // Takes the phase, hysteresis and points of the action it replaces (when given), then
    // focuses its own view.
    virtual void TakeOverFrom(RMouseAction* other);
    virtual void DoFeedback(bool changed, bool on);
    virtual void DoConstrain(bool changed);
    virtual RMouseAction* DoTrackMouse(bool changed);

    RMouseAction* BeginTracking(const LongPoint& startPoint, ShortPoint hysteresis);
    RMouseAction* ContinueTracking();
    RMouseAction* EndTracking();

    RViewInterface* GetView() const { return view_; }
    RScrollerInterface* GetScroller() const { return scroller_; }
    const LongPoint& GetStartPoint() const { return startPoint_; }
    int32_t GetPhase() const { return phase_; }
    const LongPoint& GetAnchor() const { return anchor_; }
    const LongPoint& GetPrevious() const { return previous_; }
    const LongPoint& GetCurrent() const { return current_; }
    ShortPoint GetHysteresis() const { return hysteresis_; }
    uint16_t GetTabletValue() const { return tabletValue_; }
    bool HasMoved() const { return moved_; }
    void SetConstrain(bool constrain) { constrain_ = constrain; }
    void SetPinToView(bool pin) { pinToView_ = pin; }
    void SetTrackBeforeMove(bool track) { trackBeforeMove_ = track; }

protected:
    // Scrolls the scroller's linked views, each by its share of the delta; nothing for a
    // zero delta or without a scroller.
    void ScrollLinkedViews(const LongPoint& delta);

    RViewInterface* view_;
    RScrollerInterface* scroller_;
    LongPoint startPoint_;
    bool constrain_ = false;
    bool pinToView_ = true;
    bool trackBeforeMove_ = false;
    int32_t phase_ = kTrackPress;
    LongPoint anchor_;
    LongPoint previous_;
    LongPoint current_;
    LongPoint drawnAnchor_;
    LongPoint drawnPrevious_;
    LongPoint drawnCurrent_;
    ShortPoint hysteresis_;
    uint16_t tabletValue_ = 0;
    bool moved_ = false;

private:
    // Reads the mouse into the current point, in view coordinates when there is a view.
    void ReadMouse();
    // The delta to scroll by while the current point lies outside the scroller.
    LongPoint AutoScrollDelta();
};
