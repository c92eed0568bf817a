/*
 * Keeps a numbered list of fixed-size item records, filled either one by one by callers or from
 * 'CMNU' data. Both ways end in Append, which checks the text length and adds the record at the
 * end of items_. Reading goes header first, then text and fields of each item in turn, because the
 * stream holds no index to jump by. The accessors find their record through ItemAt and treat a
 * null answer as a missing item.
 */
#include "foundation/menus/MenuItemList.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuResource.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"

namespace {

// Icons of menu items are resources 256 + the item's icon number, cached with these
// variant flags.
constexpr int16_t kFirstItemIcon = 256;
constexpr uint32_t kItemIconVariants = 0x45;

constexpr int32_t kItemTextCapacity = 31;

}  // namespace

struct MenuItemList::Item {
    // The extra byte holds the NUL that GetItemText relies on, so a text of 31 bytes still ends
    // properly.
    char text[kItemTextCapacity + 1];
    int32_t icon;
    uint8_t checked;
    uint8_t enabled;
    int32_t command;
};

MenuItemList::MenuItemList(int16_t menuID) : items_(sizeof(Item)) {
    if (menuID == -1) return;
    RResourceHandle* menu = GetResource(kCommandMenuType, menuID);
    if (menu == nullptr) {
        // The return covers a failure that is raised but comes back here, since there is no menu
        // to read.
        RaiseFailure(kFailNullObject);
        return;
    }
    std::unique_ptr<RResourceStream> stream(NewResourceStream(menu));
    ReadItems(*stream);
}

void MenuItemList::AddItem(const RString& text, int32_t icon, bool checked, bool enabled) {
    // The command -1 is resolved when asked for, not now, so it follows the item when others are
    // removed.
    Append(text, icon, -1);
    if (Item* item = ItemAt(Count())) {
        item->checked = checked;
        item->enabled = enabled;
    }
}

void MenuItemList::SetItemChecked(int32_t index, bool checked) {
    if (Item* item = ItemAt(index)) item->checked = checked;
}

bool MenuItemList::IsItemChecked(int32_t index) const {
    const Item* item = ItemAt(index);
    return item != nullptr && item->checked != 0;
}

void MenuItemList::SetItemEnabled(int32_t index, bool enabled) {
    if (Item* item = ItemAt(index)) item->enabled = enabled;
}

bool MenuItemList::IsItemEnabled(int32_t index) const {
    const Item* item = ItemAt(index);
    return item != nullptr && item->enabled != 0;
}

void MenuItemList::GetItemText(int32_t index, RString& text) const {
    const Item* item = ItemAt(index);
    text.AssignNulTerminated(item != nullptr ? item->text : "");
}

int32_t MenuItemList::GetItemValue(int32_t index) const {
    const Item* item = ItemAt(index);
    return item != nullptr ? item->icon : 0;
}

int32_t MenuItemList::GetItemCommand(int32_t index) const {
    const Item* item = ItemAt(index);
    if (item == nullptr) return 0;
    // An item stored as number 3 with -1 answers 3; after RemoveItem(1) it is number 2 and answers
    // 2.
    return item->command == -1 ? index : item->command;
}

void MenuItemList::ReadItems(RReadStream& stream) {
    RString255 title;
    ReadMenuHeader(stream, title);
    MenuResourceItem read;
    while (ReadMenuItemText(stream, read) && read.text.GetByteLength() > 0) {
        // An item whose fields are cut short is dropped, while those appended before it stay.
        if (!ReadMenuItemFields(stream, read)) return;
        // Icon number 0 means no icon and skips the cache; number 3 asks for resource 259.
        const int32_t icon = read.icon == 0 ? 0
                                            : GetFoundationHooks().menus.addIconToCache(
                                                  kFirstItemIcon + read.icon, kItemIconVariants);
        Append(read.text, icon, read.command);
    }
}

void MenuItemList::Append(const RString& text, int32_t icon, int32_t command) {
    if (text.GetByteLength() > kItemTextCapacity) return RaiseFailure(kFailStringTooLong);
    // Zeroing the record clears the check mark and ends the text, as the copy below brings no NUL.
    Item item{};
    std::memcpy(item.text, text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
    item.icon = icon;
    item.enabled = 1;
    item.command = command;
    items_.InsertAt(Count() + 1, &item);
}

MenuItemList::Item* MenuItemList::ItemAt(int32_t index) const {
    return static_cast<Item*>(items_.SafeAt(index));
}
