/*
 * Describes a window to the X11 side: its role, owner, title, icons and whether it can be sized.
 * The role is derived from the window class, the styles and the state of the owner, since the
 * records hold no such role themselves. DescribeManagedWindow gathers the answers and leaves valid
 * at its default when the window is gone.
 */
#include "winsys/x11/ManagedWindow.h"

#include "winsys/windows/Positioning.h"
#include "winsys/windows/WindowRecords.h"

namespace {

bool HasCaption(const Window& record) {
    // WS_CAPTION consists of two bits, one of them shared with WS_BORDER, so both must be present;
    // a plain border is not a caption.
    return (record.style & WS_CAPTION) == WS_CAPTION;
}

bool IsClass(const Window& record, const char* name) {
    return record.windowClass != nullptr && record.windowClass->name == name;
}

// A captionless pop-up of a tool window or of a class that saves the bits under it lives
// briefly over other windows: a menu, a list or a tip.
bool IsPopUp(const Window& record) {
    if ((record.style & WS_POPUP) == 0 || HasCaption(record)) return false;
    const bool savesBits =
        record.windowClass != nullptr && (record.windowClass->style & CS_SAVEBITS) != 0;
    return (record.exStyle & WS_EX_TOOLWINDOW) != 0 || savesBits;
}

// A dialog shown while its owner is hidden (the start-up dialog before the frame) is the
// program's splash.
ManagerRole DialogRole(const Window& record) {
    const Window* owner = LookupWindowRecord(record.owner);
    // A disabled owner does not count as hidden here, so a dialog over one keeps the dialog role
    // and can be marked modal.
    const bool ownerHidden =
        owner != nullptr && (owner->style & WS_VISIBLE) == 0 && (owner->style & WS_DISABLED) == 0;
    return ownerHidden ? ManagerRole::Splash : ManagerRole::Dialog;
}

ManagerRole RoleOf(const Window& record) {
    // The order matters: menus and combo lists may also pass the IsPopUp test and would then be
    // reported as tooltips.
    if (IsClass(record, "#32768")) return ManagerRole::PopupMenu;
    if (IsClass(record, "ComboLBox")) return ManagerRole::DropdownMenu;
    if (IsPopUp(record)) return ManagerRole::Tooltip;
    const bool popUp = (record.style & WS_POPUP) != 0;
    if (IsClass(record, "#32770") ||
        (popUp && HasCaption(record) && (record.exStyle & WS_EX_DLGMODALFRAME) != 0))
        return DialogRole(record);
    // Reached only by windows that are neither brief pop-ups nor dialogs, for example a tool
    // window with a caption.
    if ((record.exStyle & WS_EX_TOOLWINDOW) != 0 || (popUp && record.owner != nullptr))
        return ManagerRole::Utility;
    return ManagerRole::Normal;
}

bool IsDisabled(HWND window) {
    const Window* record = LookupWindowRecord(window);
    return record != nullptr && (record->style & WS_DISABLED) != 0;
}

}  // namespace

bool IsPopUpRole(ManagerRole role) {
    return role == ManagerRole::PopupMenu || role == ManagerRole::DropdownMenu ||
           role == ManagerRole::Tooltip;
}

ManagedWindow DescribeManagedWindow(HWND window) {
    ManagedWindow managed;
    const Window* record = LookupWindowRecord(window);
    if (record == nullptr) return managed;
    managed.valid = true;
    managed.role = RoleOf(*record);
    // The owner may be recorded as a child window, so its top-level window is used instead.
    managed.owner = record->owner != nullptr ? TopLevelOf(record->owner) : nullptr;
    // A dialog counts as modal while its owner is disabled. The role and owner must be set before
    // this line.
    managed.modal = managed.role == ManagerRole::Dialog && IsDisabled(managed.owner);
    managed.text = record->text;
    managed.bigIcon = record->bigIcon;
    managed.smallIcon = record->smallIcon;
    if (record->windowClass != nullptr) {
        // The window's own icon comes first, then its class's; a small icon still missing after
        // that falls back to the big one.
        if (managed.bigIcon == nullptr) managed.bigIcon = record->windowClass->icon;
        if (managed.smallIcon == nullptr) managed.smallIcon = record->windowClass->smallIcon;
    }
    if (managed.smallIcon == nullptr) managed.smallIcon = managed.bigIcon;
    managed.sizable = (record->style & WS_THICKFRAME) != 0;
    return managed;
}

MINMAXINFO QueryManagedMinMax(HWND window) {
    return QueryMinMaxInfo(window);
}
