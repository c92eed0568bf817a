/*
 * Creates and destroys windows, including the order of messages a window sees at both ends of its
 * life. CreateWindowExA resolves class, parent and placement, makes a record, then sends
 * WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE before the window is sized, announced and shown.
 * DestroyWindow deals with owned windows, visibility and activation first, then DestroyTree takes
 * down the window and its children. Any message handler may destroy the window, so handles are
 * looked up again after sending. The destroying flag in the record stops the same window from
 * being taken down twice.
 */
#include <algorithm>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinGDI.h"
#include "winsys/clipboard/Clipboard.h"
#include "winsys/input/Activation.h"
#include "winsys/input/SurfaceShots.h"
#include "winsys/messages/Timers.h"
#include "winsys/painting/Painting.h"
#include "winsys/windows/Positioning.h"
#include "winsys/windows/WindowClasses.h"

namespace {

constexpr int kCascadeStep = 26;

// Default placement of an overlapped window: three quarters of the screen, cascaded by
// the number of top-level windows already there.
void ApplyDefaultPlacement(DWORD style, int& x, int& y, int& width, int& height) {
    bool overlapped = (style & (WS_POPUP | WS_CHILD)) == 0;
    if (x == CW_USEDEFAULT) {
        // With 10 windows on the desktop, 10 % 8 = 2 gives an offset of 52; the eighth step
        // returns to 0. A default x replaces y as well.
        int offset =
            overlapped ? kCascadeStep * static_cast<int>(DesktopRecord().children.size() % 8) : 0;
        x = y = offset;
    }
    if (width == CW_USEDEFAULT) {
        // A 1920 by 1080 screen gives 1440 by 810. A default width replaces the height too,
        // whatever was passed.
        width = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
        height = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
    }
}

void NotifyParents(HWND window, WORD event) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    WPARAM id = static_cast<WPARAM>(reinterpret_cast<uintptr_t>(record->menu));
    // Climbs one parent at a time and stops at the first window that is not a child or has
    // WS_EX_NOPARENTNOTIFY. Every ancestor reached gets the id and handle of the window where the
    // walk began.
    while (record != nullptr && (record->style & WS_CHILD) != 0 &&
           (record->exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
        HWND parent = record->parent;
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, LOWORD(id)),
                     reinterpret_cast<LPARAM>(window));
        record = LookupWindowRecord(parent);
    }
}

Window* NewRecord(WindowClass& windowClass, const CREATESTRUCTA& create, HWND parent, HWND owner) {
    Window& record = CreateWindowRecord();
    record.windowClass = &windowClass;
    // Paired with the decrement in ReleaseRecord; UnregisterClassA relies on the balance.
    ++windowClass.windowCount;
    record.procedure = windowClass.procedure;
    // The show bits are held back so that the window starts hidden and in the plain state.
    // ApplyInitialShowState later passes them to ShowWindow, which would otherwise find nothing to
    // change.
    record.style = static_cast<DWORD>(create.style) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    record.exStyle = create.dwExStyle;
    record.parent = parent;
    record.owner = owner;
    record.instance = create.hInstance;
    record.menu = create.hMenu;
    record.rect = {create.x, create.y, create.x + create.cx, create.y + create.cy};
    record.client = record.rect;
    record.normal = record.rect;
    record.extraBytes.assign(static_cast<size_t>(windowClass.windowExtra), 0);
    Window& parentRecord = *LookupWindowRecord(parent);
    // A new top-level window goes above its siblings, a new child below them.
    InsertChild(parentRecord, record.handle, IsTopLevel(record) ? HWND_TOP : HWND_BOTTOM);
    if (IsTopLevel(record)) CreateSurface(record);
    return &record;
}

// Does nothing if the record is already gone. Erasing comes last, because the steps before it
// still need the record or its handle.
void ReleaseRecord(HWND window) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    KillWindowTimers(window);
    ForgetWindow(window);
    if (Window* parent = LookupWindowRecord(record->parent)) RemoveChild(*parent, window);
    if (record->ownDC != nullptr) DeleteDC(record->ownDC);
    if (record->surface) DestroySurface(*record);
    --record->windowClass->windowCount;
    EraseWindowRecord(window);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND window) {
    RenderClipboardBeforeDestroy(window);
    SendMessageA(window, WM_DESTROY, 0, 0);
    Window* record = LookupWindowRecord(window);
    // The list is copied because releasing a child takes it out of the parent's own list during
    // the loop.
    std::vector<HWND> children = record != nullptr ? record->children : std::vector<HWND>{};
    for (HWND child : children) {
        Window* childRecord = LookupWindowRecord(child);
        // A handler may already have destroyed this child or be in the middle of doing so.
        if (childRecord == nullptr || childRecord->destroying) continue;
        childRecord->destroying = true;
        DestroyTree(child);
    }
    if (LookupWindowRecord(window) != nullptr) SendMessageA(window, WM_NCDESTROY, 0, 0);
    ReleaseRecord(window);
}

void DestroyOwnedWindows(HWND owner) {
    // Handles are collected first, since DestroyWindow changes the desktop's child list. Windows
    // owned by these go the same way through the nested call.
    std::vector<HWND> owned;
    for (HWND window : DesktopRecord().children) {
        Window* record = LookupWindowRecord(window);
        if (record != nullptr && record->owner == owner) owned.push_back(window);
    }
    for (HWND window : owned) DestroyWindow(window);
}

// For a child the given window becomes the parent. Otherwise the desktop is the parent, and the
// top-level window of the given one becomes the owner.
bool ResolveParent(DWORD style, HWND given, HWND& parent, HWND& owner) {
    parent = DesktopRecord().handle;
    owner = nullptr;
    if ((style & WS_CHILD) != 0) {
        if (given == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        if (FindWindowRecord(given) == nullptr) return false;
        parent = given;
        return true;
    }
    if (given != nullptr) {
        if (FindWindowRecord(given) == nullptr) return false;
        owner = TopLevelOf(given);
    }
    return true;
}

// Applies WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE of the creation style.
void ApplyInitialShowState(HWND window, DWORD style) {
    // Without WS_VISIBLE the minimize and maximize bits are dropped; with both set, minimize wins.
    if ((style & WS_VISIBLE) == 0) return;
    int command = (style & WS_MINIMIZE) != 0   ? SW_SHOWMINIMIZED
                  : (style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED
                                               : SW_SHOW;
    ShowWindow(window, command);
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parentOrOwner, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
    WindowClass* windowClass = FindWindowClass(className, instance);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND parent = nullptr, owner = nullptr;
    if (!ResolveParent(style, parentOrOwner, parent, owner)) return nullptr;
    if ((style & (WS_POPUP | WS_CHILD)) == 0) {
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    ApplyDefaultPlacement(style, x, y, width, height);
    CREATESTRUCTA create{
        parameter,  instance,  menu,   parentOrOwner, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    HWND window = NewRecord(*windowClass, create, parent, owner)->handle;

    if ((style & WS_THICKFRAME) != 0 || (style & (WS_POPUP | WS_CHILD)) == 0) {
        MINMAXINFO limits = QueryMinMaxInfo(window);
        Window* record = LookupWindowRecord(window);
        if (record == nullptr) return nullptr;
        // A requested width of 5000 with a track limit of 1940 gives a window 1940 wide. The
        // create structure still carries the requested size to the handlers.
        record->rect.right = record->rect.left + std::min(create.cx, limits.ptMaxTrackSize.x);
        record->rect.bottom = record->rect.top + std::min(create.cy, limits.ptMaxTrackSize.y);
        record->normal = record->rect;
    }
    if (SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == FALSE) {
        // A refused WM_NCCREATE ends with WM_NCDESTROY alone; WM_DESTROY is not sent, as the
        // window never got to WM_CREATE.
        if (Window* record = LookupWindowRecord(window)) {
            record->destroying = true;
            SendMessageA(window, WM_NCDESTROY, 0, 0);
            ReleaseRecord(window);
        }
        return nullptr;
    }
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return nullptr;
    RECT proposed = record->rect;
    // The rectangle goes in as the window's and comes back as its client area.
    SendMessageA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    if ((record = LookupWindowRecord(window)) == nullptr) return nullptr;
    record->client = proposed;
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (LookupWindowRecord(window) == nullptr) return nullptr;
    SendSizeAndMove(window, 0);
    NotifyParents(window, static_cast<WORD>(WM_CREATE));
    ApplyInitialShowState(window, style);
    return IsWindow(window) ? window : nullptr;
}

BOOL DestroyWindow(HWND window) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->parent == nullptr) return FALSE;
    // Reached when a handler calls DestroyWindow again for a window already on its way out.
    if (record->destroying) return TRUE;
    record->destroying = true;
    // Has to run before the hide below, while the window is still visible and its surface exists.
    if (IsTopLevel(*record) && IsWindowVisible(window)) KeepSurfaceBeforeDestroy(window);
    NotifyParents(window, static_cast<WORD>(WM_DESTROY));
    DestroyOwnedWindows(window);
    if (IsWindowVisible(window)) {
        // A window that counts itself shown (a modal one) learns that it goes, as on a hide.
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (GetActiveWindow() == window) ActivateNextAfter(window);
    // The notifications above can end with the record already gone.
    if (LookupWindowRecord(window) != nullptr) DestroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    Window* record = LookupWindowRecord(window);
    return record != nullptr;
}
