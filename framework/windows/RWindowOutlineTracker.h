#pragma once
#include "foundation/events/RMouseAction.h"

class RWindow;

// Drags the outline of a window and moves the window by the drag once the mouse is
// released. The outline is drawn inverted through the window's port, so drawing it again
// erases it.
class RWindowOutlineTracker : public RMouseAction {
public:
    static constexpr int32_t kNumber = 1501;

    RWindowOutlineTracker(RWindow* window, const LongPoint& startPoint);

    void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                      const LongPoint& current, bool changed, bool on) override;
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

    // The window's frame on the screen when the press came.
    const LongRect& GetStartFrame() const { return startFrame_; }

private:
    RWindow* window_;
    LongRect startFrame_;
};
