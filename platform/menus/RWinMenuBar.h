#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/menus/MenuShortcuts.h"
#include "platform/menus/OwnerDrawnItemData.h"
#include "winsys/api/Windows.h"

// The text of an owner-drawn item; the item's datum is its record.
class RMenuItemText : public RObject {
public:
    RMenuItemText() = default;
    // A copy's datum is its own.
    RMenuItemText(const RMenuItemText& other) : RObject(other), text(other.text) {}
    RMenuItemText& operator=(const RMenuItemText& other) {
        text = other.text;
        return *this;
    }

    RString255 text;
    OwnerDrawnItemData datum = OwnerDrawnItemData::ForText(this);
};

// One menu a bar knows: a titled menu, a submenu or a menu it adopted.
class RWinMenuRecord : public RObject {
public:
    ~RWinMenuRecord() override;

    // The item datum of each item by position in owner-drawn bars (null for a separator).
    RMenuItemText* ItemText(int32_t position) const {
        return static_cast<RMenuItemText*>(itemTexts.At(position + 1));
    }
    // Adopted and exempt menus leave the items before the first managed one alone.
    int16_t FirstManaged() const { return firstManagedItem < 0 ? 0 : firstManagedItem; }
    bool IsSkipped() const { return exempt && firstManagedItem == -1; }

    HMENU platformMenu = nullptr;
    int16_t menuID = 0;
    bool alwaysEnabled = false;
    bool exempt = false;
    int16_t firstManagedItem = -1;
    bool owned = true;
    int16_t titlePosition = -1;
    PointerList itemTexts;
    bool subMenu = false;
    bool deleting = false;
    bool reading = false;  // its 'CMNU' is being read
};

// The menu bar on Win32 menus: the frame's main bar (with its keyboard shortcuts), plain
// bars that hold pop-up menus, and owner-drawn bars shown inside a window. The bar owns
// the menus it made and never destroys the ones it adopted (a window's system menu).
//
// Only one main bar is installed at a time; a new main bar's Reset takes the installed
// bar's frame menu over (keeping the system-menu icon of a maximised document window),
// after which the old bar is deleted without touching that menu.
class RWinMenuBar : public RMenuBar {
public:
    explicit RWinMenuBar(bool main);
    ~RWinMenuBar() override;

    void Reset(RNativeWindow* window, bool ownerDrawn) override;
    void Install() override;
    void DisableAllItems() override;
    void EnableMenuTitles() override;
    void AddMenuFromStream(RResourceStream& stream, int16_t index, bool ignoreKeys) override;
    // Every "&" is doubled first unless parse is on, so that it shows as itself.
    bool ParseItemText(RString& text, uint8_t* key, bool parse) override;
    void EnableCommand(int32_t command, bool enable) override;
    void EnableCheckCommand(int32_t command, bool enable, bool check) override;
    void SetCommandText(int32_t command, const RString& text) override;
    bool GetCommandText(int32_t command, RString& text) override;
    bool IsCommandEnabled(int32_t command, bool* found) override;
    bool FindCommand(int32_t command, int16_t* menuID, int16_t* item) override;
    bool GetItemCommand(int16_t menuID, int16_t item, int32_t* command) override;
    void SetMenuFlag(int16_t menuID, bool flag) override;
    bool GetMenuFlag(int16_t menuID) override;
    void InsertMenuItem(int16_t menuID, const RString& text, int16_t position, int32_t command,
                        bool parseShortcuts) override;
    void InsertSeparator(int16_t menuID, int16_t position) override;
    // A submenu that would hang, through its own submenus, from itself is refused (-1).
    int16_t InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID,
                          int16_t position) override;
    void DeleteMenuItem(int16_t menuID, int16_t item) override;
    int16_t CountMenuItems(int16_t menuID) override;
    bool TrackingNeedsFollowUp() override { return false; }
    // In-window bars: titles left to right from x = 3 in the menu colours; a click on a title
    // opens its menu, the arrows move between titles, a second click within 10 ticks of the
    // menu closing only closes it, and the chosen command is posted to the window.
    void DrawMenuTitles(RGDPort* port, const UITextStyle* style, const ShortRect& rect) override;
    void TrackMenus(RGDPort* port, const UITextStyle* style, ShortPoint point, REvent* event,
                    void* data) override;

    // Pops the menu up at (h, v) in the window (the frame window when null) and answers the
    // chosen command; 0 when the bar lacks the menu or nothing was chosen.
    int32_t PopUpMenu(int16_t menuID, RNativeWindow* window, int16_t h, int16_t v);

    // Adds a menu the bar did not make; its present items stay the system's. -1 raised
    // for a null menu.
    int16_t AdoptMenu(HMENU platformMenu, int16_t menuID);

    HMENU GetPlatformMenu() const { return platformMenu_; }
    // The window that shows an in-window bar, and whether its items are owner-drawn.
    RNativeWindow* GetWindow() const { return window_; }
    bool IsOwnerDrawn() const { return ownerDrawn_; }
    // The Win32 menu of a menu the bar knows, null for others.
    HMENU FindPlatformMenu(int16_t menuID) const {
        const RWinMenuRecord* record = Find(menuID);
        return record != nullptr ? record->platformMenu : nullptr;
    }
    bool IsMain() const { return main_; }
    int32_t CountShortcuts() const { return shortcuts_.Count(); }
    const MenuShortcut& ShortcutAt(int32_t index) const {
        return *static_cast<const MenuShortcut*>(shortcuts_.At(index));
    }

    static RWinMenuBar* GetInstalledMainBar();

private:
    void TitleText(int index, RString255& text) const;
    std::vector<ShortRect> LayOutTitles(RGDPort& port) const;
    void DrawTitle(RGDPort& port, const ShortRect& rect, int index, bool highlighted) const;
    RWinMenuRecord* Find(int16_t menuID) const;
    RWinMenuRecord* FindByMenu(HMENU menu) const;
    RWinMenuRecord* RecordAt(int32_t index) const {
        return static_cast<RWinMenuRecord*>(menus_.At(index));
    }
    RWinMenuRecord* MakeRecord(int16_t menuID, bool subMenu);
    // The items of a 'CMNU' whose header was read, filed under the menu ID.
    void ReadMenuItems(RResourceStream& stream, int16_t menuID, const RString& title, int16_t index,
                       bool ignoreKeys);
    // A separator at the position (bit 15 appends), whatever the menu's ID.
    void PlaceSeparator(RWinMenuRecord& record, int16_t position);
    void TakeOverFrameMenu();
    void ReleaseMenus();
    void AddShortcut(uint16_t modifier, uint16_t key, int32_t command, UINT message);
    bool FindCharacterKey(int32_t command, uint8_t* key) const;
    // Inserts a text item (owner-drawn with a text datum in owner-drawn bars) at the position
    // from 0, -1 appending; subMenu makes it open that menu.
    bool InsertTextItem(RWinMenuRecord& record, int32_t position, const RString& text,
                        UINT_PTR command, HMENU subMenu);
    void EnableAlwaysEnabledMenus();
    // The menu and position of the command's first item (depth first from the bar's menu),
    // remembered until the bar changes its menus; false when the bar has none.
    bool LocateCommand(int32_t command, HMENU* menu, UINT* position);
    bool SearchCommand(HMENU menu, UINT command, int depth, HMENU* found, UINT* position) const;
    bool EnableSubMenuItems();
    void FindSubMenuItems();
    void MenusChanged() {
        commandPlaces_.fill({});
        subMenuPlacesKnown_ = false;
    }
    void DeleteSubMenuRecord(RWinMenuRecord* record);

    bool ownerDrawn_ = false;
    RNativeWindow* window_ = nullptr;
    HMENU platformMenu_ = nullptr;
    PointerList menus_;
    bool alwaysEnabledLoading_ = false;
    bool main_;
    ElementArray shortcuts_;
    struct ItemPlace {
        HMENU menu = nullptr;
        UINT position = 0;
    };
    // A small table of the places of commands, each command in the slot of its low bits.
    struct CommandPlace {
        int32_t command = 0;
        ItemPlace item;
    };
    static constexpr size_t kCommandPlaces = 128;
    std::array<CommandPlace, kCommandPlaces> commandPlaces_{};
    std::vector<ItemPlace> subMenuPlaces_;
    bool subMenuPlacesKnown_ = false;
};

// The platform's factory for the menu set.
RMenuBar* NewWinMenuBar(bool main);
