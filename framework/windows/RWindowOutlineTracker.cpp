/*
 * Follows a mouse drag with an inverted outline and moves the window once, on release. Both the
 * outline and the final position come from the distance between the press and the current point;
 * the outline applies it to the window's extent, the move to the frame saved at the start.
 */
#include "framework/windows/RWindowOutlineTracker.h"

#include "framework/windows/RWindow.h"
#include "platform/ports/RGDPort.h"

RWindowOutlineTracker::RWindowOutlineTracker(RWindow* window, const LongPoint& startPoint)
    : RMouseAction(kNumber, nullptr, false, false, nullptr, window, nullptr, startPoint),
      window_(window) {
    window->GetFrame(&startFrame_);
}

void RWindowOutlineTracker::DrawFeedback(int32_t, const LongPoint& anchor, const LongPoint&,
                                         const LongPoint& current, bool, bool) {
    // The extent is in the window's own coordinates, so it is shifted first and then converted for
    // the port.
    LongRect outline;
    window_->GetExtent(&outline);
    LongPoint offset;
    current.Minus(&offset, anchor);
    outline.OffsetInPlace(offset);
    ShortRect port;
    window_->LocalToWindowRect(outline, &port);
    RGDPort* drawing = GetDrawingPort();
    drawing->SetPen(RGDPort::kPenInverting, 0, 1, 0, 0, 0);
    drawing->FrameRect(port);
    drawing->ResetPen();
}

RMouseAction* RWindowOutlineTracker::TrackMouse(int32_t phase, LongPoint* anchor, LongPoint*,
                                                LongPoint* current, bool) {
    if (phase != kTrackRelease) return this;
    LongPoint offset;
    current->Minus(&offset, *anchor);
    // With a start frame at v 100, h 50, a press at (10, 20) and a release at (15, 60), the offset
    // is (5, 40) and the window goes to (105, 90).
    LongPoint location{startFrame_.top, startFrame_.left};
    location.AddInPlace(offset);
    window_->SetLocation(location, true);
    return this;
}
