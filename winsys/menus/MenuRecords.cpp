#include "winsys/menus/MenuRecords.h"

#include <algorithm>
#include <map>
#include <memory>

#include "winsys/api/WinBase.h"

namespace {

struct MenuTable {
    std::map<HMENU, std::unique_ptr<MenuRecord>> menus;
    uintptr_t lastHandle = 0x5000;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

MenuRecord* Lookup(HMENU menu) {
    auto found = Table().menus.find(menu);
    return found != Table().menus.end() ? found->second.get() : nullptr;
}

bool Contains(const std::vector<HMENU>& menus, HMENU menu) {
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

ItemPlace SearchByCommand(HMENU menu, UINT id, std::vector<HMENU>& visited) {
    MenuRecord* record = Lookup(menu);
    if (record == nullptr || Contains(visited, menu)) return {};
    visited.push_back(menu);
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItemRecord& item = record->items[i];
        if (item.subMenu != nullptr) {
            ItemPlace inner = SearchByCommand(item.subMenu, id, visited);
            if (inner.menu != nullptr) return inner;
            // Windows finds a pop-up item by the handle it carries as its ID.
            if (reinterpret_cast<UINT_PTR>(item.subMenu) == id) return {record, i};
        } else if (!item.IsSeparator() && item.id == id) {
            return {record, i};
        }
    }
    return {};
}

}  // namespace

MenuRecord* FindMenuRecord(HMENU menu) {
    MenuRecord* record = Lookup(menu);
    if (record == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return record;
}

MenuRecord& CreateMenuRecord(bool popup) {
    MenuTable& table = Table();
    table.lastHandle += 0x10;
    auto record = std::make_unique<MenuRecord>();
    record->handle = reinterpret_cast<HMENU>(table.lastHandle);
    record->popup = popup;
    MenuRecord& made = *record;
    table.menus[made.handle] = std::move(record);
    return made;
}

void EraseMenuRecord(HMENU menu) {
    Table().menus.erase(menu);
}

ItemPlace FindMenuItem(HMENU menu, UINT item, bool byPosition) {
    MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return {};
    if (byPosition) return item < record->items.size() ? ItemPlace{record, item} : ItemPlace{};
    std::vector<HMENU> visited;
    return SearchByCommand(menu, item, visited);
}

std::vector<HMENU> MenuTree(HMENU menu) {
    std::vector<HMENU> tree;
    if (Lookup(menu) == nullptr) return tree;
    tree.push_back(menu);
    for (size_t next = 0; next < tree.size(); ++next) {
        for (const MenuItemRecord& item : Lookup(tree[next])->items)
            if (Lookup(item.subMenu) != nullptr && !Contains(tree, item.subMenu))
                tree.push_back(item.subMenu);
    }
    return tree;
}

void ResetMenus() {
    Table().menus.clear();
}
