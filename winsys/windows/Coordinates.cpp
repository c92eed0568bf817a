/*
 * Converts points between client and screen coordinates and finds the window under a point. The
 * conversions add or subtract a client origin that is looked up anew on each call, and they fail
 * when the window has no record. The two searches differ: HitWindow takes a screen point, walks
 * down from the desktop's children and asks candidates through WM_NCHITTEST, while
 * ChildWindowFromPointEx takes a client point, sends no message and looks at one level of
 * children.
 */
#include "winsys/input/Input.h"
#include "winsys/windows/WindowRecords.h"

namespace {

LPARAM PackPoint(POINT point) {
    // Each coordinate keeps its low 16 bits, so -5 travels as 0xFFFB and GET_X_LPARAM sign-extends
    // it back to -5.
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The origin of a window's client area on the screen; the desktop (null) is the screen.
bool ScreenOrigin(HWND window, POINT& origin) {
    if (window == nullptr || window == GetDesktopWindow()) {
        origin = {0, 0};
        return true;
    }
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return false;
    origin = ClientOriginOnScreen(*record);
    return true;
}

bool Hits(HWND window, POINT point, LRESULT& hit) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) return false;
    RECT rect = ScreenRect(*record);
    if (!PtInRect(&rect, point)) return false;
    hit = SendMessageA(window, WM_NCHITTEST, 0, PackPoint(point));
    // The window's procedure has just run and may have destroyed the window, so the record is
    // looked up again; HitWindow relies on this when it reads the children. HTTRANSPARENT counts
    // as a miss, which lets the next sibling be tried.
    return hit != HTTRANSPARENT && LookupWindowRecord(window) != nullptr;
}

}  // namespace

HWND HitWindow(POINT point, LRESULT& hit) {
    HWND found = nullptr;
    hit = HTNOWHERE;
    // The child lists are copied, because a WM_NCHITTEST handler may change the originals during
    // the loop.
    std::vector<HWND> level = DesktopRecord().children;
    while (!level.empty()) {
        std::vector<HWND> next;
        for (HWND window : level) {
            Window* record = LookupWindowRecord(window);
            bool disabledChild =
                record != nullptr && !IsTopLevel(*record) && (record->style & WS_DISABLED) != 0;
            LRESULT windowHit = HTNOWHERE;
            if (disabledChild || !Hits(window, point, windowHit)) continue;
            found = window;
            hit = windowHit;
            // Only a client hit leads down to the children; otherwise next stays empty and this
            // window is the answer.
            if (hit == HTCLIENT) next = LookupWindowRecord(window)->children;
            break;
        }
        level = std::move(next);
    }
    return found;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    POINT origin;
    if (point == nullptr || !ScreenOrigin(window, origin)) return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    POINT origin;
    if (point == nullptr || !ScreenOrigin(window, origin)) return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Answers the offset as (dx, dy) in the low and high words; 0 also on failure.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT fromOrigin, toOrigin;
    if (!ScreenOrigin(from, fromOrigin) || !ScreenOrigin(to, toOrigin)) return 0;
    // With origins (100, 50) and (30, 20) the offset is (70, 30), so the point (5, 5) becomes (75,
    // 35).
    int dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT point) {
    LRESULT hit = HTNOWHERE;
    return HitWindow(point, hit);
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    Window* record = FindWindowRecord(parent);
    if (record == nullptr) return nullptr;
    POINT screen = point;
    ClientToScreen(parent, &screen);
    RECT outer = ScreenRect(*record);
    if (record->parent != nullptr && !PtInRect(&outer, screen)) return nullptr;
    for (HWND child : record->children) {
        Window* childRecord = LookupWindowRecord(child);
        // Child rectangles are in the parent's client coordinates, so the unconverted point is
        // compared.
        if (childRecord == nullptr || !PtInRect(&childRecord->rect, point)) continue;
        if ((flags & CWP_SKIPINVISIBLE) != 0 && (childRecord->style & WS_VISIBLE) == 0) continue;
        if ((flags & CWP_SKIPDISABLED) != 0 && (childRecord->style & WS_DISABLED) != 0) continue;
        if ((flags & CWP_SKIPTRANSPARENT) != 0 && (childRecord->exStyle & WS_EX_TRANSPARENT) != 0)
            continue;
        return child;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}
