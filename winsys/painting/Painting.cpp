/*
 * Tracks which part of each window needs painting and gets it painted. Invalidation grows one
 * bounding rectangle per window, in client coordinates, and passes the overlap on to visible
 * children; validation shrinks it. Painting starts when FindWindowToPaint names a window or
 * UpdateWindow sends WM_PAINT directly. BeginPaint then takes the rectangle over and clears it,
 * and EndPaint adds it to the damage of the top-level window's surface and presents that. Frames
 * are marked separately and drawn by WM_NCPAINT. Sent messages can destroy windows, so records are
 * looked up again after them.
 */
#include "winsys/painting/Painting.h"

#include "winsys/gdi/WindowDC.h"
#include "winsys/input/Caret.h"
#include "winsys/painting/HostAccess.h"

namespace {

RECT ClientArea(const Window& record) {
    return {0, 0, record.client.right - record.client.left,
            record.client.bottom - record.client.top};
}

void AddToUpdate(Window& record, const RECT& area, bool erase) {
    RECT clipped;
    RECT client = ClientArea(record);
    // An area wholly outside the client area changes nothing, not even the pending erase.
    if (!IntersectRect(&clipped, &area, &client)) return;
    // The union is a bounding box: adding (50,50,60,60) to (0,0,10,10) gives (0,0,60,60),
    // including parts nobody asked for.
    UnionRect(&record.update, &record.update, &clipped);
    // The flag is only ever raised here, so a later call without erase does not cancel an earlier
    // one with it.
    if (erase) record.erasePending = true;
}

// The bounding box of what remains of the update region once the rectangle is taken out.
void RemoveFromUpdate(Window& record, const RECT& area) {
    RECT& update = record.update;
    RECT common;
    if (!IntersectRect(&common, &update, &area)) return;
    if (EqualRect(&common, &update)) {
        SetRectEmpty(&update);
        record.erasePending = false;
        return;
    }
    // The box can shrink only if the removed part spans its full width or height and touches an
    // edge. From (0,0,100,100), taking out (0,0,100,30) leaves (0,30,100,100); taking out
    // (0,0,50,30) or a strip across the middle changes nothing, as the rest still needs the whole
    // box.
    if (common.left == update.left && common.right == update.right) {
        if (common.top == update.top) update.top = common.bottom;
        if (common.bottom == update.bottom) update.bottom = common.top;
    } else if (common.top == update.top && common.bottom == update.bottom) {
        if (common.left == update.left) update.left = common.right;
        if (common.right == update.right) update.right = common.left;
    }
}

void Invalidate(HWND window, const RECT& area, bool erase) {
    Window* record = LookupWindowRecord(window);
    // With redrawing off the walk ends here, so the children below are not marked either.
    if (record == nullptr || record->redrawOff) return;
    AddToUpdate(*record, area, erase);
    if ((record->style & WS_CLIPCHILDREN) != 0) return;
    for (HWND child : record->children) {
        Window* childRecord = LookupWindowRecord(child);
        if (childRecord == nullptr || (childRecord->style & WS_VISIBLE) == 0) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &area, &childRecord->rect)) continue;
        // A child's rectangles are in its parent's client coordinates, so subtracting its client
        // origin gives its own. With the origin at (20,10), the area (30,30,60,60) becomes
        // (10,20,40,50). Parts over the child's frame fall outside its client area and are clipped
        // when added.
        OffsetRect(&overlap, -childRecord->client.left, -childRecord->client.top);
        Invalidate(child, overlap, erase);
    }
}

// Only a window whose pixels show on its top-level window's surface paints.
bool Paints(HWND window) {
    return IsShownOnScreen(window) && IsDrawnOnSurface(window);
}

void PaintPendingFrame(HWND window) {
    Window* record = LookupWindowRecord(window);
    // A window that cannot paint now keeps its mark, so the frame is drawn once it shows.
    if (record == nullptr || !record->framePending || !Paints(window)) return;
    // Cleared before the message goes out, so that a frame invalidated while it is being drawn
    // stays marked.
    record->framePending = false;
    RedrawFrame(window);
}

void Validate(HWND window, const RECT* rect) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    if (rect == nullptr) {
        SetRectEmpty(&record->update);
        record->erasePending = false;
    } else {
        RemoveFromUpdate(*record, *rect);
    }
}

}  // namespace

void InvalidateClientArea(HWND window, const RECT* rect, bool erase) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    Invalidate(window, rect != nullptr ? *rect : ClientArea(*record), erase);
}

void InvalidateUnderChild(const Window& child, const RECT& rectInParent) {
    Window* parent = LookupWindowRecord(child.parent);
    // A parent that has no parent itself is the root of the window tree, and nothing is marked for
    // it.
    if (parent == nullptr || parent->parent == nullptr) return;
    RECT area = rectInParent;
    // Adding to the parent alone, without the walk of Invalidate, keeps the child itself from
    // being marked; the loop below then covers the siblings that overlap the area.
    if (!parent->redrawOff) AddToUpdate(*parent, area, true);
    for (HWND sibling : parent->children) {
        Window* other = LookupWindowRecord(sibling);
        RECT overlap;
        if (other == nullptr || sibling == child.handle || (other->style & WS_VISIBLE) == 0 ||
            !IntersectRect(&overlap, &area, &other->rect))
            continue;
        OffsetRect(&overlap, -other->client.left, -other->client.top);
        Invalidate(sibling, overlap, true);
    }
}

void RedrawFrame(HWND window) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || !Paints(window)) return;
    // Equal rectangles mean that the window has no frame to draw.
    if (EqualRect(&record->rect, &record->client)) return;
    SendMessageA(window, WM_NCPAINT, 1, 0);
}

void InvalidateFrame(HWND window) {
    if (Window* record = LookupWindowRecord(window)) record->framePending = true;
}

HWND FindWindowToPaint(HWND filter) {
    std::vector<HWND> candidates;
    if (filter != nullptr) candidates.push_back(filter);
    std::vector<HWND> below = DescendantsOf(filter != nullptr ? filter : DesktopRecord().handle);
    // The handles are gathered beforehand because drawing a frame runs window procedures, which
    // may change the tree during the walk. The filter window comes before its descendants.
    candidates.insert(candidates.end(), below.begin(), below.end());
    for (HWND window : candidates) {
        PaintPendingFrame(window);
        Window* record = LookupWindowRecord(window);
        // The update area is not cleared here. A window that neither begins painting nor validates
        // is found again at the next call.
        if (record != nullptr && !IsRectEmpty(&record->update) && Paints(window)) return window;
    }
    return nullptr;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    // No window means every top-level window, each in full; the rectangle is ignored.
    if (window == nullptr) {
        for (HWND topLevel : std::vector<HWND>(DesktopRecord().children))
            InvalidateClientArea(topLevel, nullptr, erase != FALSE);
        return TRUE;
    }
    if (FindWindowRecord(window) == nullptr) return FALSE;
    InvalidateClientArea(window, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    if (FindWindowRecord(window) == nullptr) return FALSE;
    Validate(window, rect);
    return TRUE;
}

// Asking with `erase` erases a pending background at once.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return FALSE;
    if (erase && record->erasePending && !IsRectEmpty(&record->update)) {
        // Lowered before the message is sent, so a new request to erase made by the window
        // procedure is not lost.
        record->erasePending = false;
        HDC dc = CreatePaintDC(window, record->update);
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
        // The window procedure may have destroyed the window while erasing.
        if ((record = LookupWindowRecord(window)) == nullptr) return FALSE;
    }
    if (rect != nullptr) *rect = record->update;
    return !IsRectEmpty(&record->update);
}

// The update area is kept as a bounding rectangle, so a region adds its bounding box.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    if (region == nullptr) return InvalidateRect(window, nullptr, erase);
    RECT box{};
    if (GetRgnBox(region, &box) == ERROR) return FALSE;
    // An empty region adds nothing, yet the result still tells whether the window exists.
    if (IsRectEmpty(&box)) return FindWindowRecord(window) != nullptr;
    return InvalidateRect(window, &box, erase);
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
    RECT bounds{};
    if (FindWindowRecord(window) == nullptr) return ERROR;
    // If erasing destroys the window, the bounds stay empty and the result is NULLREGION.
    GetUpdateRect(window, &bounds, erase);
    // The update area is kept as its bounding rectangle.
    if (!SetRectRgn(region, bounds.left, bounds.top, bounds.right, bounds.bottom)) return ERROR;
    return IsRectEmpty(&bounds) ? NULLREGION : SIMPLEREGION;
}

BOOL UpdateWindow(HWND window) {
    if (FindWindowRecord(window) == nullptr) return FALSE;
    std::vector<HWND> windows{window};
    std::vector<HWND> below = DescendantsOf(window);
    windows.insert(windows.end(), below.begin(), below.end());
    for (HWND each : windows) {
        PaintPendingFrame(each);
        Window* record = LookupWindowRecord(each);
        // WM_PAINT is sent straight to the window procedure and does not wait for the message
        // queue. Visibility and update area are tested just before each send, since painting one
        // window can alter the next.
        if (record != nullptr && !IsRectEmpty(&record->update) && Paints(each))
            SendMessageA(each, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Regions belong to the graphics interface: only rectangles are taken here.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    if (region != nullptr) return FALSE;
    if (window == nullptr) window = DesktopRecord().handle;
    if (FindWindowRecord(window) == nullptr) return FALSE;
    std::vector<HWND> windows{window};
    if ((flags & RDW_ALLCHILDREN) != 0) {
        std::vector<HWND> below = DescendantsOf(window);
        windows.insert(windows.end(), below.begin(), below.end());
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        // The rectangle is in the first window's coordinates, so it applies to that window alone;
        // descendants are taken in full.
        const RECT* area = i == 0 ? rect : nullptr;
        if ((flags & RDW_INVALIDATE) != 0) {
            Window* record = LookupWindowRecord(windows[i]);
            if (record == nullptr) continue;
            bool erase = (flags & RDW_ERASE) != 0;
            // Descendants are in the list themselves, so each adds only its own area. Going
            // through InvalidateClientArea again would walk every subtree once more.
            if ((flags & RDW_NOCHILDREN) != 0 || i > 0)
                AddToUpdate(*record, area != nullptr ? *area : ClientArea(*record), erase);
            else
                InvalidateClientArea(windows[i], area, erase);
        }
        // Validation follows invalidation, so with both flags set it has the last word.
        if ((flags & RDW_VALIDATE) != 0) Validate(windows[i], area);
        if ((flags & RDW_FRAME) != 0 && (flags & RDW_INVALIDATE) != 0) RedrawFrame(windows[i]);
    }
    if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(window);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || paint == nullptr) return nullptr;
    HideCaretForPaint(window);
    *paint = PAINTSTRUCT{};
    bool erase = record->erasePending;
    paint->rcPaint = record->update;
    // The area is cleared before erasing and painting, so whatever is invalidated meanwhile stays
    // for the next WM_PAINT.
    SetRectEmpty(&record->update);
    record->erasePending = false;
    paint->hdc = CreatePaintDC(window, paint->rcPaint);
    if (erase)
        paint->fErase =
            SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

// What was painted is shown on the window's surface.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || paint == nullptr) return FALSE;
    HWND top = TopLevelOf(window);
    Window* topRecord = LookupWindowRecord(top);
    // Without a surface, or with nothing painted, there is nothing to present, but the DC is still
    // released and the caret shown, which balances BeginPaint.
    if (topRecord != nullptr && topRecord->surface && !IsRectEmpty(&paint->rcPaint)) {
        POINT origin = ClientOriginOnScreen(*record);
        RECT topRect = ScreenRect(*topRecord);
        RECT painted = paint->rcPaint;
        // Client coordinates become surface coordinates by way of the screen: with the client
        // origin at (110,150) and the top-level window at (100,100), everything moves by (10,50).
        OffsetRect(&painted, origin.x - topRect.left, origin.y - topRect.top);
        UnionRect(&topRecord->surface->damage, &topRecord->surface->damage, &painted);
        PresentWindowSurface(top);
    }
    ReleaseDC(window, paint->hdc);
    ShowCaretAfterPaint(window);
    return TRUE;
}
