/*
 * Gives visual feedback for waiting and for opening or closing views. SpinBusyCursor alternates
 * two cursors per kind, remembering the last one between calls, while the zoom functions draw a
 * few dotted frames between a small square and a view's visible area. The frames are drawn with an
 * inverting pen, so each must be drawn exactly twice to leave the screen unchanged.
 */
#include "framework/progress/BusyFeedback.h"

#include <iterator>
#include <optional>

#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"
#include "framework/views/RView.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxTime.h"
#include "winsys/api/WinBase.h"

uint8_t busyCursorAnimation = 1;

namespace {

constexpr int16_t kFirstCursor[2] = {4000, 4002};
// The last cursor shown for each kind; 0 matches no first cursor, so the next spin begins with the
// first.
int16_t gLastCursor[2] = {0, 0};

constexpr uint32_t kZoomWaitTicks = 4;

struct Fraction {
    int32_t numerator, denominator;
};
constexpr Fraction kZoomSteps[] = {{1, 10}, {1, 4}, {1, 2}, {3, 4}, {9, 10}};

// Multiplies before dividing to keep precision in integers: from 100 to 200 at 1/4 gives 100 + 100
// * 1 / 4 = 125.
int16_t Between(int16_t from, int16_t to, Fraction f) {
    return static_cast<int16_t>(from + (to - from) * f.numerator / f.denominator);
}

ShortRect ZoomFrame(const ShortRect& from, const ShortRect& to, Fraction f) {
    return {Between(from.top, to.top, f), Between(from.left, to.left, f),
            Between(from.bottom, to.bottom, f), Between(from.right, to.right, f)};
}

// Sleeps rather than spinning, so that a virtual clock moves on as well.
void WaitTicks(uint32_t ticks) {
    // The unsigned difference from the start stays correct when the tick counter wraps past zero.
    const uint32_t start = ReadTickCount();
    while (ReadTickCount() - start < ticks) Sleep(1);
}

}  // namespace

void SpinBusyCursor(int16_t kind) {
    if (busyCursorAnimation == 0 || kind < 0 || kind > 1) return;
    int16_t& cursor = gLastCursor[kind];
    // Kind 0 alternates 4000 and 4001, kind 1 alternates 4002 and 4003.
    cursor = cursor == kFirstCursor[kind] ? static_cast<int16_t>(cursor + 1) : kFirstCursor[kind];
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            SetCursorById(cursor);
            if (RApplication* application = GetApplication()) application->RequestCursorUpdate();
        })) {
        // Running out of memory only costs the cursor change and is ignored; other failures are
        // passed on.
        if (failure->code != kFailOutOfMemory) RaiseFailure(failure->code, failure->message);
    }
}

void ResetBusyCursors() {
    busyCursorAnimation = 1;
    gLastCursor[0] = gLastCursor[1] = 0;
}

void DrawZoomRects(RGDPort* port, const ShortRect& from, const ShortRect& to) {
    port->SetPen(RGDPort::kPenInverting, RGDPort::kPenDot, 1, 0, 0, 0);
    const auto frame = [&](size_t step) { return ZoomFrame(from, to, kZoomSteps[step]); };
    port->FrameRect(frame(0));
    WaitTicks(kZoomWaitTicks);
    for (size_t step = 1; step < std::size(kZoomSteps); ++step) {
        // The next frame appears before the previous one is inverted away, so the animation does
        // not blink to nothing between steps.
        port->FrameRect(frame(step));
        port->FrameRect(frame(step - 1));
        WaitTicks(kZoomWaitTicks);
    }
    // The loop leaves the last frame on screen; this second drawing removes it.
    port->FrameRect(frame(std::size(kZoomSteps) - 1));
    port->ResetPen();
}

void AnimateZoomFromView(RView* view, bool opening) {
    // Without the focus there is no animation, and the port is fetched only after the focus is
    // taken.
    if (!view->Focus(true)) return;
    ShortRect visible;
    view->GetVisibleRectInWindow(&visible);
    const int16_t h = static_cast<int16_t>((visible.left + visible.right) / 2);
    const int16_t v = static_cast<int16_t>((visible.top + visible.bottom) / 2);
    // A 64 by 64 square around the centre of the visible part: with the centre at 100, 100 it runs
    // from 68 to 132 both ways. Opening grows from it and closing shrinks towards it.
    const ShortRect square{static_cast<int16_t>(v - 32), static_cast<int16_t>(h - 32),
                           static_cast<int16_t>(v + 32), static_cast<int16_t>(h + 32)};
    RGDPort* port = view->GetPort();
    if (port == nullptr) return;
    if (opening)
        DrawZoomRects(port, square, visible);
    else
        DrawZoomRects(port, visible, square);
}
