/*
 * Walks and rearranges the window tree: siblings, parents, owners, enumeration and a change of
 * parent. Child lists run front to back, so first and next follow the z-order. GetWindow is the
 * common way in for the single steps, with GetTopWindow and GetNextWindow built on it, while
 * SetParent is the one function here that changes the tree. Parent and owner are separate links:
 * the parent says where a window lies, the owner which window it belongs to.
 */
#include <algorithm>

#include "winsys/painting/Painting.h"
#include "winsys/windows/WindowRecords.h"

namespace {

HWND Sibling(const Window& record, UINT relation) {
    Window* parent = LookupWindowRecord(record.parent);
    // The desktop has no parent and so no siblings.
    if (parent == nullptr || parent->children.empty()) return nullptr;
    const auto& siblings = parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), record.handle);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            // Next means further back in the z-order and previous further forward; null marks
            // either end.
            return self + 1 < siblings.end() ? *(self + 1) : nullptr;
        case GW_HWNDPREV:
            return self > siblings.begin() ? *(self - 1) : nullptr;
        default:
            return nullptr;
    }
}

// The first visible, enabled window owned by the given one, front first.
HWND EnabledPopup(HWND owner) {
    for (HWND window : DesktopRecord().children) {
        Window* record = LookupWindowRecord(window);
        if (record != nullptr && record->owner == owner &&
            (record->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
            return window;
    }
    return nullptr;
}

// Enumeration works on a snapshot, so the callback may create or destroy windows;
// windows destroyed meanwhile are skipped.
BOOL Enumerate(const std::vector<HWND>& windows, WNDENUMPROC procedure, LPARAM data) {
    if (procedure == nullptr) return FALSE;
    for (HWND window : windows) {
        if (LookupWindowRecord(window) == nullptr) continue;
        // A callback that returns FALSE ends the enumeration, and the caller gets FALSE as well.
        // An empty list gives TRUE.
        if (!procedure(window, data)) return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND GetDesktopWindow() {
    return DesktopRecord().handle;
}

BOOL IsChild(HWND parent, HWND window) {
    Window* record = LookupWindowRecord(window);
    // Climbs only through windows with WS_CHILD, so it stops at a dialog or pop-up. A button in a
    // dialog is not a child of the frame owning that dialog, and a window is not its own child.
    while (record != nullptr && (record->style & WS_CHILD) != 0) {
        if (record->parent == parent) return TRUE;
        record = LookupWindowRecord(record->parent);
    }
    return FALSE;
}

// A child's parent, a pop-up's owner; null for other top-level windows.
HWND GetParent(HWND window) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return nullptr;
    // WS_CHILD is tested first and decides when both style bits are set.
    if ((record->style & WS_CHILD) != 0) return record->parent;
    return (record->style & WS_POPUP) != 0 ? record->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->parent == nullptr) return nullptr;
    // For a top-level window this is the desktop, unlike GetParent, which gives the owner or null.
    if (flags == GA_PARENT) return record->parent;
    HWND root = TopLevelOf(window);
    if (flags == GA_ROOT) return root;
    if (flags != GA_ROOTOWNER) return nullptr;
    // Follows owners upwards from the top-level window: for a tip owned by a dialog that is owned
    // by a frame, the result is the frame.
    for (Window* owner = LookupWindowRecord(root); owner != nullptr && owner->owner != nullptr;
         owner = LookupWindowRecord(owner->owner))
        root = owner->owner;
    return root;
}

HWND GetWindow(HWND window, UINT relation) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return nullptr;
    switch (relation) {
        case GW_OWNER:
            return record->owner;
        case GW_CHILD:
            return record->children.empty() ? nullptr : record->children.front();
        case GW_ENABLEDPOPUP:
            return EnabledPopup(window);
        default:
            // Relations that Sibling does not know give null.
            return Sibling(*record, relation);
    }
}

HWND GetTopWindow(HWND parent) {
    // Null stands for the desktop, so the result is then the frontmost top-level window.
    return GetWindow(parent != nullptr ? parent : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND window, UINT direction) {
    // Only the two directions pass; other relations, such as GW_OWNER, would be valid for
    // GetWindow but give null here.
    return direction == GW_HWNDNEXT || direction == GW_HWNDPREV ? GetWindow(window, direction)
                                                                : nullptr;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM data) {
    return Enumerate(DesktopRecord().children, procedure, data);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM data) {
    // Without a parent the top-level windows alone are visited, not what is inside them.
    if (parent == nullptr) return EnumWindows(procedure, data);
    if (FindWindowRecord(parent) == nullptr) return FALSE;
    // Takes in the whole subtree, with a child's own descendants coming before its next sibling.
    return Enumerate(DescendantsOf(parent), procedure, data);
}

// The window keeps its coordinates, now read in the new parent's client area, and comes
// to the front of its new siblings.
HWND SetParent(HWND window, HWND newParent) {
    Window* record = FindWindowRecord(window);
    // A null parent makes the window a top-level one. Its style bits are not changed, so
    // GetParent, which goes by WS_CHILD, may still treat it as a child.
    if (newParent == nullptr) newParent = GetDesktopWindow();
    Window* parent = FindWindowRecord(newParent);
    // A window cannot move into itself or its own descendants: that would close a loop and the
    // walks up the tree would never end.
    if (record == nullptr || record->parent == nullptr || parent == nullptr ||
        IsDescendant(window, newParent))
        return nullptr;
    HWND oldParent = record->parent;
    bool shown = IsShownOnScreen(window);
    // Must come before the parent changes, as the area to repaint lies in the old parent.
    if (shown && !IsTopLevel(*record)) InvalidateUnderChild(*record, record->rect);
    RemoveChild(*LookupWindowRecord(oldParent), window);
    // The field and the new parent's list are updated together, since InsertChild does not set the
    // field.
    record->parent = newParent;
    InsertChild(*parent, window, HWND_TOP);
    // Only top-level windows own a surface, so one is made or dropped when the window crosses that
    // border. This needs the new parent already in the record.
    if (IsTopLevel(*record) && !record->surface) CreateSurface(*record);
    if (!IsTopLevel(*record) && record->surface) DestroySurface(*record);
    if (IsShownOnScreen(window)) {
        InvalidateClientArea(window, nullptr, true);
        RedrawFrame(window);
    }
    return oldParent;
}
