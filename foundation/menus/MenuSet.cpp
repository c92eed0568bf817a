/*
 * Keeps the process's menu bars in one shared state, gMenus, and passes menu operations on to
 * them. Preparing and enabling go to the active pop-up bar alone while there is one; changes of
 * text and items go to the whole list, and look-ups mostly stop at the first bar that answers.
 * InitMenus must run first to make and list the bars. A resource pop-up gets a temporary bar that
 * is made active, filled, prepared by the menu set-up, tracked and then deleted.
 */
#include "foundation/menus/MenuSet.h"

#include <memory>
#include <string>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/menus/SubMenuIds.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int16_t kLineHeight = 15;

// The three slots name the bars that FreeMenus deletes; the list only refers to bars and deletes
// none.
struct MenuSetState {
    RMenuBar* main = nullptr;
    RMenuBar* popUp = nullptr;
    RMenuBar* activePopUp = nullptr;
    PointerList bars;
};

MenuSetState gMenus;

RMenuBar* ListedBar(int32_t index) {
    return static_cast<RMenuBar*>(gMenus.bars.At(index));
}

// Calls the action on the active pop-up bar when one is shown, else on every listed bar.
template <typename Action>
void ForAddressedBars(Action action) {
    if (gMenus.activePopUp != nullptr) return action(*gMenus.activePopUp);
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i) action(*ListedBar(i));
}

template <typename Action>
void ForListedBars(Action action) {
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i) action(*ListedBar(i));
}

// Makes a bar the active pop-up bar for the life of the object, then deletes it if it is
// still the active one.
class ActivePopUpScope {
public:
    explicit ActivePopUpScope(RMenuBar* bar) : bar_(bar) { gMenus.activePopUp = bar; }
    ~ActivePopUpScope() {
        // If another bar is active, or none, this one has already been deleted by whoever changed
        // the slot, and a second delete would corrupt the heap.
        if (gMenus.activePopUp == bar_) delete bar_;
    }
    ActivePopUpScope(const ActivePopUpScope&) = delete;
    ActivePopUpScope& operator=(const ActivePopUpScope&) = delete;

private:
    RMenuBar* bar_;
};

// The unsigned parameter widens to a positive number, so 0x8305 arrives as 33541, the same value
// that MakeMenuItemCommand gives. An unknown command yields an empty string.
std::string AlertCommandText(uint16_t command) {
    RString255 text;
    if (!GetCommandText(command, text)) return std::string();
    return text.GetBuffer();
}

}  // namespace

void InitMenus() {
    // A repeated call starts over instead of leaking the earlier bars.
    FreeMenus();
    const MenuHooks& services = GetFoundationHooks().menus;
    gMenus.main = services.newMenuBar(true);
    gMenus.popUp = services.newMenuBar(false);
    // The slot is set before the bar is listed, because SetMenuBarListed compares with it to put
    // the main bar in front. A null bar is ignored there and raised just below.
    SetMenuBarListed(gMenus.main, true);
    SetMenuBarListed(gMenus.popUp, true);
    if (FailIfNull(gMenus.main) == nullptr || FailIfNull(gMenus.popUp) == nullptr) return;
    FillSubMenuIdTable();
    gMenus.popUp->Reset(nullptr, false);
    gMenus.popUp->Install();
    GetFoundationHooks().alerts.getCommandText = AlertCommandText;
}

void FreeMenus() {
    // Cleared too, so that a second call and later look-ups find no freed bar.
    delete gMenus.activePopUp;
    gMenus.activePopUp = nullptr;
    delete gMenus.popUp;
    gMenus.popUp = nullptr;
    delete gMenus.main;
    gMenus.main = nullptr;
    // Empties the list of bars that no slot names as well; those are not deleted here.
    gMenus.bars.RemoveRange(1, gMenus.bars.Count());
}

RMenuBar* GetMainMenuBar() {
    return gMenus.main;
}

// Call this before listing the new bar: SetMenuBarListed decides by this slot whether the bar goes
// in front.
void SetMainMenuBar(RMenuBar* bar) {
    gMenus.main = bar;
}

RMenuBar* GetPopUpMenuBar() {
    return gMenus.popUp;
}

RMenuBar* GetActivePopUpMenuBar() {
    return gMenus.activePopUp;
}

void SetMenuBarListed(RMenuBar* bar, bool listed) {
    if (bar == nullptr) return;
    // Removing first keeps a bar from being listed twice and lets a second call move it to its
    // proper place.
    gMenus.bars.Remove(bar);
    if (!listed) return;
    if (bar == gMenus.main)
        gMenus.bars.InsertAt(1, bar);
    else
        gMenus.bars.Append(bar);
}

int32_t CountListedMenuBars() {
    return gMenus.bars.Count();
}

RMenuBar* GetListedMenuBar(int32_t index) {
    return ListedBar(index);
}

// Only drops references and deletes nothing, so it can run while the bar is being destroyed.
void ForgetMenuBar(RMenuBar* bar) {
    gMenus.bars.Remove(bar);
    if (gMenus.main == bar) gMenus.main = nullptr;
    if (gMenus.popUp == bar) gMenus.popUp = nullptr;
    if (gMenus.activePopUp == bar) gMenus.activePopUp = nullptr;
}

void DisableAllMenuItems() {
    ForAddressedBars([](RMenuBar& bar) { bar.DisableAllItems(); });
}

void EnableMenuTitles() {
    ForAddressedBars([](RMenuBar& bar) { bar.EnableMenuTitles(); });
}

void EnableCommand(int32_t command, bool enable) {
    ForAddressedBars([&](RMenuBar& bar) { bar.EnableCommand(command, enable); });
}

void EnableCheckCommand(int32_t command, bool enable, bool check) {
    ForAddressedBars([&](RMenuBar& bar) { bar.EnableCheckCommand(command, enable, check); });
}

void SetCommandText(int32_t command, const RString& text) {
    ForListedBars([&](RMenuBar& bar) { bar.SetCommandText(command, text); });
}

bool GetCommandText(int32_t command, RString& text) {
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i)
        if (ListedBar(i)->GetCommandText(command, text)) return true;
    return false;
}

void SetCommandTextFromStrings(int32_t command, int16_t listID, int16_t firstIndex,
                               int16_t secondIndex, bool useSecond) {
    RString255 text;
    ReadResourceString(text, listID, useSecond ? secondIndex : firstIndex);
    SetCommandText(command, text);
    // The text went to every listed bar, but this reaches only the active pop-up bar while one is
    // shown.
    EnableCommand(command, true);
}

bool IsCommandEnabled(int32_t command) {
    bool found = false;
    if (gMenus.activePopUp != nullptr) return gMenus.activePopUp->IsCommandEnabled(command, &found);
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i) {
        // found separates a disabled command, whose false is the final answer, from an unknown
        // one, which moves the search to the next bar.
        const bool enabled = ListedBar(i)->IsCommandEnabled(command, &found);
        if (found) return enabled;
    }
    return false;
}

// When no bar has the command, the number is split without testing bit 15: 0x8305 gives menu 3,
// item 5, and 300 (0x012C) gives menu 1, item 44.
void CommandToMenuItem(int32_t command, int16_t* menuID, int16_t* item) {
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i)
        if (ListedBar(i)->FindCommand(command, menuID, item)) return;
    *menuID = static_cast<int16_t>(command >> 8 & 0x7F);
    *item = static_cast<int16_t>(command & 0xFF);
}

int32_t MenuItemToCommand(int16_t menuID, int16_t item) {
    int32_t command = 0;
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i)
        if (ListedBar(i)->GetItemCommand(menuID, item, &command)) return command;
    // Menu 3, item 5 gives 0x8305, which CommandToMenuItem splits back into the same pair.
    return MakeMenuItemCommand(menuID, item);
}

void InsertMenuItem(int16_t menuID, const RString& text, int16_t position, int32_t command,
                    bool parseShortcuts) {
    ForListedBars([&](RMenuBar& bar) {
        bar.InsertMenuItem(menuID, text, position, command, parseShortcuts);
    });
}

void InsertMenuSeparator(int16_t menuID, int16_t position) {
    ForListedBars([&](RMenuBar& bar) { bar.InsertSeparator(menuID, position); });
}

void DeleteMenuItem(int16_t menuID, int16_t item) {
    ForListedBars([&](RMenuBar& bar) { bar.DeleteMenuItem(menuID, item); });
}

int16_t InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID, int16_t position) {
    // Stops at the first success, so unlike InsertMenuItem the submenu is added to one bar only.
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i) {
        const int16_t id = ListedBar(i)->InsertSubMenu(menuID, text, subMenuID, position);
        if (id != -1) return id;
    }
    return -1;
}

int16_t CountMenuItems(int16_t menuID) {
    // A count of 0 may mean an empty menu or a bar without that menu, so the search goes on in
    // both cases.
    for (int32_t i = 1; i <= gMenus.bars.Count(); ++i)
        if (const int16_t count = ListedBar(i)->CountMenuItems(menuID); count != 0) return count;
    return 0;
}

RMenuBar* MakeActivePopUpMenuBar() {
    delete gMenus.activePopUp;
    RMenuBar* bar = FailIfNull(GetFoundationHooks().menus.newMenuBar(false));
    if (bar == nullptr) return nullptr;
    gMenus.activePopUp = bar;
    // A bar that fails during set-up must not stay active. It is deleted and its slot cleared
    // before the same failure is raised again for the caller.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            SetMenuBarListed(bar, true);
            bar->Reset(nullptr, false);
        })) {
        delete bar;
        gMenus.activePopUp = nullptr;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return bar;
}

int32_t PopUpResourceMenu(int16_t menuID, RNativeWindow* window, int16_t h, int16_t v) {
    const MenuHooks& services = GetFoundationHooks().menus;
    RMenuBar* bar = MakeActivePopUpMenuBar();
    if (bar == nullptr) return 0;
    // The bar goes when the menu closes or a failure passes, unless a pop-up shown from
    // inside the menu set-up has already replaced it.
    ActivePopUpScope scope(bar);
    RResourceHandle* menu = GetResource(kCommandMenuType, menuID);
    if (menu == nullptr) {
        RaiseFailure(kFailNullObject);
        return 0;
    }
    std::unique_ptr<RResourceStream> stream(NewResourceStream(menu));
    // The keys are ignored, so the items of the pop-up carry no shortcuts.
    bar->AddMenuFromStream(*stream, 0, true);
    bar->Install();
    // Runs after the menu is filled and while the bar is active, so that the enabling calls of the
    // set-up reach these items and no other bar's.
    services.runMenuSetup();
    // The set-up may have shown another pop-up, which deletes this bar; bar must then not be
    // touched.
    if (gMenus.activePopUp != bar) return 0;
    return services.popUpMenu(*bar, window, h, v);
}

int16_t GetStandardLineHeight() {
    // Worked out at the first call and kept, so the dialog unit services have to be in place
    // before that; replacing them later changes nothing here.
    static const int16_t height = [] {
        const MenuHooks& services = GetFoundationHooks().menus;
        // The conversion takes a pair, but only the height is used.
        int16_t h = 0;
        int16_t v = kLineHeight;
        if (services.usesDialogUnits()) services.scaleFromDialogUnits(&h, &v);
        return v;
    }();
    return height;
}
