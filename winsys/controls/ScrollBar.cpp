/*
 * Shows a scroll bar and turns mouse and keys into scroll codes for the parent. Handle passes a
 * press to Track, which runs a nested message loop, in TrackThumb or TrackRepeating, until the
 * button is released or the window goes. Measure converts values_ to pixels, and hit testing,
 * dragging and painting share its layout so that they agree on where the parts lie. New values
 * come in through SetValues, often while the parent is still answering a code from Send, so window
 * and state can change during a send.
 */
#include "winsys/controls/ScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "winsys/controls/ScrollValues.h"
#include "winsys/controls/TrackingLoop.h"

namespace {

// Identifies the repeat timer of this window; TrackRepeating compares it with wParam, so timers
// with other ids are not mistaken for a repeat.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;
// Milliseconds before the first repeat; after it the timer is set again with the shorter
// kRepeatRate.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 50;
constexpr int kMinimumThumb = 8;

// Listed from the start of the bar to its end. None stands for a point beyond the ends, or on the
// track when no thumb is shown.
enum class Part { None, StartArrow, StartPage, Thumb, EndPage, EndArrow };

// Positions along the bar's axis, in client coordinates.
struct Layout {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    int thumbLength = 0;
    // While this is false, thumbStart and thumbLength are still zero and describe no thumb.
    bool thumbShown = false;
};

// The state of one bar. values_ holds what the parent set, shownPosition_ what is drawn; they
// differ only during a drag of the thumb.
class ScrollBar : public Control {
public:
    explicit ScrollBar(HWND window) : Control(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
    Layout Measure(int position) const;
    Part HitTest(int along) const;
    int Along(POINT screenPoint) const;
    int PositionAt(int thumbStart) const;
    void Send(WORD code, int position = 0) const;
    static WORD CodeOf(Part part);
    void Track(POINT screenPoint);
    void TrackThumb(int grabbed);
    void TrackRepeating(Part part);
    LRESULT SetValues(const SCROLLINFO& info, bool redraw);
    void KeyScroll(WPARAM key);

    void Paint();
    void PaintArrow(HDC dc, const RECT& rect, int direction, bool pressed, bool active) const;
    RECT Span(int from, int to) const;

    // An arrow works when its own bit is clear, the window is enabled and there is something to
    // scroll. Track uses this to refuse presses and Paint to grey the arrow.
    bool ArrowEnabled(Part arrow) const {
        const UINT off = arrow == Part::StartArrow ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN;
        return (disabledArrows_ & off) == 0 && Enabled() && !values_.Empty();
    }

    ScrollValues values_;
    UINT disabledArrows_ = ESB_ENABLE_BOTH;
    // True from press to release. A further press that arrives through the nested loop is ignored,
    // so loops do not nest within one bar.
    bool tracking_ = false;
    // Keeps SetValues from moving the drawn thumb while the mouse holds it.
    bool draggingThumb_ = false;
    Part pressed_ = Part::None;  // drawn pushed in while the mouse holds it
    int shownPosition_ = 0;      // where the thumb is drawn: the position, or where it is dragged
};

// Takes the position as a parameter because painting uses the drawn one and hit testing the real
// one. For a vertical bar 16 wide and 200 high, range 0 to 100, page 10, position 50: arrows 16,
// track 168, thumb 168 * 10 / 101 = 16, highest position 91, offset 152 * 50 / 91 = 83, so the
// thumb starts at 99.
Layout ScrollBar::Measure(int position) const {
    RECT client;
    GetClientRect(window_, &client);
    Layout layout;
    layout.length = Vertical() ? client.bottom : client.right;
    const int thickness = Vertical() ? client.right : client.bottom;
    // Arrows are square until the bar is too short for two of them, then they share it: length 20
    // and thickness 16 give two arrows of 10 and no track.
    layout.arrow = std::min(thickness, layout.length / 2);
    const int track = layout.length - 2 * layout.arrow;
    // Also guarantees that the track is at least kMinimumThumb long, which std::clamp below needs
    // for its bounds to be in order.
    if (values_.Empty() || !Enabled() || track < kMinimumThumb) return layout;
    // Computed in 64 bits, since the distance between two int limits may not fit in an int.
    const int64_t span = static_cast<int64_t>(values_.maximum) - values_.minimum + 1;
    int thumb = values_.page == 0
                    ? thickness
                    : static_cast<int>(static_cast<int64_t>(track) * values_.page / span);
    thumb = std::clamp(thumb, kMinimumThumb, track);
    const int64_t steps = static_cast<int64_t>(values_.Highest()) - values_.minimum;
    const int64_t offset = steps <= 0 ? 0
                                      : (static_cast<int64_t>(track - thumb) *
                                         (static_cast<int64_t>(position) - values_.minimum)) /
                                            steps;
    layout.thumbStart = layout.arrow + static_cast<int>(offset);
    layout.thumbLength = thumb;
    layout.thumbShown = true;
    return layout;
}

// Looks only along the axis, so a pointer that drifts off sideways still counts as on the part.
// Each part includes its first pixel and excludes its last bound: in the example at Measure the
// thumb covers 99 to 114 and the end page 115 to 183.
Part ScrollBar::HitTest(int along) const {
    const Layout layout = Measure(values_.position);
    if (along < 0 || along >= layout.length) return Part::None;
    if (along < layout.arrow) return Part::StartArrow;
    if (along >= layout.length - layout.arrow) return Part::EndArrow;
    if (!layout.thumbShown) return Part::None;
    if (along < layout.thumbStart) return Part::StartPage;
    if (along >= layout.thumbStart + layout.thumbLength) return Part::EndPage;
    return Part::Thumb;
}

int ScrollBar::Along(POINT screenPoint) const {
    ScreenToClient(window_, &screenPoint);
    return Vertical() ? screenPoint.y : screenPoint.x;
}

// The nearest position for a thumb starting there, rounded, within the range.
int ScrollBar::PositionAt(int thumbStart) const {
    // Any position would do here, as only the lengths are used and they do not depend on it.
    const Layout layout = Measure(values_.position);
    const int room = layout.length - 2 * layout.arrow - layout.thumbLength;
    const int64_t steps = static_cast<int64_t>(values_.Highest()) - values_.minimum;
    if (room <= 0 || steps <= 0) return values_.minimum;
    // A pointer dragged past either end keeps giving the lowest or highest position.
    const int64_t moved = std::clamp(thumbStart - layout.arrow, 0, room);
    // Adding half the room rounds to the nearest, which undoes the truncation in Measure. With
    // room 152 and 91 steps, a thumb at 99 has moved 83: (7553 + 76) / 152 = 50, where plain
    // division would give 49.
    return static_cast<int>(values_.minimum + (moved * steps + room / 2) / room);
}

// The parent's handler runs before this returns and may set new values or destroy the bar. The
// position travels in 16 bits, so 70000 arrives as 4464; the full value can be read with
// SIF_TRACKPOS.
void ScrollBar::Send(WORD code, int position) const {
    HWND parent = Parent();
    if (parent == nullptr) return;
    const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(position));
    SendMessageA(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, wParam,
                 reinterpret_cast<LPARAM>(window_));
}

// The SB_LINE and SB_PAGE codes have the same values for both axes. The default serves the end
// page area; Track does not come here for the thumb.
WORD ScrollBar::CodeOf(Part part) {
    switch (part) {
        case Part::StartArrow:
            return SB_LINEUP;
        case Part::EndArrow:
            return SB_LINEDOWN;
        case Part::StartPage:
            return SB_PAGEUP;
        default:
            return SB_PAGEDOWN;
    }
}

void ScrollBar::Track(POINT screenPoint) {
    const int along = Along(screenPoint);
    const Part part = HitTest(along);
    if (part == Part::None || values_.Empty()) return;
    // A refused press leaves before the capture is taken, so it sends nothing, not even
    // SB_ENDSCROLL.
    if ((part == Part::StartArrow || part == Part::EndArrow) && !ArrowEnabled(part)) return;
    tracking_ = true;
    // With the capture, moves and the release reach this window even when the pointer has left it.
    SetCapture(window_);
    if (part == Part::Thumb)
        TrackThumb(along - Measure(values_.position).thumbStart);
    else
        TrackRepeating(part);
    // Clean-up for both kinds of press; after a thumb drag there is simply no timer to kill.
    KillTimer(window_, kRepeatTimer);
    if (GetCapture() == window_) ReleaseCapture();
    // The state is reset before SB_ENDSCROLL goes out, so values the parent sets in its answer
    // move the drawn thumb again.
    tracking_ = false;
    draggingThumb_ = false;
    pressed_ = Part::None;
    // Puts the thumb where the parent left the position; if it ignored the drag, the thumb springs
    // back.
    shownPosition_ = values_.position;
    if (IsWindow(window_)) Send(SB_ENDSCROLL);
    // Painted now: the owner may stop the bar's drawing as soon as the click is over.
    if (IsWindow(window_)) {
        Redraw();
        UpdateWindow(window_);
    }
}

// `grabbed` is the distance from the thumb's start to the pointer, kept throughout so the thumb
// does not jump. Gripped at 105 with its start at 99, it is 6; a pointer at 125 then asks for a
// thumb at 119.
void ScrollBar::TrackThumb(int grabbed) {
    draggingThumb_ = true;
    shownPosition_ = values_.position;
    values_.trackPosition = values_.position;
    RunTrackingLoop(MSGF_SCROLLBAR, [&](const MSG& message) {
        // Tested before anything else, because the parent may have destroyed the bar while
        // answering the last code.
        if (!IsWindow(window_)) return Tracked::Done;
        if (message.message == WM_LBUTTONUP) return Tracked::Done;
        if (message.message != WM_MOUSEMOVE) return Tracked::Passed;
        const int position = PositionAt(Along(message.pt) - grabbed);
        // Several pixels can map to one position; moves within it cause no redraw and no message.
        if (position == values_.trackPosition) return Tracked::Taken;
        // Stored before the send, so a parent that asks for SIF_TRACKPOS in its handler gets the
        // new value.
        values_.trackPosition = position;
        shownPosition_ = position;
        Redraw();
        Send(SB_THUMBTRACK, position);
        return Tracked::Taken;
    });
    // Sent even if the thumb never moved, then with the position it started from.
    if (IsWindow(window_)) Send(SB_THUMBPOSITION, values_.trackPosition);
}

// A page area repeats only while the pointer stays in it as the thumb comes nearer.
void ScrollBar::TrackRepeating(Part part) {
    pressed_ = part;
    Redraw();
    Send(CodeOf(part));
    SetTimer(window_, kRepeatTimer, kRepeatDelay, nullptr);
    // The timer may fire before the first mouse move, so the pointer needs a real position from
    // the start.
    POINT pointer{};
    GetCursorPos(&pointer);
    RunTrackingLoop(MSGF_SCROLLBAR, [&](const MSG& message) {
        if (!IsWindow(window_)) return Tracked::Done;
        switch (message.message) {
            case WM_LBUTTONUP:
                return Tracked::Done;
            case WM_MOUSEMOVE: {
                pointer = message.pt;
                // Off the part, the pushed look goes but the timer runs on, so coming back resumes
                // the repeat.
                const Part now = HitTest(Along(pointer)) == part ? part : Part::None;
                if (now != pressed_) {
                    pressed_ = now;
                    Redraw();
                }
                return Tracked::Taken;
            }
            case WM_TIMER:
                if (message.hwnd != window_ || message.wParam != kRepeatTimer)
                    return Tracked::Passed;
                // Setting a timer with the same id replaces it, which turns the first long delay
                // into the steady rate.
                SetTimer(window_, kRepeatTimer, kRepeatRate, nullptr);
                if (HitTest(Along(pointer)) == part) Send(CodeOf(part));
                return Tracked::Taken;
            default:
                return Tracked::Passed;
        }
    });
}

// The single way in for new values. Answers the position after clamping, which may differ from the
// one asked for.
LRESULT ScrollBar::SetValues(const SCROLLINFO& info, bool redraw) {
    values_.Apply(info);
    if (!draggingThumb_) shownPosition_ = values_.position;
    if (redraw) Redraw();
    return values_.position;
}

// Both pairs of arrow keys work whatever the bar's direction.
void ScrollBar::KeyScroll(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            return Send(SB_LINEUP);
        case VK_RIGHT:
        case VK_DOWN:
            return Send(SB_LINEDOWN);
        case VK_PRIOR:
            return Send(SB_PAGEUP);
        case VK_NEXT:
            return Send(SB_PAGEDOWN);
        case VK_HOME:
            return Send(SB_TOP);
        case VK_END:
            return Send(SB_BOTTOM);
        default:
            return;
    }
}

LRESULT ScrollBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_GETDLGCODE:
            // Keeps a dialog from using the arrow keys to move the focus.
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair comes as a double click and has to count as a press
        // too.
        case WM_LBUTTONDBLCLK:
            if (!tracking_) {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Tracking works in screen coordinates because MSG::pt, which later moves are read
                // from, is in them.
                ClientToScreen(window_, &point);
                Track(point);
            }
            return 0;
        case WM_KEYDOWN:
            KeyScroll(wParam);
            return 0;
        case WM_KEYUP:
            // The same keys as in KeyScroll, so each key that scrolls is followed by an end code.
            if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN ||
                wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
                Send(SB_ENDSCROLL);
            return 0;
        case SBM_SETSCROLLINFO: {
            const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (info == nullptr) return values_.position;
            return SetValues(*info, wParam != FALSE);
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
            if (info == nullptr) return FALSE;
            values_.Read(*info);
            return TRUE;
        }
        case SBM_SETPOS: {
            // Read first, since applying the new values overwrites it; the caller is owed the old
            // position.
            const int previous = values_.position;
            SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            SetValues(info, lParam != FALSE);
            return previous;
        }
        case SBM_GETPOS:
            return values_.position;
        case SBM_SETRANGE: {
            const int previous = values_.position;
            SCROLLINFO info{
                sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0,
                0,           0};
            SetValues(info, true);
            return previous;
        }
        case SBM_ENABLE_ARROWS: {
            const UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
            // FALSE tells the caller that nothing changed, and spares a redraw.
            if (arrows == disabledArrows_) return FALSE;
            disabledArrows_ = arrows;
            Redraw();
            return TRUE;
        }
        case SBM_GETRANGE:
            if (wParam != 0) *reinterpret_cast<int*>(wParam) = values_.minimum;
            if (lParam != 0) *reinterpret_cast<int*>(lParam) = values_.maximum;
            return 0;
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

// A stretch along the axis, as a rectangle over the bar's full thickness.
RECT ScrollBar::Span(int from, int to) const {
    RECT client;
    GetClientRect(window_, &client);
    if (Vertical()) return {client.left, from, client.right, to};
    return {from, client.top, to, client.bottom};
}

void ScrollBar::PaintArrow(HDC dc, const RECT& rect, int direction, bool pressed,
                           bool active) const {
    RECT face = rect;
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
    } else {
        face = DrawRaisedEdge(dc, rect);
    }
    // Filled before the shift below, so that only the arrow moves when pressed, not its face.
    FillWithColour(dc, face, COLOR_BTNFACE);
    if (pressed) OffsetRect(&face, 1, 1);
    DrawArrow(dc, face, direction, active ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void ScrollBar::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    // Uses the drawn position, which follows the mouse in a drag even if the parent has not set
    // it.
    const Layout layout = Measure(shownPosition_);
    HBRUSH track = AskColours(dc, WM_CTLCOLORSCROLLBAR);
    const RECT whole = Span(layout.arrow, layout.length - layout.arrow);
    FillRect(dc, &whole, track);
    // Directions go in pairs, start arrow first: 0 and 1 for a vertical bar, 2 and 3 for a
    // horizontal one.
    const int first = Vertical() ? 0 : 2;
    PaintArrow(dc, Span(0, layout.arrow), first, pressed_ == Part::StartArrow,
               ArrowEnabled(Part::StartArrow));
    PaintArrow(dc, Span(layout.length - layout.arrow, layout.length), first + 1,
               pressed_ == Part::EndArrow, ArrowEnabled(Part::EndArrow));
    if (layout.thumbShown) {
        if (pressed_ == Part::StartPage) {
            const RECT page = Span(layout.arrow, layout.thumbStart);
            FillWithColour(dc, page, COLOR_3DDKSHADOW);
        }
        if (pressed_ == Part::EndPage) {
            const RECT page =
                Span(layout.thumbStart + layout.thumbLength, layout.length - layout.arrow);
            FillWithColour(dc, page, COLOR_3DDKSHADOW);
        }
        const RECT thumb = Span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
        FillWithColour(dc, DrawRaisedEdge(dc, thumb), COLOR_BTNFACE);
    }
    EndPaint(window_, &paint);
}

}  // namespace

LRESULT SystemScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ScrollBar>(window, message, wParam, lParam);
}
