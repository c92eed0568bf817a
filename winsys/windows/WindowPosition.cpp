/*
 * Moves, sizes, stacks, shows and hides windows, and answers questions about their rectangles.
 * SetWindowPos is the centre: it lets the window edit the request, changes the z-order, works out
 * the client rectangle, stores the result in the record, then repaints, activates and reports.
 * MoveWindow and BringWindowToTop only choose flags for it. Rectangles in the records are in the
 * parent's client coordinates. Messages sent on the way can destroy the window, so a record
 * pointer held across one has to be looked up again.
 */
#include <algorithm>

#include "winsys/input/Activation.h"
#include "winsys/painting/Painting.h"
#include "winsys/system/WorkArea.h"
#include "winsys/windows/NonClient.h"
#include "winsys/windows/Positioning.h"

namespace {

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// Completes the request with the present values and asks the window to confirm it.
WINDOWPOS ConfirmRequest(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // The record is used without a null check, so callers must have found the window first, as
    // SetWindowPos does.
    Window* record = LookupWindowRecord(window);
    WINDOWPOS request{window, insertAfter, x, y, cx, cy, flags};
    // Coordinates the caller asked to ignore are replaced by the present ones, so the handler sees
    // real values and SetWindowPos, which compares rectangles, finds no move.
    if ((flags & SWP_NOMOVE) != 0) {
        request.x = record->rect.left;
        request.y = record->rect.top;
    }
    if ((flags & SWP_NOSIZE) != 0) {
        request.cx = Width(record->rect);
        request.cy = Height(record->rect);
    }
    // The handler may rewrite the request in place, flags included. It may also destroy the
    // window, so the record is not touched after this.
    if ((flags & SWP_NOSENDCHANGING) == 0)
        SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&request));
    // Clamped after the message, so a negative size is caught whether it came from the caller or
    // from the handler: a cx of -5 becomes 0.
    request.cx = std::max(request.cx, 0);
    request.cy = std::max(request.cy, 0);
    return request;
}

// Brings the window's owned top-level windows in front of it, keeping their order.
void RaiseOwnedWindows(HWND window) {
    Window& desktop = DesktopRecord();
    // Collected first, because InsertChild below changes the list this loop walks.
    std::vector<HWND> owned;
    for (HWND sibling : desktop.children) {
        Window* other = LookupWindowRecord(sibling);
        if (other != nullptr && other->owner == window) owned.push_back(sibling);
    }
    for (HWND each : owned) {
        // The place is searched anew for each owned window, since the last insertion shifted it.
        // Going right behind whatever is in front of the owner keeps the order: from A, W, O1, O2
        // the list becomes A, O1, W, O2 and then A, O1, O2, W.
        auto position = std::find(desktop.children.begin(), desktop.children.end(), window);
        HWND inFront = position == desktop.children.begin() ? HWND_TOP : *(position - 1);
        InsertChild(desktop, each, inFront);
        // Windows owned by the one just raised must in turn lie in front of it.
        RaiseOwnedWindows(each);
    }
}

// Returns true only if the order of the siblings really changed, which decides whether a raised
// child is repainted.
bool ChangeZOrder(Window& record, HWND insertAfter, UINT flags) {
    Window* parent = LookupWindowRecord(record.parent);
    if ((flags & SWP_NOZORDER) != 0 || parent == nullptr) return false;
    // The topmost bit must be settled before InsertChild runs, because that reads it to choose
    // between the topmost windows and the others.
    if (insertAfter == HWND_TOPMOST) record.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) record.exStyle &= ~WS_EX_TOPMOST;
    std::vector<HWND> before = parent->children;
    InsertChild(*parent, record.handle, insertAfter);
    // Owned windows follow only when a top-level window goes to the front; placing it behind a
    // given sibling leaves them where they are.
    if (IsTopLevel(record) && (flags & SWP_NOOWNERZORDER) == 0 &&
        (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
        RaiseOwnedWindows(record.handle);
    return before != parent->children;
}

// Client rectangle for a new window rectangle, through WM_NCCALCSIZE.
RECT CalculateClient(HWND window, const RECT& newRect, const RECT& oldRect, const RECT& oldClient,
                     WINDOWPOS& request) {
    // The first rectangle goes in as the new window rectangle and comes back as the client
    // rectangle. A handler that leaves it alone gets a client area as large as the whole window,
    // without a frame.
    NCCALCSIZE_PARAMS params{{newRect, oldRect, oldClient}, &request};
    SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    return params.rgrc[0];
}

// A child window that moved shares its parent's surface: no pixels of it are where it now
// lies, so it and everything in it is painted anew there, frame included.
void Repaint(HWND window, bool shownNow, bool movedChild, bool sized, bool raised,
             const RECT& oldClient) {
    // The caller also passes sized as true for SWP_FRAMECHANGED, so the frame is repainted then
    // even at an unchanged size.
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || !IsShownOnScreen(window)) return;
    UINT classStyle = record->windowClass != nullptr ? record->windowClass->style : 0;
    RECT client{0, 0, Width(record->client), Height(record->client)};
    const bool anew = shownNow || movedChild;
    // A raised child may have been partly covered by siblings, and classes with either redraw
    // style lay out their content by size, so the whole client area is invalidated in these cases.
    if (anew || raised || (sized && (classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0)) {
        InvalidateClientArea(window, nullptr, true);
        // Children that come into view with their parent need painting even where the
        // parent's own invalidation leaves them out (WS_CLIPCHILDREN).
        if (anew)
            for (HWND child : DescendantsOf(window))
                if (IsShownOnScreen(child)) {
                    InvalidateClientArea(child, nullptr, true);
                    InvalidateFrame(child);
                }
    } else if (sized) {
        // Otherwise only the newly gained strips are painted. Growing from 100x80 to 120x90 gives
        // a right strip (100,0,120,90) and a bottom strip (0,80,120,90); shrinking makes the
        // strips empty and they are skipped.
        RECT right{Width(oldClient), 0, client.right, client.bottom};
        RECT bottom{0, Height(oldClient), client.right, client.bottom};
        if (!IsRectEmpty(&right)) InvalidateClientArea(window, &right, true);
        if (!IsRectEmpty(&bottom)) InvalidateClientArea(window, &bottom, true);
    }
    if (anew || sized) InvalidateFrame(window);
}

}  // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* record = FindWindowRecord(window);
    // The desktop is the record without a parent, and it cannot be moved.
    if (record == nullptr || record->parent == nullptr) return FALSE;
    WINDOWPOS request = ConfirmRequest(window, insertAfter, x, y, cx, cy, flags);
    record = LookupWindowRecord(window);
    if (record == nullptr) return FALSE;
    // From here on the flags are those the handler left, not the ones the caller passed.
    flags = request.flags;

    // Copies, because the record is overwritten below while repainting still needs the old
    // geometry.
    RECT oldRect = record->rect, oldClient = record->client;
    bool wasShown = IsShownOnScreen(window);
    RECT newRect{request.x, request.y, request.x + request.cx, request.y + request.cy};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool sized = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
    bool raised = ChangeZOrder(*record, request.hwndInsertAfter, flags);

    // SWP_FRAMECHANGED asks for a new client rectangle even at the same size, for instance after a
    // style change altered the frame.
    if (sized || (flags & SWP_FRAMECHANGED) != 0) {
        record->client = CalculateClient(window, newRect, oldRect, oldClient, request);
        record = LookupWindowRecord(window);
        if (record == nullptr) return FALSE;
    } else if (moved) {
        // A plain move needs no message: the client rectangle shifts with the window. Going from
        // (10,10) to (30,15) adds 20 and 5 to it.
        OffsetRect(&record->client, newRect.left - oldRect.left, newRect.top - oldRect.top);
    }
    record->rect = newRect;
    // With both flags set the window ends up hidden, as the hide step runs last.
    if ((flags & SWP_SHOWWINDOW) != 0) record->style |= WS_VISIBLE;
    if ((flags & SWP_HIDEWINDOW) != 0) record->style &= ~WS_VISIBLE;
    // Depends on the ancestors too: a child given WS_VISIBLE inside a hidden parent still counts
    // as not shown.
    bool shown = IsShownOnScreen(window);
    // Called once the record holds the new rectangles and style.
    if (IsTopLevel(*record) && (moved || sized || shown != wasShown))
        SurfaceGeometryChanged(*record);

    if ((flags & SWP_NOREDRAW) == 0) {
        // A child leaves its old place on the shared surface, so what lay under it there has to be
        // painted again.
        if (wasShown && !IsTopLevel(*record) && (!shown || moved || sized))
            InvalidateUnderChild(*record, oldRect);
        Repaint(window, shown && !wasShown, moved && !IsTopLevel(*record),
                sized || (flags & SWP_FRAMECHANGED) != 0, raised && !IsTopLevel(*record),
                oldClient);
    }
    if (wasShown && !shown) WindowHidden(window);
    record = LookupWindowRecord(window);
    // The new position is already in force, so a window that vanished by now still counts as
    // success.
    if (record == nullptr) return TRUE;
    if ((flags & SWP_NOACTIVATE) == 0 && shown && (record->style & WS_DISABLED) == 0) {
        if (IsTopLevel(*record))
            ActivateTopLevel(window, WA_ACTIVE);
        else
            SendMessageA(window, WM_CHILDACTIVATE, 0, 0);
    }

    // The flags are narrowed to what really changed. SendSizeAndMove reads flags of this kind to
    // leave out WM_SIZE or WM_MOVE.
    if (!moved) request.flags |= SWP_NOMOVE;
    if (!sized) request.flags |= SWP_NOSIZE;
    if (LookupWindowRecord(window) != nullptr)
        SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&request));
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER makes the null insertAfter below meaningless; without it null would mean
    // HWND_TOP and raise the window.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(window, nullptr, x, y, width, height, flags);
}

BOOL BringWindowToTop(HWND window) {
    // SWP_NOACTIVATE is left out, so a shown, enabled top-level window is activated as well as
    // raised.
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SendSizeAndMove(HWND window, UINT positionFlags) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    // Copied before sending, so WM_MOVE reports the same rectangle as WM_SIZE even if the first
    // handler moves the window again.
    RECT client = record->client;
    // Minimised is tested first and wins when both style bits are set.
    WPARAM kind = (record->style & WS_MINIMIZE) != 0   ? SIZE_MINIMIZED
                  : (record->style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
    if ((positionFlags & SWP_NOSIZE) == 0)
        SendMessageA(
            window, WM_SIZE, kind,
            MAKELPARAM(static_cast<WORD>(Width(client)), static_cast<WORD>(Height(client))));
    if ((positionFlags & SWP_NOMOVE) == 0 && LookupWindowRecord(window) != nullptr)
        SendMessageA(window, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
}

MINMAXINFO QueryMinMaxInfo(HWND window) {
    Window* record = LookupWindowRecord(window);
    MINMAXINFO info{};
    if (record == nullptr) return info;
    Window* parent = LookupWindowRecord(record->parent);
    // A child maximises over its parent's client area, a top-level window over the work
    // area of the screen.
    RECT area = parent != nullptr ? parent->client : DesktopRecord().client;
    // A child's position is relative to its parent's client area, so the area must start at (0,0).
    OffsetRect(&area, -area.left, -area.top);
    if (IsTopLevel(*record)) area = WorkArea();
    SIZE border = BorderThickness(record->style, record->exStyle);
    // The borders are pushed outside the area: with 800x600 at (0,0) and borders of 4, the size is
    // 808x608 and the position (-4,-4).
    info.ptMaxSize = {Width(area) + 2 * border.cx, Height(area) + 2 * border.cy};
    info.ptMaxPosition = {area.left - border.cx, area.top - border.cy};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The values so far are only defaults; the window may overwrite any of them, and they are
    // returned unchecked.
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = ScreenRect(*record);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = {0, 0, Width(record->client), Height(record->client)};
    return TRUE;
}

// Grows a client rectangle into the window rectangle around it. With insets of 4, 23, 4 and 4,
// (0,0,100,50) becomes (-4,-23,104,54).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    FrameInsets insets = StandardFrame(style, exStyle, menu != FALSE);
    *rect = {rect->left - insets.left, rect->top - insets.top, rect->right + insets.right,
             rect->bottom + insets.bottom};
    return TRUE;
}
