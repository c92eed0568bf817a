#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"

// One item of a menu: a command item, a separator or an item that opens a submenu.
class RCommandMenuItem : public RObject {
public:
    bool IsCommandItem() const { return !separator && subMenuID == -1; }

    RString255 text;
    int32_t command = 0;
    // The key equivalent as stored ('CMNU' key byte or the character after "/"), 0 for none.
    uint8_t key = 0;
    // The menu the item opens, -1 for none.
    int16_t subMenuID = -1;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

// One menu of a bar, a titled menu or a submenu.
class RCommandMenu : public RObject {
public:
    ~RCommandMenu() override;

    int32_t CountItems() const { return items.Count(); }
    // Item 1 to CountItems, null outside.
    RCommandMenuItem* ItemAt(int32_t item) const {
        return static_cast<RCommandMenuItem*>(items.At(item));
    }

    int16_t menuID = 0;
    RString255 title;
    // The title's place in the bar from 0, -1 for a submenu without a title.
    int16_t titlePosition = -1;
    // Set by SetMenuFlag: DisableAllItems and EnableMenuTitles leave the menu alone.
    bool exempt = false;
    PointerList items;
};

// A menu bar kept in memory: its menus, items, commands and their states. Every bar
// operation but drawing and tracking an in-window bar is complete here; a platform shows
// the bar by deriving from it (drawing, tracking and the native side of Reset and Install)
// or by reading its menus. It is also the bar of a program without a platform layer.
//
// Menus are found by ID; a command addresses every command item that carries it. The
// bar reserves the IDs of the menus it makes in the submenu table and releases them when
// it deletes them or is destroyed.
class RCommandMenuBar : public RMenuBar {
public:
    explicit RCommandMenuBar(bool main) : main_(main) {}
    ~RCommandMenuBar() override;

    void Reset(RNativeWindow* window, bool ownerDrawn) override;
    void Install() override;
    void DisableAllItems() override;
    void EnableMenuTitles() override;
    void AddMenuFromStream(RResourceStream& stream, int16_t index, bool ignoreKeys) override;
    void EnableCommand(int32_t command, bool enable) override;
    void EnableCheckCommand(int32_t command, bool enable, bool check) override;
    void SetCommandText(int32_t command, const RString& text) override;
    // The item's text up to its first tab, without "&" markers.
    bool GetCommandText(int32_t command, RString& text) override;
    bool IsCommandEnabled(int32_t command, bool* found) override;
    bool FindCommand(int32_t command, int16_t* menuID, int16_t* item) override;
    // False for separators and items that open submenus.
    bool GetItemCommand(int16_t menuID, int16_t item, int32_t* command) override;
    void SetMenuFlag(int16_t menuID, bool flag) override;
    bool GetMenuFlag(int16_t menuID) override;
    // -1 raised when the command is to be made from a menu ID of 128 or above.
    void InsertMenuItem(int16_t menuID, const RString& text, int16_t position, int32_t command,
                        bool parseShortcuts) override;
    // -1 raised for menu IDs of 128 and above.
    void InsertSeparator(int16_t menuID, int16_t position) override;
    // A submenu the bar does not have yet is made, and filled from the 'CMNU' of its ID
    // when there is one.
    int16_t InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID,
                          int16_t position) override;
    // Deleting an item that opens a submenu deletes the submenu with its own submenus.
    void DeleteMenuItem(int16_t menuID, int16_t item) override;
    int16_t CountMenuItems(int16_t menuID) override;
    bool TrackingNeedsFollowUp() override { return false; }

    bool IsMain() const { return main_; }
    bool IsInstalled() const { return installed_; }
    bool IsOwnerDrawn() const { return ownerDrawn_; }
    RNativeWindow* GetWindow() const { return window_; }
    int32_t CountMenus() const { return menus_.Count(); }
    // Menu 1 to CountMenus in the order they were made, null outside.
    const RCommandMenu* GetMenuAt(int32_t index) const {
        return static_cast<const RCommandMenu*>(menus_.At(index));
    }
    const RCommandMenu* FindMenu(int16_t menuID) const { return Find(menuID); }
    int16_t CountTitles() const { return titles_; }
    // The menu whose title stands at the position (from 0), null when none.
    const RCommandMenu* GetTitleMenu(int16_t position) const;

private:
    RCommandMenu* Find(int16_t menuID) const;
    RCommandMenu* MakeMenu(int16_t menuID);
    // The items of a 'CMNU' whose header was read, filed under the menu ID.
    void ReadMenuItems(RResourceStream& stream, int16_t menuID, const RString& title, int16_t index,
                       bool ignoreKeys);
    // Takes the menu out of the bar, deletes the submenus its items open, releases its ID.
    void DeleteMenu(RCommandMenu* menu);
    void DeleteAllMenus();
    // Inserts at position from 0; a position outside the items appends.
    static void InsertItem(RCommandMenu& menu, int32_t position,
                           std::unique_ptr<RCommandMenuItem> item);
    template <typename Action>
    void ForEachCommandItem(int32_t command, Action action) const;

    bool main_;
    bool installed_ = false;
    bool ownerDrawn_ = false;
    RNativeWindow* window_ = nullptr;
    int16_t titles_ = 0;
    PointerList menus_;
};
