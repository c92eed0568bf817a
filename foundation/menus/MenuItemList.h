#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/objects/RObject.h"

class RReadStream;
class RString;

// A plain list of menu items, numbered from 1, from which pop-up menus are built: each item
// has a text of at most 31 bytes (-7 raised for a longer one), an icon-cache key (0 for
// none), a checked and an enabled flag, and a command number (-1 stands for the item's
// number).
class MenuItemList : public RObject {
public:
    // -1 gives an empty list; any other ID reads that 'CMNU' (-5 when it is missing).
    explicit MenuItemList(int16_t menuID);

    int32_t Count() const { return items_.Count(); }
    // Appends an item whose command is its number.
    void AddItem(const RString& text, int32_t icon, bool checked, bool enabled);
    void RemoveAll() { items_.Clear(); }
    void RemoveItem(int32_t index) { items_.RemoveAt(index); }

    // The setters ignore items that are not there; the getters answer false for them.
    void SetItemChecked(int32_t index, bool checked);
    bool IsItemChecked(int32_t index) const;
    void SetItemEnabled(int32_t index, bool enabled);
    bool IsItemEnabled(int32_t index) const;

    // The empty text for an index below 1 or past the end.
    void GetItemText(int32_t index, RString& text) const;
    // The icon-cache key, 0 when the item is not there.
    int32_t GetItemValue(int32_t index) const;
    // The stored command, or the index when it is -1; 0 past the end.
    int32_t GetItemCommand(int32_t index) const;

    // Appends the items of the 'CMNU' data of the stream: up to the first item whose text
    // is empty once its platform variant is selected. Icons go to the icon cache.
    void ReadItems(RReadStream& stream);

private:
    struct Item;
    void Append(const RString& text, int32_t icon, int32_t command);
    Item* ItemAt(int32_t index) const;

    ElementArray items_;
};
