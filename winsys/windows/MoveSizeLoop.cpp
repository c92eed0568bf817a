#include "winsys/windows/MoveSizeLoop.h"

#include <algorithm>

#include "winsys/painting/HostAccess.h"
#include "winsys/windows/Positioning.h"

namespace {

// How far one arrow key moves the tracked point.
constexpr int kKeyStep = 8;

// Which sides of the rectangle follow the tracked point.
struct Sides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

constexpr Sides kMoveSides{true, true, true, true};

Sides SidesOfEdge(WPARAM edge) {
    switch (edge) {
        case WMSZ_LEFT:
            return {true, false, false, false};
        case WMSZ_RIGHT:
            return {false, false, true, false};
        case WMSZ_TOP:
            return {false, true, false, false};
        case WMSZ_TOPLEFT:
            return {true, true, false, false};
        case WMSZ_TOPRIGHT:
            return {false, true, true, false};
        case WMSZ_BOTTOM:
            return {false, false, false, true};
        case WMSZ_BOTTOMLEFT:
            return {true, false, false, true};
        case WMSZ_BOTTOMRIGHT:
            return {false, false, true, true};
        default:
            return {};
    }
}

WPARAM EdgeOfArrow(WPARAM key) {
    switch (key) {
        case VK_LEFT:
            return WMSZ_LEFT;
        case VK_RIGHT:
            return WMSZ_RIGHT;
        case VK_UP:
            return WMSZ_TOP;
        case VK_DOWN:
            return WMSZ_BOTTOM;
        default:
            return 0;
    }
}

bool IsArrow(WPARAM key) {
    return EdgeOfArrow(key) != 0;
}

POINT ArrowStep(WPARAM key) {
    switch (key) {
        case VK_LEFT:
            return {-kKeyStep, 0};
        case VK_RIGHT:
            return {kKeyStep, 0};
        case VK_UP:
            return {0, -kKeyStep};
        default:
            return {0, kKeyStep};
    }
}

bool IsMouseInput(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_MOUSEWHEEL;
}

bool IsKeyInput(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// One run of the loop: the window's rectangle on the screen when it started, and the point
// the rectangle's moving sides follow.
class MoveSize {
public:
    MoveSize(HWND window, WPARAM command)
        : window_(window),
          moving_((command & 0xFFF0) == SC_MOVE),
          edge_(moving_ ? 0 : command & 0x000F),
          sides_(moving_ ? kMoveSides : SidesOfEdge(edge_)),
          limits_(QueryMinMaxInfo(window)) {
        GetWindowRect(window, &start_);
        GetCursorPos(&anchor_);
        point_ = anchor_;
    }

    void Run() {
        SetCapture(window_);
        SendMessageA(window_, WM_ENTERSIZEMOVE, 0, 0);
        bool cancelled = false;
        MSG message{};
        for (;;) {
            const BOOL got = GetMessageA(&message, nullptr, 0, 0);
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            if (got <= 0) break;
            if (TakeInput(message, cancelled)) break;
            if (GetCapture() != window_) break;
        }
        if (cancelled) Place(start_);
        if (GetCapture() == window_) ReleaseCapture();
        SendMessageA(window_, WM_EXITSIZEMOVE, 0, 0);
    }

private:
    // Handles one message; true when it ends the loop. Input is the loop's own; the rest
    // (paint, timers, posted messages) goes to its windows as usual.
    bool TakeInput(const MSG& message, bool& cancelled) {
        if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE) {
            Follow(message.pt);
            return false;
        }
        if (message.message == WM_LBUTTONUP || message.message == WM_NCLBUTTONUP) {
            Follow(message.pt);
            return true;
        }
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
            return TakeKey(message.wParam, cancelled);
        if (IsMouseInput(message.message) || IsKeyInput(message.message)) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        return false;
    }

    bool TakeKey(WPARAM key, bool& cancelled) {
        if (key == VK_ESCAPE) cancelled = true;
        if (key == VK_ESCAPE || key == VK_RETURN) return true;
        if (!IsArrow(key)) return false;
        if (!moving_ && edge_ == 0) {
            edge_ = EdgeOfArrow(key);
            sides_ = SidesOfEdge(edge_);
        }
        const POINT step = ArrowStep(key);
        Follow({point_.x + step.x, point_.y + step.y});
        return false;
    }

    // The starting rectangle with its moving sides carried by the point's offset, kept
    // within the window's tracking sizes; the window may still change it. A point that did
    // not move changes nothing.
    void Follow(POINT point) {
        if (point.x == point_.x && point.y == point_.y) return;
        point_ = point;
        const LONG dx = point.x - anchor_.x;
        const LONG dy = point.y - anchor_.y;
        RECT proposed = start_;
        if (sides_.left) proposed.left += dx;
        if (sides_.right) proposed.right += dx;
        if (sides_.top) proposed.top += dy;
        if (sides_.bottom) proposed.bottom += dy;
        if (!moving_) KeepWithinTrackSizes(proposed);
        SendMessageA(window_, moving_ ? WM_MOVING : WM_SIZING, edge_,
                     reinterpret_cast<LPARAM>(&proposed));
        Place(proposed);
    }

    // A side that would make the window too small or too large stops where the limit is.
    void KeepWithinTrackSizes(RECT& rect) const {
        const LONG width = std::clamp(rect.right - rect.left, limits_.ptMinTrackSize.x,
                                      std::max(limits_.ptMinTrackSize.x, limits_.ptMaxTrackSize.x));
        const LONG height =
            std::clamp(rect.bottom - rect.top, limits_.ptMinTrackSize.y,
                       std::max(limits_.ptMinTrackSize.y, limits_.ptMaxTrackSize.y));
        if (sides_.left)
            rect.left = rect.right - width;
        else
            rect.right = rect.left + width;
        if (sides_.top)
            rect.top = rect.bottom - height;
        else
            rect.bottom = rect.top + height;
    }

    // Places the window at the screen rectangle; a child's place is in its parent's client
    // coordinates.
    void Place(RECT rect) const {
        if ((GetWindowLongA(window_, GWL_STYLE) & WS_CHILD) != 0)
            MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&rect), 2);
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (moving_) flags |= SWP_NOSIZE;
        SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, flags);
    }

    HWND window_;
    bool moving_;
    WPARAM edge_;
    Sides sides_;
    MINMAXINFO limits_;
    RECT start_{};
    POINT anchor_{};
    POINT point_{};
};

// The hit code of a press that started the command; 0 from the keyboard.
LRESULT HitOfCommand(WPARAM command) {
    const auto low = static_cast<LRESULT>(command & 0x000F);
    if (low == 0) return 0;
    return (command & 0xFFF0) == SC_MOVE ? HTCAPTION
                                         : HTLEFT + low - static_cast<LRESULT>(WMSZ_LEFT);
}

}  // namespace

WPARAM MoveSizeCommandForHit(LRESULT hit) {
    if (hit == HTCAPTION) return SC_MOVE | static_cast<WPARAM>(HTCAPTION);
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT);
    return 0;
}

void RunMoveSizeLoop(HWND window, WPARAM command) {
    if (IsIconic(window) || IsZoomed(window) || !IsWindowVisible(window)) return;
    // A top-level window that a window manager places is dragged by the manager.
    const LRESULT hit = HitOfCommand(command);
    if (hit != 0 && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0 &&
        CurrentHost().BeginMoveOrSize(window, hit))
        return;
    MoveSize(window, command).Run();
}
