#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "winsys/api/WinMenus.h"

// Internal to winsys: the records behind menu handles.

struct MenuItemRecord {
    UINT type = MFT_STRING;  // MFT_ flags
    UINT state = 0;          // MFS_ flags
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::string text;
    HBITMAP bitmap = nullptr;
    ULONG_PTR data = 0;
    SIZE measured{0, 0};  // an owner-drawn item's size, as its owner last answered

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsGrayed() const { return (state & MFS_GRAYED) != 0; }
};

struct MenuRecord {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItemRecord> items;
    uint32_t search = 0;  // the last search by command that went through the menu
};

// The record of a live menu, or null (with ERROR_INVALID_MENU_HANDLE set).
MenuRecord* FindMenuRecord(HMENU menu);
MenuRecord& CreateMenuRecord(bool popup);
void EraseMenuRecord(HMENU menu);

// Where an item lives: by position in the menu itself, or by command in the menu or,
// depth first, in the pop-up menus hanging from it (a menu that hangs from itself is
// searched once). Null menu when there is no such item.
struct ItemPlace {
    MenuRecord* menu = nullptr;
    size_t index = 0;

    MenuItemRecord& Item() const { return menu->items[index]; }
};
ItemPlace FindMenuItem(HMENU menu, UINT item, bool byPosition);

// Every menu reachable from the menu through its pop-up items, itself first, each once.
std::vector<HMENU> MenuTree(HMENU menu);

void ResetMenus();
