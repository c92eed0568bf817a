/*
 * Answers where the screen, the frame, the taskbar and the window under a point are, reading the
 * system's 32-bit rectangles and narrowing them to 16 bits. The frame queries work on the handles
 * held by the shell windows module and cope with null ones. The taskbar's handle is the one result
 * kept between calls.
 */
#include "platform/toolbox/ScreenGeometry.h"

#include <strings.h>

#include <algorithm>

#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinUser.h"

namespace {

// A marker distinct from null, because null is itself a remembered result: the search ran and
// found no taskbar.
const HWND kNotSearched = reinterpret_cast<HWND>(-1);
HWND taskbarWindow = kNotSearched;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536. The
// lower limit is -32767, so a clamped value can also be negated within 16 bits.
int16_t ClampToShort(LONG value) {
    return static_cast<int16_t>(std::clamp<LONG>(value, -32767, 32767));
}

// EnumWindows callback; found carries the address of the caller's HWND. Returning TRUE goes on to
// the next window, and FALSE ends the enumeration at the first match.
BOOL MatchTaskbar(HWND window, LPARAM found) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcasecmp(name, "Shell_TrayWnd") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

void RectToShortRect(const RECT& rect, ShortRect* result) {
    result->top = ClampToShort(rect.top);
    result->left = ClampToShort(rect.left);
    result->bottom = ClampToShort(rect.bottom);
    result->right = ClampToShort(rect.right);
}

void ShortRectToRect(const ShortRect& rect, RECT* result) {
    *result = {rect.left, rect.top, rect.right, rect.bottom};
}

void GetScreenRect(ShortRect* rect) {
    RectToShortRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, rect);
}

void GetMainScreenRect(ShortRect* rect) {
    GetScreenRect(rect);
}

bool GetFirstScreenRect(ShortRect* rect) {
    GetScreenRect(rect);
    return true;
}

void GetFrameClientArea(ShortRect* rect) {
    RECT client{0, 0, 0, 0};
    if (HWND mdiClient = GetMDIClientWindow()) GetClientRect(mdiClient, &client);
    // All four zeros mean that there is no document client, that its query failed or that it has
    // no size; the frame is then asked instead.
    if (client.left == 0 && client.top == 0 && client.right == 0 && client.bottom == 0) {
        if (HWND frame = GetFrameWindow()) GetClientRect(frame, &client);
        client.top += GetSystemMetrics(SM_CYMENU);
    }
    RectToShortRect(client, rect);
}

void GetDocumentAreaScreenRect(ShortRect* rect) {
    GetFrameClientArea(rect);
    // The area is in the client coordinates of the document client, or of the frame when
    // the document client has no area.
    HWND owner = GetMDIClientWindow();
    RECT client{};
    if (owner == nullptr || !GetClientRect(owner, &client) || IsRectEmpty(&client))
        owner = GetFrameWindow();
    // The client origin (0, 0) converted to screen coordinates is the distance by which the area
    // must move. With no window at all it stays (0, 0).
    POINT origin{0, 0};
    if (owner != nullptr) ClientToScreen(owner, &origin);
    rect->OffsetInPlace(nullptr, WrapShort(origin.x), WrapShort(origin.y));
}

void GetMaximizedFrameOffset(ShortPoint* offset) {
    *offset = {};
    HWND frame = GetFrameWindow();
    RECT window;
    // The offset has been zeroed already, so every early return answers (0, 0).
    if (frame == nullptr || !IsZoomed(frame) || !GetWindowRect(frame, &window)) return;
    // A maximised window reaches past the screen edge: with a left of -4 and a border of 1, h
    // becomes -3.
    offset->h = ClampToShort(window.left + GetSystemMetrics(SM_CXBORDER));
    offset->v = ClampToShort(window.top + GetSystemMetrics(SM_CYBORDER));
}

HWND FindTaskbarWindow() {
    if (taskbarWindow == kNotSearched) taskbarWindow = SearchTaskbarWindow();
    return taskbarWindow;
}

HWND SearchTaskbarWindow() {
    HWND found = nullptr;
    EnumWindows(MatchTaskbar, reinterpret_cast<LPARAM>(&found));
    return found;
}

RWindow* GetWindowUnderPoint(ShortPoint point) {
    HWND window = WindowFromPoint({point.h, point.v});
    if (window == nullptr) return nullptr;
    return GetToolboxClient().FindWindowObject(window);
}
