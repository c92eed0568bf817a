#include "winsys/menus/MenuRecords.h"

#include <algorithm>
#include <memory>

#include "winsys/api/WinBase.h"

namespace {

// A handle is the slot of its record, counted from a base and spaced so that it never looks
// like a small number; slots are never reused, so a stale handle finds nothing.
constexpr uintptr_t kHandleBase = 0x50000;
constexpr uintptr_t kHandleStep = 0x10;

struct MenuTable {
    std::vector<std::unique_ptr<MenuRecord>> slots;
    // Searches by command mark the menus they have been through with their own number.
    uint32_t search = 0;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

MenuRecord* Lookup(HMENU menu) {
    const auto value = reinterpret_cast<uintptr_t>(menu);
    if (value < kHandleBase || (value - kHandleBase) % kHandleStep != 0) return nullptr;
    const size_t slot = (value - kHandleBase) / kHandleStep;
    return slot < Table().slots.size() ? Table().slots[slot].get() : nullptr;
}

bool Contains(const std::vector<HMENU>& menus, HMENU menu) {
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

ItemPlace SearchByCommand(HMENU menu, UINT id, uint32_t search) {
    MenuRecord* record = Lookup(menu);
    if (record == nullptr || record->search == search) return {};
    record->search = search;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItemRecord& item = record->items[i];
        if (item.subMenu != nullptr) {
            ItemPlace inner = SearchByCommand(item.subMenu, id, search);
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
    auto record = std::make_unique<MenuRecord>();
    record->handle = reinterpret_cast<HMENU>(kHandleBase + table.slots.size() * kHandleStep);
    record->popup = popup;
    table.slots.push_back(std::move(record));
    return *table.slots.back();
}

void EraseMenuRecord(HMENU menu) {
    if (Lookup(menu) == nullptr) return;
    const size_t slot = (reinterpret_cast<uintptr_t>(menu) - kHandleBase) / kHandleStep;
    Table().slots[slot].reset();
}

ItemPlace FindMenuItem(HMENU menu, UINT item, bool byPosition) {
    MenuRecord* record = FindMenuRecord(menu);
    if (record == nullptr) return {};
    if (byPosition) return item < record->items.size() ? ItemPlace{record, item} : ItemPlace{};
    return SearchByCommand(menu, item, ++Table().search);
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
    Table().slots.clear();
}
