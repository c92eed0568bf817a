#pragma once
#include <memory>
#include <string>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WindowHost.h"

// Internal to winsys: the records behind window and class handles.

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    HINSTANCE instance = nullptr;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;
    std::vector<uint8_t> extraBytes;
    int windowCount = 0;
    bool system = false;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // front first
    RECT rect{};                 // window rectangle in the parent's client coordinates
    RECT client{};               // client rectangle in the same coordinates
    RECT normal{};               // rectangle to restore to from minimised or maximised
    std::string text;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;  // the child ID for child windows
    LONG_PTR userData = 0;
    std::vector<uint8_t> extraBytes;
    RECT update{};  // bounding box of the update region, client coordinates
    bool erasePending = false;
    bool redrawOff = false;
    bool framePending = false;  // the frame is painted before the window's next WM_PAINT
    bool destroying = false;
    bool captionActive = false;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HDC ownDC = nullptr;  // CS_OWNDC classes: made by the first GetDC, kept until destroyed
    std::unique_ptr<WindowSurface> surface;  // top-level windows only
};

// The record of a live window, or null when the handle names none. Records may vanish
// during any message sent, so callers look them up again after sending.
Window* LookupWindowRecord(HWND window);
// The same, with ERROR_INVALID_WINDOW_HANDLE set when there is none.
inline Window* FindWindowRecord(HWND window) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}
Window& DesktopRecord();
Window& CreateWindowRecord();
void EraseWindowRecord(HWND window);
void ResetWindowRecords();

bool IsTopLevel(const Window& window);
HWND TopLevelOf(HWND window);
bool IsDescendant(HWND ancestor, HWND window);  // true for the window itself
bool IsShownOnScreen(HWND window);              // visible with every ancestor visible
// Whether drawing in the window reaches its top-level window's surface: it and every
// ancestor below the top-level window are visible, and none of them (the top-level window
// included) has its redraw turned off. A hidden child would draw over its siblings there.
bool IsDrawnOnSurface(HWND window);
POINT ClientOriginOnScreen(const Window& window);
RECT ScreenRect(const Window& window);
std::vector<HWND> DescendantsOf(HWND window);  // depth first, front first

// Z order among siblings.
void InsertChild(Window& parent, HWND child, HWND insertAfter);
void RemoveChild(Window& parent, HWND child);
