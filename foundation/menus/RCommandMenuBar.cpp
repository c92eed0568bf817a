/*
 * Models a menu bar in memory as a flat list, menus_, in which title menus and submenus stand side
 * by side. An item opens a submenu by naming its ID, not by pointing to it, so each use looks the
 * menu up with Find and copes with a missing one. Streams and single insertions both end in
 * InsertItem, and commands are found by walking every menu. The bar owns its menus and each menu
 * owns its items. IDs are reserved as menus are made and released as they are deleted, so both
 * must go through the methods here.
 */
#include "foundation/menus/RCommandMenuBar.h"

#include <memory>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuResource.h"
#include "foundation/menus/SubMenuIds.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"

namespace {

// Bit 15 of a separator's position appends it.
constexpr uint16_t kAppendPosition = 0x8000;

// The unsigned comparison tests both ends at once: 127 passes, 128 fails, and -1 becomes 65535 and
// fails too.
bool IsItemMenuId(int16_t menuID) {
    return static_cast<uint16_t>(menuID) < static_cast<uint16_t>(kMenuIdLimit);
}

using ItemPointer = std::unique_ptr<RCommandMenuItem>;

ItemPointer NewItem(const RString& text, int32_t command, uint8_t key) {
    ItemPointer item(new RCommandMenuItem);
    item->text.Assign(text);
    item->command = command;
    item->key = key;
    return item;
}

ItemPointer NewSeparator() {
    ItemPointer item(new RCommandMenuItem);
    item->text.AppendChar(kSeparatorText);
    item->separator = true;
    return item;
}

// Inserts into the list at the index; the list owns the object only when that worked.
template <typename Object>
Object* InsertOwned(PointerList& list, int32_t at, std::unique_ptr<Object> object) {
    // The count shows whether the insertion worked even when a failure returns here. If it did not
    // grow, the object is still owned by the pointer and is deleted on return.
    const int32_t count = list.Count();
    list.InsertAt(at, object.get());
    return list.Count() > count ? object.release() : nullptr;
}

// The text up to its first tab, every "&" removed.
void CopyCommandText(const RString& itemText, RString& text) {
    // "&Open", a tab and "Ctrl+O" become "Open".
    char bytes[256];
    int32_t length = 0;
    for (const char* c = itemText.GetBuffer(); *c != '\0' && *c != '\t'; ++c)
        if (*c != '&') bytes[length++] = *c;
    text.AssignBytes(bytes, length);
}

}  // namespace

RCommandMenu::~RCommandMenu() {
    // The list holds plain pointers, so the items have to be deleted one by one.
    for (int32_t i = 1; i <= items.Count(); ++i) delete ItemAt(i);
}

RCommandMenuBar::~RCommandMenuBar() {
    DeleteAllMenus();
}

void RCommandMenuBar::Reset(RNativeWindow* window, bool ownerDrawn) {
    DeleteAllMenus();
    installed_ = false;
    window_ = window;
    ownerDrawn_ = ownerDrawn;
}

void RCommandMenuBar::Install() {
    installed_ = true;
}

void RCommandMenuBar::DisableAllItems() {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RCommandMenu& menu = *GetMenuAt(m);
        // Exempt menus keep their state, as the menu set-up is not expected to restore it.
        // Submenus are covered by this same loop because they are in menus_ too.
        if (menu.exempt) continue;
        for (int32_t i = 1; i <= menu.CountItems(); ++i) {
            RCommandMenuItem* item = menu.ItemAt(i);
            item->enabled = false;
            item->checked = false;
        }
    }
}

void RCommandMenuBar::EnableMenuTitles() {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RCommandMenu& menu = *GetMenuAt(m);
        if (menu.exempt) continue;
        for (int32_t i = 1; i <= menu.CountItems(); ++i)
            if (menu.ItemAt(i)->subMenuID != -1) menu.ItemAt(i)->enabled = true;
    }
}

void RCommandMenuBar::AddMenuFromStream(RResourceStream& stream, int16_t index, bool ignoreKeys) {
    RString255 title;
    const int16_t menuID = ReadMenuHeader(stream, title);
    // A broken header leaves the bar unchanged, as no menu has been made yet.
    if (stream.HasFailed()) return;
    ReadMenuItems(stream, menuID, title, index, ignoreKeys);
}

void RCommandMenuBar::ReadMenuItems(RResourceStream& stream, int16_t menuID, const RString& title,
                                    int16_t index, bool ignoreKeys) {
    // A menu already in the bar is extended: its title is replaced and the new items follow the
    // old ones.
    RCommandMenu* menu = Find(menuID);
    if (menu == nullptr) menu = MakeMenu(menuID);
    if (menu == nullptr) return;
    menu->title.Assign(title);
    MenuResourceItem item;
    // Data that ends early stops the loop, and the items read so far stay in the menu.
    while (ReadMenuItem(stream, item)) {
        if (item.IsSeparator()) {
            InsertItem(*menu, -1, NewSeparator());
        } else if (item.OpensSubMenu()) {
            // This can come back to ReadMenuItems for the submenu's own resource. The recursion
            // ends because InsertSubMenu reads a resource only for a menu that the bar does not
            // have yet.
            InsertSubMenu(menuID, item.text, item.mark, -1);
        } else {
            int32_t command = item.command;
            // In menu 3 with 4 items, a stored -1 becomes 0x8305, the number for item 5. In a menu
            // with an ID of 128 or more it stays -1, which FindCommand never finds.
            if (command == -1 && IsItemMenuId(menuID))
                command = MakeMenuItemCommand(menuID, menu->CountItems() + 1);
            InsertItem(*menu, -1, NewItem(item.text, command, ignoreKeys ? 0 : item.key));
        }
    }
    // index only tells whether the menu gets a title, not where: titles are numbered from 0 in
    // order of arrival. A menu that already has a place keeps it.
    if (index != -1 && menu->titlePosition == -1) menu->titlePosition = titles_++;
}

template <typename Action>
void RCommandMenuBar::ForEachCommandItem(int32_t command, Action action) const {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RCommandMenu& menu = *GetMenuAt(m);
        for (int32_t i = 1; i <= menu.CountItems(); ++i) {
            RCommandMenuItem& item = *menu.ItemAt(i);
            // The same command may stand in several menus, so the walk goes on after a match.
            if (item.IsCommandItem() && item.command == command) action(item);
        }
    }
}

void RCommandMenuBar::EnableCommand(int32_t command, bool enable) {
    ForEachCommandItem(command, [&](RCommandMenuItem& item) { item.enabled = enable; });
}

void RCommandMenuBar::EnableCheckCommand(int32_t command, bool enable, bool check) {
    ForEachCommandItem(command, [&](RCommandMenuItem& item) {
        item.enabled = enable;
        item.checked = check;
    });
}

void RCommandMenuBar::SetCommandText(int32_t command, const RString& text) {
    ForEachCommandItem(command, [&](RCommandMenuItem& item) { item.text.Assign(text); });
}

bool RCommandMenuBar::GetCommandText(int32_t command, RString& text) {
    int16_t menuID = 0;
    int16_t item = 0;
    if (!FindCommand(command, &menuID, &item)) return false;
    // FindCommand has just found this menu and item, so neither look-up can come back null.
    CopyCommandText(Find(menuID)->ItemAt(item)->text, text);
    return true;
}

bool RCommandMenuBar::IsCommandEnabled(int32_t command, bool* found) {
    int16_t menuID = 0;
    int16_t item = 0;
    *found = FindCommand(command, &menuID, &item);
    // The flag is read only after a match; otherwise the menu ID is 0 and names no found menu.
    return *found && Find(menuID)->ItemAt(item)->enabled;
}

bool RCommandMenuBar::FindCommand(int32_t command, int16_t* menuID, int16_t* item) {
    *menuID = 0;
    *item = 0;
    // Zero is what submenu items carry and -1 marks an unnumbered command, so neither may match.
    if (command <= 0) return false;
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        const RCommandMenu& menu = *GetMenuAt(m);
        for (int32_t i = 1; i <= menu.CountItems(); ++i) {
            const RCommandMenuItem& candidate = *menu.ItemAt(i);
            if (!candidate.IsCommandItem() || candidate.command != command) continue;
            *menuID = menu.menuID;
            *item = static_cast<int16_t>(i);
            return true;
        }
    }
    return false;
}

bool RCommandMenuBar::GetItemCommand(int16_t menuID, int16_t item, int32_t* command) {
    *command = 0;
    const RCommandMenu* menu = Find(menuID);
    const RCommandMenuItem* found = menu != nullptr ? menu->ItemAt(item) : nullptr;
    // Separators and submenu items are refused as well, which makes MenuItemToCommand try the next
    // bar.
    if (found == nullptr || !found->IsCommandItem()) return false;
    *command = found->command;
    return true;
}

void RCommandMenuBar::SetMenuFlag(int16_t menuID, bool flag) {
    if (RCommandMenu* menu = Find(menuID)) menu->exempt = flag;
}

bool RCommandMenuBar::GetMenuFlag(int16_t menuID) {
    const RCommandMenu* menu = Find(menuID);
    return menu != nullptr && menu->exempt;
}

void RCommandMenuBar::InsertMenuItem(int16_t menuID, const RString& text, int16_t position,
                                     int32_t command, bool parseShortcuts) {
    // Parsing works on a copy, since the caller's text is constant.
    RString255 parsed(text);
    uint8_t key = 0;
    const bool hasKey = ParseItemText(parsed, &key, parseShortcuts);
    RCommandMenu* menu = Find(menuID);
    if (menu == nullptr) return;
    const int32_t count = menu->CountItems();
    // The position counts the items that stay in front: 0 inserts first, 2 after the second item,
    // and a negative or too large one appends.
    const int32_t at = position < 0 || position > count ? count : position;
    if (command == -1) {
        if (!IsItemMenuId(menuID)) return RaiseFailure(kFailGeneral);
        // Appending to menu 3 with 4 items gives at = 4 and the command 0x8305. The position must
        // be settled first, as the number depends on it.
        command = MakeMenuItemCommand(menuID, at + 1);
    }
    InsertItem(*menu, at, NewItem(parsed, command, hasKey ? key : 0));
}

void RCommandMenuBar::InsertSeparator(int16_t menuID, int16_t position) {
    if (!IsItemMenuId(menuID)) return RaiseFailure(kFailGeneral);
    RCommandMenu* menu = Find(menuID);
    if (menu == nullptr) return;
    const bool append = (static_cast<uint16_t>(position) & kAppendPosition) != 0;
    InsertItem(*menu, append ? -1 : position, NewSeparator());
}

int16_t RCommandMenuBar::InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID,
                                       int16_t position) {
    // Here -1 asks for a free ID; if it is still -1 afterwards, none was left and nothing is
    // inserted.
    if (subMenuID == -1) subMenuID = AllocateSubMenuId();
    RCommandMenu* parent = Find(menuID);
    if (subMenuID == -1 || parent == nullptr) return -1;
    // The menu is made before its resource is read, so a submenu that names itself or a parent
    // finds it present and is not read again. Without a resource it stays an empty menu.
    if (Find(subMenuID) == nullptr && MakeMenu(subMenuID) != nullptr) {
        if (RResourceHandle* resource = GetResource(kCommandMenuType, subMenuID)) {
            // The items belong to the number asked for, whatever the header says.
            std::unique_ptr<RResourceStream> stream(NewResourceStream(resource));
            RString255 title;
            ReadMenuHeader(*stream, title);
            // The index -1 keeps a submenu from taking a title position.
            if (!stream->HasFailed()) ReadMenuItems(*stream, subMenuID, title, -1, false);
        }
    }
    // The item itself has command 0 and no key; the submenu ID is what makes it open something.
    ItemPointer item = NewItem(text, 0, 0);
    item->subMenuID = subMenuID;
    InsertItem(*parent, position, std::move(item));
    return subMenuID;
}

void RCommandMenuBar::DeleteMenuItem(int16_t menuID, int16_t item) {
    RCommandMenu* menu = Find(menuID);
    RCommandMenuItem* found = menu != nullptr ? menu->ItemAt(item) : nullptr;
    if (found == nullptr) return;
    // The submenu goes with the item that opens it, along with the submenus below it.
    if (found->subMenuID != -1) {
        if (RCommandMenu* subMenu = Find(found->subMenuID)) DeleteMenu(subMenu);
    }
    // The submenu may have held this very menu; look the item up again.
    if (Find(menuID) != menu) return;
    menu->items.Remove(found);
    delete found;
}

int16_t RCommandMenuBar::CountMenuItems(int16_t menuID) {
    const RCommandMenu* menu = Find(menuID);
    return menu != nullptr ? static_cast<int16_t>(menu->CountItems()) : 0;
}

const RCommandMenu* RCommandMenuBar::GetTitleMenu(int16_t position) const {
    // Menus without a title hold -1, so a negative position must not reach the search.
    if (position < 0) return nullptr;
    for (int32_t m = 1; m <= menus_.Count(); ++m)
        if (GetMenuAt(m)->titlePosition == position) return GetMenuAt(m);
    return nullptr;
}

RCommandMenu* RCommandMenuBar::Find(int16_t menuID) const {
    for (int32_t m = 1; m <= menus_.Count(); ++m) {
        auto* menu = static_cast<RCommandMenu*>(menus_.At(m));
        if (menu->menuID == menuID) return menu;
    }
    return nullptr;
}

RCommandMenu* RCommandMenuBar::MakeMenu(int16_t menuID) {
    std::unique_ptr<RCommandMenu> made(new RCommandMenu);
    made->menuID = menuID;
    RCommandMenu* menu = InsertOwned(menus_, menus_.Count() + 1, std::move(made));
    // Reserved only once the menu is in the bar; DeleteMenu and DeleteAllMenus release it again.
    if (menu != nullptr) ReserveSubMenuId(menuID);
    return menu;
}

void RCommandMenuBar::DeleteMenu(RCommandMenu* menu) {
    // Out of the bar first, so that a submenu that leads back here ends the walk.
    menus_.Remove(menu);
    for (int32_t i = menu->CountItems(); i >= 1; --i) {
        const int16_t subMenuID = menu->ItemAt(i)->subMenuID;
        if (subMenuID == -1) continue;
        // Find gives null when an earlier item led to the same submenu, which is then already
        // deleted.
        if (RCommandMenu* subMenu = Find(subMenuID)) DeleteMenu(subMenu);
    }
    ReleaseSubMenuId(menu->menuID);
    delete menu;
}

void RCommandMenuBar::DeleteAllMenus() {
    // Submenus are in this list as well, so each menu is deleted exactly once without following
    // its items.
    while (RCommandMenu* menu = static_cast<RCommandMenu*>(menus_.PopLast())) {
        ReleaseSubMenuId(menu->menuID);
        delete menu;
    }
    // The next menu with a title starts again at position 0.
    titles_ = 0;
}

void RCommandMenuBar::InsertItem(RCommandMenu& menu, int32_t position,
                                 std::unique_ptr<RCommandMenuItem> item) {
    const int32_t count = menu.CountItems();
    const int32_t at = position < 0 || position > count ? count : position;
    // The list counts from 1, hence at + 1: with 4 items, position 0 goes to slot 1, and -1 or 9
    // to slot 5.
    InsertOwned(menu.items, at + 1, std::move(item));
}
