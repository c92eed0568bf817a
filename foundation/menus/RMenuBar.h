#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/memory/PooledObject.h"

class REvent;
class RGDPort;
class RNativeWindow;
class RResourceStream;
class RString;
struct UITextStyle;

// A menu bar: the menus of one bar, their items and the command number of each item. The
// platform's bar shows it natively; the menu set (MenuSet.h) addresses all listed bars at
// once. Menu IDs below 128 name menus whose items may carry commands made from the menu
// and the item; items are numbered from 1. Insert positions count from 0 (-1 appends).
//
// Every operation but the destructor and ParseItemText is abstract here and raises -3 when
// a bar leaves it out. The virtual operations keep this slot order.
class RMenuBar : public PooledObject {
public:
    RMenuBar() = default;
    RMenuBar(const RMenuBar&) = delete;
    RMenuBar& operator=(const RMenuBar&) = delete;
    // The bar leaves the list of bars and every slot of the menu set that names it.
    virtual ~RMenuBar();

    // Discards the bar's menus and starts an empty bar; the window is the one that shows an
    // in-window bar, null for the others.
    virtual void Reset(RNativeWindow* window, bool ownerDrawn);
    // Makes the bar current on the platform (the main bar becomes the frame's menu).
    virtual void Install();
    // Greys and unchecks every item the program manages.
    virtual void DisableAllItems();
    // Enables the titles and the items that open submenus again.
    virtual void EnableMenuTitles();
    // Adds the 'CMNU' of the stream; index -1 adds it as a submenu without a title.
    virtual void AddMenuFromStream(RResourceStream& stream, int16_t index, bool ignoreKeys);
    // Draws and tracks a bar shown inside a window; tracking is handed the press (a point
    // in window coordinates), its event and the mouse-down data.
    virtual void DrawMenuTitles(RGDPort* port, const UITextStyle* style, const ShortRect& rect);
    virtual void TrackMenus(RGDPort* port, const UITextStyle* style, ShortPoint point,
                            REvent* event, void* data);
    // Rebuilds the text character by character; a NUL ends it. With parse on, "/" and a
    // character remove both and make the character the key equivalent; "\" keeps the next
    // character as it is; a "/" or "\" at the very end is dropped. Answers whether a key was
    // found (the key is 0 when not).
    virtual bool ParseItemText(RString& text, uint8_t* key, bool parse);
    virtual void EnableCommand(int32_t command, bool enable);
    virtual void EnableCheckCommand(int32_t command, bool enable, bool check);
    virtual void SetCommandText(int32_t command, const RString& text);
    // The text of the command's item without shortcut markers; false when the bar has none.
    virtual bool GetCommandText(int32_t command, RString& text);
    virtual bool IsCommandEnabled(int32_t command, bool* found);
    virtual bool FindCommand(int32_t command, int16_t* menuID, int16_t* item);
    virtual bool GetItemCommand(int16_t menuID, int16_t item, int32_t* command);
    // A set flag exempts the menu from DisableAllItems.
    virtual void SetMenuFlag(int16_t menuID, bool flag);
    virtual bool GetMenuFlag(int16_t menuID);
    // Command -1 makes the command from the menu and the item's number.
    virtual void InsertMenuItem(int16_t menuID, const RString& text, int16_t position,
                                int32_t command, bool parseShortcuts);
    // A position with bit 15 set appends.
    virtual void InsertSeparator(int16_t menuID, int16_t position);
    // Submenu ID -1 takes a free one; answers the submenu's ID, -1 when the menu is unknown.
    virtual int16_t InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID,
                                  int16_t position);
    virtual void DeleteMenuItem(int16_t menuID, int16_t item);
    // 0 when the bar lacks the menu.
    virtual int16_t CountMenuItems(int16_t menuID);
    // Asked by the owner of an in-window bar after TrackMenus.
    virtual bool TrackingNeedsFollowUp();

    // Adds every 'CMNU' that 'MBAR' menuBarID lists, the i-th (from 0) with index
    // firstIndex + i and keys honoured; -5 when the 'MBAR' or one of its menus is missing.
    static void AddMenusFromMenuBarResource(RMenuBar& bar, int16_t menuBarID, int16_t firstIndex);
};
