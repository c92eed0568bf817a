/*
 * Runs the mouse tracking of a palette's hand-drawn frame, from press through moves to release.
 * Press records the hit code in trackedHit_ and starts either a drag, a box press or the system
 * menu. Drags and box presses take the mouse capture, and TrackMove and TrackRelease ignore the
 * mouse unless this window still holds it. During a drag the window stays put and an inverted
 * outline on the screen follows dragRect_; EndDrag applies the final rectangle in one step. The
 * outline is erased by drawing it again, so dragRect_ must not change between the two drawings.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "platform/palettes/RWinFloatingWindow.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "platform/toolbox/ToolboxTime.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/SystemMenus.h"
#include "platform/windowprocs/WindowObjects.h"
#include "platform/windows/RWinWindowIterator.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"

namespace {

// Both spans are compared with differences of ReadTickCount values. The subtraction is unsigned,
// so it stays right when the counter wraps.
constexpr uint32_t kDoublePressTicks = 60;
constexpr uint32_t kMenuCloseTicks = 10;
constexpr int16_t kSnapDistance = 16;

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// Relies on the eight sizing codes being consecutive, HTLEFT (10) up to HTBOTTOMRIGHT (17).
bool IsSizingHit(LRESULT hit) {
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
}

// The screen less the taskbar; empty without a taskbar.
RECT WorkArea() {
    HWND taskbar = FindTaskbarWindow();
    if (taskbar == nullptr) return {};
    RECT bar{};
    GetWindowRect(taskbar, &bar);
    return WorkAreaBesideTaskbar(
        {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, bar);
}

struct OtherWindow {
    RNativeWindowOwner* self;
};

// Filter for the window iterator: leaves out the palette being moved, which would otherwise snap
// to its own old position.
bool IsOtherWindow(RNativeWindowOwner* window, void* data) {
    return window != static_cast<OtherWindow*>(data)->self;
}

}  // namespace

// PATINVERT combines the brush with the screen by exclusive or, so a second call with the same
// dragRect_ restores the pixels. The thickness is at least 3 pixels, even when the border sizes
// are 0.
void RWinFloatingWindow::DrawOutline() const {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return;
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    const RECT& r = dragRect_;
    const int side = 3 * std::max<int>(1, borderWidth_);
    const int band = 3 * std::max<int>(1, borderHeight_);
    PatBlt(dc, r.left, r.top, Width(r), band, PATINVERT);
    PatBlt(dc, r.left, r.bottom - band, Width(r), band, PATINVERT);
    // The side strips start below the top band and stop above the bottom one. Overlapping corners
    // would be inverted twice and vanish.
    PatBlt(dc, r.left, r.top + band, side, Height(r) - 2 * band, PATINVERT);
    PatBlt(dc, r.right - side, r.top + band, side, Height(r) - 2 * band, PATINVERT);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
}

// BoxRect answers in window coordinates, so the box is shifted to the screen first. It depends on
// trackedHit_, which must not be cleared before this call.
bool RWinFloatingWindow::IsOverBox(POINT screenPoint) const {
    RECT box = BoxRect(trackedHit_);
    RECT window{};
    GetWindowRect(GetHandle(), &window);
    OffsetRect(&box, window.left, window.top);
    return PtInRect(&box, screenPoint) != FALSE;
}

void RWinFloatingWindow::Press(LRESULT hit, POINT screenPoint) {
    if (!frameActive_) return;
    const uint32_t now = ReadTickCount();
    // trackedHit_ outlives a caption or sizing drag and the menu, so a second press on the same
    // part can be recognised here. With the last press at tick 1000, one at 1045 counts as double
    // (45 < 60) and one at 1060 does not. A double press never starts another drag; on the menu
    // box it closes a palette that has a close box.
    if (trackedHit_ != 0 && hit == trackedHit_) {
        if (now - lastPressTime_ < kDoublePressTicks) {
            if (hit == HTSYSMENU && spec_.hasCloseBox) Close();
            return;
        }
        // A press on the box just after its menu closed is swallowed, so that clicking the box to
        // dismiss the menu does not open it again.
        if (hit == HTSYSMENU && now - GetFloatMenuCloseTime() < kMenuCloseTicks) return;
    }
    lastPressTime_ = now;
    trackedHit_ = hit;
    HWND window = GetHandle();
    if (hit == HTCAPTION || IsSizingHit(hit)) {
        // While the application is inactive the press merely activates the frame window; no drag
        // begins and no capture is taken.
        if (!IsApplicationActive()) {
            if (HWND frame = GetFrameWindow()) SetActiveWindow(frame);
            return;
        }
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        anchor_ = current_ = screenPoint;
        dragging_ = true;
        // startRect_ keeps the rectangle as it was at the press, and each move is computed from
        // it. dragRect_ must be set before the first DrawOutline.
        GetWindowRect(window, &dragRect_);
        startRect_ = dragRect_;
        DrawOutline();
        SetCapture(window);
        return;
    }
    if (hit == HTSYSMENU && spec_.hasCloseBox) {
        ShowMenuFromBox();
        return;
    }
    if (hit == HTMAXBUTTON || hit == HTCLOSE) {
        SetCapture(window);
        boxPressed_ = true;
        pressedLook_ = true;
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    // Nothing was started, so the hit is forgotten and the next press cannot count as a double
    // one.
    trackedHit_ = 0;
}

bool RWinFloatingWindow::TakesCaptionPresses() const {
    return GetOwner() != nullptr && GetOwner()->TakesCaptionPresses();
}

void RWinFloatingWindow::HandCaptionPress(UINT message, POINT screenPoint) {
    POINT client = screenPoint;
    // A point 10 pixels above the client area gives y = -10, stored as the word 0xFFF6; a receiver
    // must read it back as a signed value.
    ScreenToClient(GetHandle(), &client);
    // The caption lies above the client area: the point's v is negative there.
    PostMessageA(GetHandle(), message, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

void RWinFloatingWindow::ShowMenuFromBox() {
    HWND window = GetHandle();
    pressedLook_ = true;
    menuShown_ = true;
    // RDW_UPDATENOW paints the pressed box at once, before the menu appears.
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT box = BoxRect(HTSYSMENU);
    RECT outer{};
    GetWindowRect(window, &outer);
    OffsetRect(&box, outer.left, outer.top);
    ShowSystemMenuAt({box.left + 1, box.bottom - 1});
    // Taken after the menu call has returned; Press measures its short dead time from this tick.
    SetFloatMenuCloseTime(ReadTickCount());
    pressedLook_ = false;
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void RWinFloatingWindow::ShowSystemMenuAt(POINT screenPoint) {
    HWND window = GetHandle();
    int16_t menuID = -1;
    RWindow* object = nullptr;
    GetWindowMenuID(window, &menuID, &object);
    HMENU menu = GetSystemMenu();
    if (menu == nullptr) return;
    // A failure is held back until the menu has been released, then raised again, so the menu is
    // not leaked.
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { ShowWindowMenuAt(window, menuID, menu, screenPoint); });
    ReleaseSystemMenu(menu);
    if (failure) RaiseFailure(failure->code, failure->message);
}

// Moves the dragged edges of startRect_, turns the result into a content size, lets the toolbox
// client adjust that, clamps it to the window's limits and adds the frame again. With frameWidth_
// 4, a 208 pixel wide palette has 200 of content; dragging its right edge by 30 proposes 230.
RECT RWinFloatingWindow::SizedRect(int dx, int dy) const {
    RECT rect = startRect_;
    const LRESULT hit = trackedHit_;
    const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    if (left) rect.left += dx;
    if (right) rect.right += dx;
    if (top) rect.top += dy;
    if (bottom) rect.bottom += dy;
    ShortPoint content{WrapShort(Width(rect) - 2 * frameWidth_),
                       WrapShort(Height(rect) - captionHeight_ - 2 * frameHeight_)};
    if (RWindow* object = FindWindowObject(GetHandle()))
        GetToolboxClient().FitWindowContentSize(object, &content);
    MINMAXINFO limits{};
    // The system's largest tracking size stands unless the window's own WM_GETMINMAXINFO handling
    // changes it.
    limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageA(GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // std::clamp requires the lower bound not to exceed the upper, hence the inner max when the
    // window reports a maximum below its minimum.
    const int width = std::clamp<int>(content.h, limits.ptMinTrackSize.x,
                                      std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x)) +
                      2 * frameWidth_;
    const int height = std::clamp<int>(content.v, limits.ptMinTrackSize.y,
                                       std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y)) +
                       captionHeight_ + 2 * frameHeight_;
    // Fitting can change both dimensions, so the rectangle is rebuilt from an edge that stays:
    // dragging the left edge keeps the right one, dragging the right edge keeps the left.
    if (hit == HTLEFT) {
        rect.left = rect.right - width;
        rect.bottom = rect.top + height;
    } else if (hit == HTRIGHT) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    } else if (top) {
        rect.top = rect.bottom - height;
        rect.right = rect.left + width;
    } else {
        rect.bottom = rect.top + height;
        rect.right = rect.left + width;
    }
    return rect;
}

void RWinFloatingWindow::SnapMovedRect(RECT* rect) const {
    const RECT area = WorkArea();
    // Without a taskbar the area is empty and this step is skipped.
    if (!IsRectEmpty(&area)) KeepInWorkArea(area, rect);
    ShortRect moved;
    RectToShortRect(*rect, &moved);
    OtherWindow other{GetOwner()};
    RWinWindowIterator windows(IsOtherWindow, &other);
    std::vector<ShortRect> targets;
    ShortRect target;
    while (windows.Next(&target)) targets.push_back(target);
    // The last one is the frame's client area; the screen follows. Palettes are met from
    // outside, the areas from inside.
    ShortRect screen;
    GetScreenRect(&screen);
    targets.push_back(screen);
    // Needs the iterator to have delivered at least the client area. Two palettes, the client area
    // and the screen make four targets: indexes 0 and 1 snap with 16, indexes 2 and 3 with -16.
    // Each snap works on the result of the previous one.
    const size_t palettes = targets.size() - 2;
    for (size_t i = 0; i < targets.size(); ++i)
        moved.SnapToEdges(targets[i], i < palettes ? kSnapDistance : -kSnapDistance);
    ShortRectToRect(moved, rect);
}

void RWinFloatingWindow::MoveOutline(POINT current) {
    current_ = current;
    // Offsets run from the press point, not from the last move, so snapping and size fitting do
    // not add up over a drag.
    const int dx = current.x - anchor_.x;
    const int dy = current.y - anchor_.y;
    RECT rect = startRect_;
    if (trackedHit_ == HTCAPTION) {
        OffsetRect(&rect, dx, dy);
        SnapMovedRect(&rect);
    } else {
        rect = SizedRect(dx, dy);
    }
    // Erases the old outline while dragRect_ still holds it; only then is the new rectangle stored
    // and drawn.
    DrawOutline();
    dragRect_ = rect;
    DrawOutline();
}

// Returns true when the move belonged to a drag or a box press. The box repaints only when the
// pointer crosses its edge, not on each move.
bool RWinFloatingWindow::TrackMove(POINT screenPoint) {
    if (trackedHit_ == 0 || GetCapture() != GetHandle()) return false;
    if (dragging_) {
        if (screenPoint.x != current_.x || screenPoint.y != current_.y) MoveOutline(screenPoint);
        return true;
    }
    if (!boxPressed_) return false;
    const bool over = IsOverBox(screenPoint);
    if (over != pressedLook_) {
        pressedLook_ = over;
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return true;
}

void RWinFloatingWindow::EndDrag() {
    HWND window = GetHandle();
    // Erases the outline before the window moves and repaints underneath it; afterwards the
    // inversion would leave traces.
    DrawOutline();
    // A palette sized by hand no longer counts as zoomed.
    if (trackedHit_ != HTCAPTION) zoomed_ = false;
    dragging_ = false;
    RECT old{};
    GetWindowRect(window, &old);
    const RECT now = dragRect_;
    HWND parent = GetParent(window);
    POINT origin{now.left, now.top};
    // SetWindowPos takes a child's position in its parent's client coordinates, while dragRect_ is
    // in screen coordinates.
    if (parent != nullptr && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0)
        ScreenToClient(parent, &origin);
    // Moves without redrawing; the code below chooses what to repaint.
    SetWindowPos(window, nullptr, origin.x, origin.y, Width(now), Height(now),
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
    if (old.left == now.left && old.top == now.top) {
        // Only the strips between the old and the new right and bottom edges.
        if (Width(old) != Width(now)) {
            const RECT strip{std::min(Width(old), Width(now)), 0, std::max(Width(old), Width(now)),
                             std::max(Height(old), Height(now))};
            RedrawWindow(window, &strip, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        if (Height(old) != Height(now)) {
            const RECT strip{0, std::min(Height(old), Height(now)),
                             std::max(Width(old), Width(now)), std::max(Height(old), Height(now))};
            RedrawWindow(window, &strip, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        return;
    }
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (parent != nullptr) {
        // The parent must repaint the place the palette left, so the old screen rectangle is
        // mapped to the parent's coordinates.
        RECT uncovered = old;
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&uncovered), 2);
        ::InvalidateRect(parent, &uncovered, FALSE);
    }
}

void RWinFloatingWindow::EndBoxPress(POINT screenPoint) {
    const LRESULT hit = trackedHit_;
    // Tested before trackedHit_ is cleared, since IsOverBox reads it. The state is reset and
    // repainted before acting, because Close sends WM_CLOSE at once and the window may be gone
    // when it returns.
    const bool over = IsOverBox(screenPoint);
    boxPressed_ = false;
    pressedLook_ = false;
    trackedHit_ = 0;
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    // Releasing the button away from the box cancels the press.
    if (!over) return;
    if (hit == HTSYSMENU && spec_.hasCloseBox && !spec_.floatable) Close();
    if (hit == HTMAXBUTTON) ToggleZoom();
    if (hit == HTCLOSE && spec_.hasCloseBox) Close();
}

bool RWinFloatingWindow::TrackRelease(POINT screenPoint) {
    if (trackedHit_ == 0 || GetCapture() != GetHandle()) return false;
    ReleaseCapture();
    if (dragging_) {
        EndDrag();
        return true;
    }
    if (!boxPressed_) return false;
    EndBoxPress(screenPoint);
    return true;
}
