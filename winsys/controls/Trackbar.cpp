// The track bar: a thumb that slides along a channel between a minimum and a maximum,
// moved by keys, clicks in the channel and drags, reporting to its parent through
// WM_HSCROLL (WM_VSCROLL when vertical) with TB_* codes.

#include <algorithm>
#include <map>
#include <vector>

#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinGDI.h"
#include "winsys/dialogs/DialogClasses.h"

namespace {

// Odd, so that the thumb has a middle pixel with five on either side.
constexpr int kThumbBreadth = 11;  // along the channel
constexpr int kMargin = 8;         // between the ends of the channel and the window's edges
constexpr int kTickLength = 3;

// The state of one track bar, made with these defaults when its window's first message arrives.
struct Trackbar {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int lineSize = 1;
    int pageSize = 20;
    int ticFrequency = 1;
    std::vector<int> tics;  // set one by one, besides the automatic ones
    int selectionStart = 0;
    int selectionEnd = 0;
    // Set while the mouse holds the thumb; moves are then turned into positions.
    bool dragging = false;
    int dragOffset = 0;  // from the thumb's centre to the grip point
    // Set after a click beside the thumb. It moves nothing itself, but tells ButtonUp that
    // TB_ENDTRACK is still owed.
    bool paging = false;
};

// References to map entries stay valid while other bars come and go, so handlers can hold one
// until their own entry is erased.
std::map<HWND, Trackbar> gTrackbars;

bool IsVertical(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & TBS_VERT) != 0;
}

// The channel's rectangle in client coordinates: along the long side, centred across.
RECT ChannelRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    if (IsVertical(window)) {
        // The channel is four pixels thick. In a window shorter than both margins its end is held
        // at its start: a height of 10 gives 8 to 8, not 8 to 2.
        const int centre = client.right / 2;
        return {centre - 2, kMargin, centre + 2, std::max(kMargin, client.bottom - kMargin)};
    }
    const int centre = client.bottom / 2;
    return {kMargin, centre - 2, std::max(kMargin, client.right - kMargin), centre + 2};
}

// The pixel along the channel of a position.
int PixelOf(HWND window, const Trackbar& bar, int position) {
    const RECT channel = ChannelRect(window);
    const bool vertical = IsVertical(window);
    const int start = vertical ? channel.top : channel.left;
    const int length = (vertical ? channel.bottom : channel.right) - start;
    const int range = bar.maximum - bar.minimum;
    // An empty or reversed range has no scale, so everything sits at the start and the division is
    // avoided.
    if (range <= 0) return start;
    // Multiplied in 64 bits, as a wide range times the length may exceed an int. In a channel from
    // 8 to 208 with range 0 to 50, position 20 lies at 8 + 20 * 200 / 50 = 88.
    return start +
           static_cast<int>(static_cast<long long>(position - bar.minimum) * length / range);
}

// The reverse of PixelOf, rounded to the nearest position. In the same channel, pixel 89 gives (81
// * 50 + 100) / 200 = 20 and pixel 90 gives 21.
int PositionAt(HWND window, const Trackbar& bar, int pixel) {
    const RECT channel = ChannelRect(window);
    const bool vertical = IsVertical(window);
    const int start = vertical ? channel.top : channel.left;
    const int length = (vertical ? channel.bottom : channel.right) - start;
    if (length <= 0) return bar.minimum;
    const long long range = bar.maximum - bar.minimum;
    // Pixels beyond the channel count as its ends, so a drag may leave the window.
    const long long offset = std::clamp(pixel - start, 0, length);
    return bar.minimum + static_cast<int>((offset * range + length / 2) / length);
}

// Centred on the position's pixel: at 88 it runs from 83 up to but not including 94, which makes
// 11 pixels. Across, it stays two pixels inside the window.
RECT ThumbRect(HWND window, const Trackbar& bar) {
    RECT client;
    GetClientRect(window, &client);
    const int at = PixelOf(window, bar, bar.position);
    if (IsVertical(window))
        return {2, at - kThumbBreadth / 2, client.right - 2, at + kThumbBreadth / 2 + 1};
    return {at - kThumbBreadth / 2, 2, at + kThumbBreadth / 2 + 1, client.bottom - 2};
}

int Clamp(const Trackbar& bar, int position) {
    // std::clamp needs its bounds in order. Setting the limits one at a time can leave the minimum
    // above the maximum, and then every position becomes the minimum.
    return std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum));
}

// `redraw` is the flag that the caller of a TBM_ message passes in wParam.
void Redraw(HWND window, BOOL redraw) {
    if (redraw) InvalidateRect(window, nullptr, TRUE);
}

void Notify(HWND window, WORD code, int position) {
    // Only these two codes carry the position, cut to 16 bits; for the others the parent has to
    // ask with TBM_GETPOS.
    const bool keepsPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    const WPARAM wParam = MAKEWPARAM(code, keepsPosition ? static_cast<WORD>(position) : 0);
    SendMessageA(GetParent(window), IsVertical(window) ? WM_VSCROLL : WM_HSCROLL, wParam,
                 reinterpret_cast<LPARAM>(window));
}

// Moves the thumb and tells the parent, when the position changes or the code says it
// ended somewhere.
void MoveThumb(HWND window, Trackbar& bar, int position, WORD code) {
    position = Clamp(bar, position);
    if (position != bar.position) {
        // Stored before the parent is told, so a TBM_GETPOS from its handler already gets the new
        // value.
        bar.position = position;
        InvalidateRect(window, nullptr, TRUE);
    }
    // Sent even when clamping left the thumb in place: the right arrow key at the maximum still
    // reports TB_LINEDOWN.
    Notify(window, code, bar.position);
}

// Left and up lower the position in both directions of the bar. Steps may overshoot, as MoveThumb
// clamps them: 95 plus a page of 20 ends at 100 in the default range.
void KeyDown(HWND window, Trackbar& bar, WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            MoveThumb(window, bar, bar.position - bar.lineSize, TB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveThumb(window, bar, bar.position + bar.lineSize, TB_LINEDOWN);
            break;
        case VK_PRIOR:
            MoveThumb(window, bar, bar.position - bar.pageSize, TB_PAGEUP);
            break;
        case VK_NEXT:
            MoveThumb(window, bar, bar.position + bar.pageSize, TB_PAGEDOWN);
            break;
        case VK_HOME:
            MoveThumb(window, bar, bar.minimum, TB_TOP);
            break;
        case VK_END:
            MoveThumb(window, bar, bar.maximum, TB_BOTTOM);
            break;
        default:
            return;
    }
}

// Must list the same keys as KeyDown, so that a release reports TB_ENDTRACK just for keys that
// move the thumb.
bool IsMovingKey(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR ||
           key == VK_NEXT || key == VK_HOME || key == VK_END;
}

int Along(HWND window, LPARAM point) {
    return IsVertical(window) ? GET_Y_LPARAM(point) : GET_X_LPARAM(point);
}

void ButtonDown(HWND window, Trackbar& bar, LPARAM point) {
    SetFocus(window);
    // Taken for both kinds of press, so the release arrives here even if the pointer has left the
    // window.
    SetCapture(window);
    const RECT thumb = ThumbRect(window, bar);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (PtInRect(&thumb, at)) {
        bar.dragging = true;
        // Keeps the grip point under the pointer. A press at 91 on a thumb centred at 88 stores 3,
        // and later moves subtract it before asking for a position.
        bar.dragOffset = Along(window, point) - PixelOf(window, bar, bar.position);
        return;
    }
    // A click beside the thumb moves it a page toward the click.
    bar.paging = true;
    // Measured from the thumb's centre. This branch is also reached by a click level with the
    // thumb but outside its two-pixel inset.
    const bool before = Along(window, point) < PixelOf(window, bar, bar.position);
    if (before)
        MoveThumb(window, bar, bar.position - bar.pageSize, TB_PAGEUP);
    else
        MoveThumb(window, bar, bar.position + bar.pageSize, TB_PAGEDOWN);
}

// The state is settled before the parent hears of it: its answer may destroy the bar.
void ButtonUp(HWND window, Trackbar& bar) {
    // A release without a press on this bar, or after the capture was lost, reports nothing.
    if (!bar.dragging && !bar.paging) return;
    // Copied first, because the flag is cleared just below and the entry itself may be gone after
    // a notification.
    const bool dragged = bar.dragging;
    const int position = bar.position;
    bar.dragging = bar.paging = false;
    // Losing the capture sends WM_CAPTURECHANGED to this window at once, which finds the flags
    // already cleared.
    ReleaseCapture();
    if (dragged) Notify(window, TB_THUMBPOSITION, position);
    // The window may have been destroyed by the answer to TB_THUMBPOSITION.
    if (IsWindow(window)) Notify(window, TB_ENDTRACK, position);
}

int TicCount(const Trackbar& bar, DWORD style) {
    if (style & TBS_NOTICKS) return 0;
    int automatic = 0;
    // A frequency of zero would never let the loop end.
    if ((style & TBS_AUTOTICKS) && bar.ticFrequency > 0)
        for (int at = bar.minimum + bar.ticFrequency; at < bar.maximum; at += bar.ticFrequency)
            ++automatic;
    // The two end ticks are counted apart, as the loop leaves both out: range 0 to 100 with
    // frequency 20 gives 20, 40, 60 and 80, so 6 in all.
    return 2 + automatic + static_cast<int>(bar.tics.size());
}

void DrawTick(HDC dc, bool vertical, int at, int across) {
    if (vertical) {
        MoveToEx(dc, across, at, nullptr);
        // LineTo leaves out its end point, so a tick is exactly kTickLength pixels long.
        LineTo(dc, across + kTickLength, at);
    } else {
        MoveToEx(dc, at, across, nullptr);
        LineTo(dc, at, across + kTickLength);
    }
}

// Painted from back to front: channel, selection, ticks, thumb, focus rectangle. The thumb
// therefore covers what lies under it.
void Paint(HWND window, const Trackbar& bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const bool vertical = IsVertical(window);
    RECT channel = ChannelRect(window);
    FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &channel, GetSysColorBrush(COLOR_BTNSHADOW));
    if ((style & TBS_ENABLESELRANGE) && bar.selectionEnd > bar.selectionStart) {
        RECT selection = channel;
        (vertical ? selection.top : selection.left) = PixelOf(window, bar, bar.selectionStart);
        (vertical ? selection.bottom : selection.right) = PixelOf(window, bar, bar.selectionEnd);
        FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if ((style & TBS_NOTICKS) == 0) {
        RECT client;
        GetClientRect(window, &client);
        // Ticks stand along the bottom or right edge, one pixel away from it.
        const int across = (vertical ? client.right : client.bottom) - kTickLength - 1;
        // Follows the same rules as TicCount; a change to one needs the same change in the other,
        // or the reported number no longer matches what is drawn.
        std::vector<int> marks = {bar.minimum, bar.maximum};
        if ((style & TBS_AUTOTICKS) && bar.ticFrequency > 0)
            for (int at = bar.minimum + bar.ticFrequency; at < bar.maximum; at += bar.ticFrequency)
                marks.push_back(at);
        marks.insert(marks.end(), bar.tics.begin(), bar.tics.end());
        HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
        for (int mark : marks) DrawTick(dc, vertical, PixelOf(window, bar, mark), across);
        SelectObject(dc, previous);
    }
    if ((style & TBS_NOTHUMB) == 0) {
        RECT thumb = ThumbRect(window, bar);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &thumb, GetSysColorBrush(COLOR_BTNTEXT));
    }
    if (GetFocus() == window) {
        RECT client;
        GetClientRect(window, &client);
        DrawFocusRect(dc, &client);
    }
    EndPaint(window, &paint);
}

LRESULT Message(HWND window, Trackbar& bar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TBM_GETPOS:
            return bar.position;
        case TBM_GETRANGEMIN:
            return bar.minimum;
        case TBM_GETRANGEMAX:
            return bar.maximum;
        case TBM_SETPOS:
            // The parent is not told about positions set by message, only about those made by
            // mouse or keys.
            bar.position = Clamp(bar, static_cast<int>(lParam));
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETRANGE:
            // Both limits come as signed 16-bit halves, minimum in the low word. Wider limits need
            // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
            bar.minimum = GET_X_LPARAM(lParam);
            bar.maximum = GET_Y_LPARAM(lParam);
            bar.position = Clamp(bar, bar.position);
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETRANGEMIN:
        case TBM_SETRANGEMAX:
            (message == TBM_SETRANGEMIN ? bar.minimum : bar.maximum) = static_cast<int>(lParam);
            // A narrower range may have left the position outside it.
            bar.position = Clamp(bar, bar.position);
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETTIC:
            // Ticks outside the current range are refused; those already set stay when the range
            // changes later.
            if (lParam < bar.minimum || lParam > bar.maximum) return FALSE;
            bar.tics.push_back(static_cast<int>(lParam));
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        case TBM_GETTIC:
            // The index counts only ticks set one by one, in the order they were added, not the
            // end or automatic ones.
            return wParam < bar.tics.size() ? bar.tics[wParam] : -1;
        case TBM_CLEARTICS:
            bar.tics.clear();
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_GETNUMTICS:
            return TicCount(bar, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)));
        case TBM_SETTICFREQ:
            bar.ticFrequency = static_cast<int>(wParam);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case TBM_SETPAGESIZE:
        case TBM_SETLINESIZE: {
            // One reference serves both messages, and the caller gets the previous size back.
            int& size = message == TBM_SETPAGESIZE ? bar.pageSize : bar.lineSize;
            const int previous = size;
            size = static_cast<int>(lParam);
            return previous;
        }
        case TBM_GETPAGESIZE:
            return bar.pageSize;
        case TBM_GETLINESIZE:
            return bar.lineSize;
        case TBM_SETSEL:
            bar.selectionStart = GET_X_LPARAM(lParam);
            bar.selectionEnd = GET_Y_LPARAM(lParam);
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETSELSTART:
        case TBM_SETSELEND:
            (message == TBM_SETSELSTART ? bar.selectionStart : bar.selectionEnd) =
                static_cast<int>(lParam);
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_GETSELSTART:
            return bar.selectionStart;
        case TBM_GETSELEND:
            return bar.selectionEnd;
        case TBM_CLEARSEL:
            bar.selectionStart = bar.selectionEnd = 0;
            Redraw(window, static_cast<BOOL>(wParam));
            return 0;
        case TBM_GETTHUMBRECT:
        case TBM_GETCHANNELRECT:
            // A null pointer is skipped, so nothing is written.
            if (lParam != 0)
                *reinterpret_cast<RECT*>(lParam) =
                    message == TBM_GETTHUMBRECT ? ThumbRect(window, bar) : ChannelRect(window);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            KeyDown(window, bar, wParam);
            return 0;
        case WM_KEYUP:
            if (IsMovingKey(wParam)) Notify(window, TB_ENDTRACK, bar.position);
            return 0;
        case WM_LBUTTONDOWN:
            ButtonDown(window, bar, lParam);
            return 0;
        case WM_MOUSEMOVE:
            // After a click in the channel the flag is not set, so moving the mouse then does
            // nothing.
            if (bar.dragging)
                MoveThumb(window, bar,
                          PositionAt(window, bar, Along(window, lParam) - bar.dragOffset),
                          TB_THUMBTRACK);
            return 0;
        case WM_LBUTTONUP:
            ButtonUp(window, bar);
            return 0;
        case WM_CAPTURECHANGED:
            // When another window takes the capture the drag ends without a word to the parent,
            // and the thumb stays where it was last moved.
            bar.dragging = bar.paging = false;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus rectangle has to appear or vanish.
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            Paint(window, bar);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The last message a window gets. Erasing the entry here keeps a later window with the same
    // handle from inheriting old state.
    if (message == WM_NCDESTROY) {
        gTrackbars.erase(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The subscript creates the entry if there is none, so no message needs to come first.
    return Message(window, gTrackbars[window], message, wParam, lParam);
}
