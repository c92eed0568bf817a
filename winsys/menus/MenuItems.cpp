// Making, changing and reading menu items.
#include <algorithm>

#include "winsys/menus/MenuRecords.h"

namespace {

// The type and state bits an item keeps. MF_POPUP and MF_BYPOSITION are in neither mask, as they
// only say how to read the other arguments.
constexpr UINT kTypeFlags = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// The item of the flags and the ID or pop-up menu and text, bitmap or data of the older
// calls; false when a pop-up menu is named that does not exist.
bool ItemFromFlags(UINT flags, UINT_PTR id, LPCSTR text, MenuItemRecord& item) {
    item = MenuItemRecord{};
    item.type = flags & kTypeFlags;
    item.state = flags & kStateFlags;
    if ((flags & MF_POPUP) != 0) {
        // For a pop-up the ID argument carries the menu handle, and the item's own ID keeps its
        // default.
        item.subMenu = reinterpret_cast<HMENU>(id);
        if (FindMenuRecord(item.subMenu) == nullptr) return false;
    } else {
        item.id = static_cast<UINT>(id);
    }
    // The text argument is a bitmap handle, the owner's data or a real string, tested in that
    // order. A separator drops its text.
    if ((flags & MF_BITMAP) != 0)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if ((flags & MF_OWNERDRAW) != 0)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if ((flags & MF_SEPARATOR) == 0 && text != nullptr)
        item.text = text;
    return true;
}

// Inserts before the item found. A position of -1 appends, and so does one past the end: position
// 10 in a menu of 3 items gives index 3. An unknown command ID fails instead.
bool InsertAt(HMENU menu, UINT position, bool byPosition, MenuItemRecord item) {
    MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return false;
    size_t at = record->items.size();
    if (position != static_cast<UINT>(-1)) {
        ItemPlace place = FindMenuItem(menu, position, byPosition);
        if (place.menu != nullptr) {
            // The item found may sit in another menu than the one passed, so the insertion follows
            // the menu that holds it.
            record = place.menu;
            at = place.index;
        } else if (!byPosition) {
            return false;
        }
    }
    record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return true;
}

bool ByPosition(UINT flags) {
    return (flags & MF_BYPOSITION) != 0;
}

// Applies the parts of the item information that its mask names.
bool ApplyInfo(const MENUITEMINFOA& info, MenuItemRecord& item) {
    if ((info.fMask & MIIM_SUBMENU) != 0) {
        // The one check that can fail comes before any change, so a refused call leaves the item
        // as it was. A null handle is allowed and detaches the pop-up.
        if (info.hSubMenu != nullptr && FindMenuRecord(info.hSubMenu) == nullptr) return false;
        item.subMenu = info.hSubMenu;
    }
    if ((info.fMask & (MIIM_TYPE | MIIM_FTYPE)) != 0) item.type = info.fType & kTypeFlags;
    // MIIM_TYPE sets the kind and the content together, so the old text and bitmap are both
    // cleared before one of them is filled. MIIM_FTYPE changes the type bits alone.
    if ((info.fMask & MIIM_TYPE) != 0) {
        item.text.clear();
        item.bitmap = nullptr;
        if ((info.fType & MFT_BITMAP) != 0)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if ((info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) == 0 && info.dwTypeData != nullptr)
            item.text = info.dwTypeData;
    }
    // Applied after MIIM_TYPE, so the string wins when the mask names both.
    if ((info.fMask & MIIM_STRING) != 0)
        item.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    if ((info.fMask & MIIM_BITMAP) != 0) item.bitmap = info.hbmpItem;
    if ((info.fMask & MIIM_STATE) != 0)
        item.state = info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if ((info.fMask & MIIM_ID) != 0) item.id = info.wID;
    if ((info.fMask & MIIM_DATA) != 0) item.data = info.dwItemData;
    return true;
}

// The text into the caller's buffer of cch characters; cch becomes the length copied, or
// the whole length when there is no buffer.
void CopyText(const std::string& text, MENUITEMINFOA& info) {
    if (info.dwTypeData == nullptr || info.cch == 0) {
        info.cch = static_cast<UINT>(text.size());
        return;
    }
    // The length is at least 1 here, so taking one off for the final zero cannot wrap. "Open" into
    // a buffer of 3 gives "Op" and a cch of 2.
    size_t length = std::min(text.size(), static_cast<size_t>(info.cch - 1));
    text.copy(info.dwTypeData, length);
    // std::string::copy writes no terminator of its own.
    info.dwTypeData[length] = 0;
    info.cch = static_cast<UINT>(length);
}

}  // namespace

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    MenuItemRecord item;
    // The item is checked first, so a bad pop-up handle leaves the menu untouched.
    return ItemFromFlags(flags, id, text, item) &&
           InsertAt(menu, static_cast<UINT>(-1), true, item);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    MenuItemRecord item;
    return ItemFromFlags(flags, id, text, item) &&
           InsertAt(menu, position, ByPosition(flags), item);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    MenuItemRecord item;
    if (place.menu == nullptr || !ItemFromFlags(flags, id, text, item)) return FALSE;
    // The item is replaced whole, its state and data included; nothing of the old one is merged
    // in.
    place.Item() = std::move(item);
    return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFOA* info) {
    MenuItemRecord item;
    // Parts that the mask does not name keep the defaults of a new item.
    if (info == nullptr || !ApplyInfo(*info, item)) return FALSE;
    return InsertAt(menu, position, byPosition != FALSE, item);
}

BOOL SetMenuItemInfoA(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFOA* info) {
    ItemPlace place = FindMenuItem(menu, position, byPosition != FALSE);
    if (info == nullptr || place.menu == nullptr) return FALSE;
    // The changes go into a copy that replaces the item only once all of them have been accepted.
    MenuItemRecord changed = place.Item();
    if (!ApplyInfo(*info, changed)) return FALSE;
    place.Item() = std::move(changed);
    return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT position, BOOL byPosition, MENUITEMINFOA* info) {
    ItemPlace place = FindMenuItem(menu, position, byPosition != FALSE);
    if (info == nullptr || place.menu == nullptr) return FALSE;
    const MenuItemRecord& item = place.Item();
    if ((info->fMask & (MIIM_TYPE | MIIM_FTYPE)) != 0) info->fType = item.type;
    // A bitmap item gives its handle in dwTypeData, so no text is copied for it even if
    // MIIM_STRING is set as well.
    if ((info->fMask & MIIM_TYPE) != 0 && (item.type & MFT_BITMAP) != 0)
        info->dwTypeData = reinterpret_cast<LPSTR>(item.bitmap);
    else if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) != 0)
        CopyText(item.text, *info);
    if ((info->fMask & MIIM_BITMAP) != 0) info->hbmpItem = item.bitmap;
    if ((info->fMask & MIIM_STATE) != 0) info->fState = item.state;
    if ((info->fMask & MIIM_ID) != 0) info->wID = item.id;
    if ((info->fMask & MIIM_SUBMENU) != 0) info->hSubMenu = item.subMenu;
    if ((info->fMask & MIIM_DATA) != 0) info->dwItemData = item.data;
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return FALSE;
    // Only the item goes. A pop-up that hung from it keeps its record and can be used again,
    // unlike with DeleteMenu.
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return FALSE;
    // Both handles are read before the erase, which destroys the item they come from.
    HMENU subMenu = place.Item().subMenu;
    HMENU owner = place.menu->handle;
    place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
    // The pop-up may hold the menu it hung from; that goes with it.
    if (subMenu != nullptr && subMenu != owner) DestroyMenu(subMenu);
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return -1;
    MenuItemRecord& item = place.Item();
    const UINT previous = item.state & MFS_GRAYED;
    // Both the grayed and the disabled bit are cleared and then taken from the flags, so flags
    // with neither enable the item. The earlier bits are returned, or -1 when there is no such
    // item.
    item.state = (item.state & ~MFS_GRAYED) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return static_cast<DWORD>(-1);
    MenuItemRecord& item = place.Item();
    const UINT previous = item.state & MF_CHECKED;
    // Only the check bit is replaced; flags without MF_CHECKED remove the mark.
    item.state = (item.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    MenuRecord* record = FindMenuRecord(menu);
    return record != nullptr ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    // Tested before the cast, which would turn a negative position into a huge one.
    if (position < 0) return static_cast<UINT>(-1);
    ItemPlace place = FindMenuItem(menu, static_cast<UINT>(position), true);
    // An item that opens a pop-up has no command, so it answers -1 like a missing one.
    if (place.menu == nullptr || place.Item().subMenu != nullptr) return static_cast<UINT>(-1);
    return place.Item().id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) return nullptr;
    ItemPlace place = FindMenuItem(menu, static_cast<UINT>(position), true);
    return place.menu != nullptr ? place.Item().subMenu : nullptr;
}

int GetMenuStringA(HMENU menu, UINT position, LPSTR text, int capacity, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return 0;
    const std::string& itemText = place.Item().text;
    // Without a buffer the full length is returned, so that a caller can size one. With a capacity
    // of 5, "Options" is cut to "Opti" and 4 is returned.
    if (text == nullptr) return static_cast<int>(itemText.size());
    if (capacity <= 0) return 0;
    size_t length = std::min(itemText.size(), static_cast<size_t>(capacity - 1));
    itemText.copy(text, length);
    text[length] = 0;
    return static_cast<int>(length);
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, ByPosition(flags));
    if (place.menu == nullptr) return static_cast<UINT>(-1);
    const MenuItemRecord& item = place.Item();
    UINT state = item.type | (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE));
    if (item.subMenu == nullptr) return state;
    const int count = GetMenuItemCount(item.subMenu);
    // For a pop-up the second byte holds its number of items: 3 items add 0x300. The count is -1
    // if the pop-up no longer exists, which becomes 0, and the mask keeps a large count out of the
    // higher bits.
    return state | MF_POPUP | (static_cast<UINT>(std::max(count, 0)) & 0xFF) << 8;
}

HMENU CreateMenu() {
    // The flag tells a bar from a pop-up; CreatePopupMenu passes true.
    return CreateMenuRecord(false).handle;
}

HMENU CreatePopupMenu() {
    return CreateMenuRecord(true).handle;
}

BOOL DestroyMenu(HMENU menu) {
    if (FindMenuRecord(menu) == nullptr) return FALSE;
    // The tree is gathered once, before the first record is erased, because the links between the
    // menus are lost with the records.
    for (HMENU member : MenuTree(menu)) EraseMenuRecord(member);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return FindMenuRecord(menu) != nullptr;
}
