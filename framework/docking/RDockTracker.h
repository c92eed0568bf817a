#pragma once
#include <cstdint>

#include "framework/windows/RWindowOutlineTracker.h"

class RDockableWindow;
class RWindow;

// Drags a dockable window's outline over the screen: near an edge of the frame's client
// area the outline takes the shape of a bar at that side (Ctrl held proposes no side), and
// the release docks the window there, before the window under the pointer; away from the
// edges a docked window floats at the drop point and a floating one moves there. Points
// are screen points; the outline is inverted on the screen.
class RDockTracker : public RWindowOutlineTracker {
public:
    static constexpr int32_t kGrabAllowance = 20;

    RDockTracker(RDockableWindow* window, const LongPoint& screenPoint);

    void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                      const LongPoint& current, bool changed, bool on) override;
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

    int16_t GetCandidateSide() const { return candidate_; }
    const LongRect& GetOutline() const { return outline_; }

private:
    void UpdateOutline(const LongPoint& current);
    void Drop(const LongPoint& anchor, const LongPoint& current);

    RDockableWindow* dockable_;
    int16_t candidate_ = 0;
    RWindow* under_ = nullptr;
    // The outline on the screen as it stands at the press position.
    LongRect outline_;
    LongRect pressFrame_;
    LongPoint grab_;
};
