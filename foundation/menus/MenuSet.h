#pragma once
#include <cstdint>

class RMenuBar;
class RNativeWindow;
class RString;

// The process's menu bars: the main bar (the frame's menu), the pop-up bar (the menus used
// as context menus) and the list of listed bars, which the operations below walk in order.
// While a resource menu is shown as a pop-up, the active pop-up bar is the only bar that
// menu preparation and enabling address.

// Builds the main and the pop-up bar through the platform's factory (-5 when it makes
// none), lists both (main first), fills the submenu ID table from the open resource files,
// and resets and installs the pop-up bar. Answers menu texts to the failure alert from then
// on.
void InitMenus();
// Deletes the active pop-up, the pop-up and the main bar; the list is gone until the next
// InitMenus.
void FreeMenus();

RMenuBar* GetMainMenuBar();
// Records another bar as the main bar (the caller lists it and deletes the old one).
void SetMainMenuBar(RMenuBar* bar);
RMenuBar* GetPopUpMenuBar();
// Null unless a resource menu is being shown as a pop-up.
RMenuBar* GetActivePopUpMenuBar();
// Deletes the active pop-up bar, if any, and makes a new one active in its place: a bar of
// the platform's factory, listed and reset. It stays active until it is deleted.
RMenuBar* MakeActivePopUpMenuBar();

// Takes the bar out of the list; listed puts it back, in front when it is the main bar,
// else at the end.
void SetMenuBarListed(RMenuBar* bar, bool listed);
// The listed bars in order, from 1; null outside.
int32_t CountListedMenuBars();
RMenuBar* GetListedMenuBar(int32_t index);
// Called as a bar is deleted: it leaves the list and every slot that names it.
void ForgetMenuBar(RMenuBar* bar);

// The active pop-up bar when one is shown, else every listed bar.
void DisableAllMenuItems();
void EnableMenuTitles();
void EnableCommand(int32_t command, bool enable);
void EnableCheckCommand(int32_t command, bool enable, bool check);

// Every listed bar.
void SetCommandText(int32_t command, const RString& text);
// The listed bars in order until one has the text; false (and no change) before InitMenus.
bool GetCommandText(int32_t command, RString& text);
// Item useSecond ? secondIndex : firstIndex of 'STR#' listID becomes the command's text,
// and the command is enabled.
void SetCommandTextFromStrings(int32_t command, int16_t listID, int16_t firstIndex,
                               int16_t secondIndex, bool useSecond);
// The active pop-up bar's answer when one is shown; else the first listed bar that knows
// the command; false when none does.
bool IsCommandEnabled(int32_t command);

// The first listed bar that has the command; else the menu and item the number is made of.
void CommandToMenuItem(int32_t command, int16_t* menuID, int16_t* item);
// The first listed bar that has the item; else the number made from the menu and the item.
int32_t MenuItemToCommand(int16_t menuID, int16_t item);

// Every listed bar.
void InsertMenuItem(int16_t menuID, const RString& text, int16_t position, int32_t command,
                    bool parseShortcuts);
void InsertMenuSeparator(int16_t menuID, int16_t position);
void DeleteMenuItem(int16_t menuID, int16_t item);
// The first listed bar that answers a submenu ID; -1 when none does.
int16_t InsertSubMenu(int16_t menuID, const RString& text, int16_t subMenuID, int16_t position);
// The first non-zero count of the listed bars.
int16_t CountMenuItems(int16_t menuID);

// Shows 'CMNU' menuID as a pop-up menu at (h, v) in the window (the frame window when
// null) through a temporary bar that the menu set-up alone addresses meanwhile; answers the
// chosen command, 0 for none. -5 when the menu is missing.
int32_t PopUpResourceMenu(int16_t menuID, RNativeWindow* window, int16_t h, int16_t v);

// The height of one menu title or list line: 15, in the system's dialog units when view
// templates use them; worked out once.
int16_t GetStandardLineHeight();
